#pragma once

#include <string>

// While it lives, the folders of this process whose path holds `frammento`
// (for instance "/copie/") have neither a rename that refuses to replace
// (renameat2 with RENAME_NOREPLACE fails with EINVAL) nor links (link fails
// with EPERM), as some network folders and old file systems.
class NVSenzaSostituzione
{
public:
    explicit NVSenzaSostituzione(const std::string& frammento);
    ~NVSenzaSostituzione();
    NVSenzaSostituzione(const NVSenzaSostituzione&) = delete;
    NVSenzaSostituzione& operator=(const NVSenzaSostituzione&) = delete;

    // Whether `percorso` is in such a folder now.
    static bool vale(const char* percorso);
};
