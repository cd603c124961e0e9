#pragma once

// The base of NVScrittura, and of nothing else: while an object lives, and
// each copy of it, the program's list of pending writes (NVSospese) reads
// its writes from it, so that the writes of the forms still open are looked
// up at exit with those of the forms gone. An object assigned over hands
// its pending writes over first, as one destroyed does (~NVScrittura).
class NVTitolareSospese
{
private:
    friend class NVScrittura;

    NVTitolareSospese();
    NVTitolareSospese(const NVTitolareSospese&);
    NVTitolareSospese& operator=(const NVTitolareSospese& altro);
    ~NVTitolareSospese();
};
