/*
 * Declares the invoice version of the piece picker; setFattura has to be called before pieces are
 * added, since the overrides use the form unchecked.
 */
#pragma once

#include "NVDialogPezzi.h"

class NVFattura;

// Picks sold pieces not invoiced yet onto the invoice being written.
class NVDialogFattura : public NVDialogPezzi
{
    Q_OBJECT

public:
    explicit NVDialogFattura(QWidget* parent);

    void setFattura(NVFattura* modulo) { formFattura = modulo; }
    void setClienteID(const QString& id) { clienteID = id; }
    void setNomeCliente(const QString& nome) { mostraNome(nome); }

protected:
    QStringList condizioniDocumento(const QString& stato) const override;
    NVModuloDocumento* modulo() const override;
    void aggiungiAlModulo(const QStringList& celle) override;
    void moduloAggiornato() override;

private:
    QString clienteID = QStringLiteral("0");
    // Not owned: the form creates this dialog as its child and passes itself in.
    NVFattura* formFattura = nullptr;
};
