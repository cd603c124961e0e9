#pragma once

#include "NVGriglia.h"

// The services list: searches `servizi` with the VAT-inclusive price,
// opens and deletes services, and hands its rows to the print engine.
class NVGrigliaSer : public NVGriglia
{
    Q_OBJECT

public:
    explicit NVGrigliaSer(QWidget* parent);

    // Texts in the order code, description, price, VAT, notes.
    static QString istruzioneRicerca(const QStringList& testi);
    void ridimensiona(int w, int h) override;

public slots:
    void visServizi();
    void delServizi();

protected:
    void cerca() override { visServizi(); }
    void cancella() override { delServizi(); }

private:
    QLineEdit* campoCodice;
    QLineEdit* campoDescrizione;
    QLineEdit* campoPrezzo;
    QLineEdit* campoIva;
    QLineEdit* campoNote;
};
