#pragma once

#include "NVGriglia.h"

// The article types list: searches `tipi_articolo` by description and VAT,
// shows each type's defaults, sizes and option fields in words, and deletes
// a type that no piece uses.
class NVGrigliaTipoArt : public NVGriglia
{
    Q_OBJECT

public:
    explicit NVGrigliaTipoArt(QWidget* parent);

    // The size labels, the option-field names and the `tipi_articolo`
    // columns of the default VAT and of the first option flag.
    void setCampi(const QStringList& etichette, const QStringList& campi, int iva, int primaOpzione);
    static QString istruzioneRicerca(const QString& descrizione, const QString& iva);
    // The delete carries its own reference check, so a piece loaded by another
    // workstation after the checks keeps the type.
    static QString istruzioneCancellazione(const QString& chiave);

public slots:
    void visTipoArt();
    void delTipoArt();

protected:
    void cerca() override { visTipoArt(); }
    void cancella() override { delTipoArt(); }

private:
    QStringList riga(const NVRisultato& r) const;
    QString testoMisure(const NVRisultato& r) const;
    QString testoCampi(const NVRisultato& r) const;
    QList<Riferimento> riferimenti(const QString& chiave) const;

    QLineEdit* campoDescrizione;
    QLineEdit* campoIva;
    QStringList misure;
    QStringList opzioni;
    int numMisure = 0;
    int numOpzioni = 0;
    int colonnaIva = 0;
    int colonnaOpzioni = 0;
};
