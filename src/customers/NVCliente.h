#pragma once

#include "NVModuloIndirizzo.h"

#include <QWidget>

class QTextEdit;

// Enters a new customer (mode 0) or changes the one opened from the
// customer grid (mode 1), in the table `clienti`.
class NVCliente : public QWidget, public NVModuloIndirizzo
{
    Q_OBJECT

public:
    explicit NVCliente(QWidget* parent);

    bool visCliente(const QString& chiave);
    // The captions of a new customer and of one loaded.
    void preparaInserimento();
    void preparaModifica();
    void pulisciCampi() override;
    bool controllaDati() override;
    void setClienteID(const QString& chiave) { clienteID = chiave; }

public slots:
    void addCliente();
    void cercaProvincia() { lookupProvincia(); }
    void cercaCAP() { lookupCAP(); }

private:
    QList<QLineEdit*> campi() const override;
    QStringList valori() const;
    // The columns of valori(), in its order.
    static const QStringList& colonne();
    bool inserisci() override;
    bool aggiorna() override;
    bool mostraRiga(const QString& chiave) override { return visCliente(chiave); }
    void mostraSalvato(const QString& chiave) override;
    void mostraNuovo() override;
    void tornaAllaLista();

    QLineEdit* campoPiva;
    QLineEdit* campoCf;
    QLineEdit* campoSitoweb;
    QTextEdit* campoNote;
    QString clienteID;
};
