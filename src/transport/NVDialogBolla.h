#pragma once

#include "NVDialogPezzi.h"

class NVBolla;

// Picks a supplier's pieces in stock onto the D.D.T. being written; a piece
// sold or picked elsewhere meanwhile is refused.
class NVDialogBolla : public NVDialogPezzi
{
    Q_OBJECT

public:
    explicit NVDialogBolla(QWidget* parent);

    void setBolla(NVBolla* modulo) { formBolla = modulo; }
    void setFornitoreID(const QString& id) { fornitoreID = id; }
    void setNomeFornitore(const QString& nome) { mostraNome(nome); }

protected:
    QStringList condizioniDocumento(const QString& stato) const override;
    NVModuloDocumento* modulo() const override;
    void aggiungiAlModulo(const QStringList& celle) override;

private:
    QString fornitoreID = QStringLiteral("0");
    NVBolla* formBolla = nullptr;
};
