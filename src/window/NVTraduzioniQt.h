#pragma once

#include <QTranslator>

// The Italian of Qt's own texts that the Italian translation of Qt shipped
// with the system lacks (Debian's qtbase_it of Qt 6.4 leaves, for one, the
// "Pages" choice of the print dialog and its double-sided printing in
// English). Installed after that translation, it answers only for these
// texts and leaves every other one to it.
class NVTraduzioniQt : public QTranslator
{
    Q_OBJECT

public:
    explicit NVTraduzioniQt(QObject* parent = nullptr);

    QString translate(const char* contesto, const char* testo, const char* disambiguazione = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
