#pragma once

#include "NVDialogScelta.h"

#include <QString>

class NVFattura;

// Copies billable services onto the invoice being written as extra rows:
// code, description, unit price and VAT as text, with no link back to the
// service. It writes nothing to the database.
class NVDialogServizi : public NVDialogScelta
{
    Q_OBJECT

public:
    explicit NVDialogServizi(QWidget* parent);

    void setFattura(NVFattura* modulo) { formFattura = modulo; }
    void setClienteID(const QString& id) { clienteID = id; }
    void setNomeCliente(const QString& nome) { mostraNome(nome); }

    QLineEdit* editIva;

public slots:
    void visServizi();
    void resRicerca();
    void addSelection();

private:
    QString istruzioneRicerca() const;

    int numColonne = 6;
    NVFattura* formFattura = nullptr;
    QString clienteID = QStringLiteral("0");
};
