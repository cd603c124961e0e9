#include "NVFattura.h"

#include "NVEscape.h"
#include "NVsql.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

NVFattura::NVFattura(QWidget* parent) : QWidget(parent)
{
    sql = new NVsql(this);
    gruppo = new QGroupBox(this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    azioneRigheExtra = new QAction(this);
    azioneRigheExtra->setObjectName(QStringLiteral("azioneRigheExtra"));
    azioneServizi = new QAction(this);
    azioneServizi->setObjectName(QStringLiteral("azioneServizi"));
    pulsanteStampa = new QPushButton(this);
    pulsanteStampa->setObjectName(QStringLiteral("pulsanteStampa"));
    pulsanteTotali = new QPushButton(this);
    pulsanteTotali->setObjectName(QStringLiteral("pulsanteTotali"));
    pulsanteInserisciStampa = new QPushButton(this);
    pulsanteInserisciStampa->setObjectName(QStringLiteral("pulsanteInserisciStampa"));
    pulsante = new QPushButton(this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    pulsanteEscludi = new QPushButton(this);
    pulsanteEscludi->setObjectName(QStringLiteral("pulsanteEscludi"));
    pulsanteAggiungi = new QPushButton(this);
    pulsanteAggiungi->setObjectName(QStringLiteral("pulsanteAggiungi"));
    pulsanteOggi = new QPushButton(this);
    pulsanteOggi->setObjectName(QStringLiteral("pulsanteOggi"));
    editNumero = new QLineEdit(this);
    editNumero->setObjectName(QStringLiteral("editNumero"));
    editScontrino = new QLineEdit(this);
    editScontrino->setObjectName(QStringLiteral("editScontrino"));
    editTipologia = new QLineEdit(this);
    editTipologia->setObjectName(QStringLiteral("editTipologia"));
    editNote = new QLineEdit(this);
    editNote->setObjectName(QStringLiteral("editNote"));
    tabellaRighe = new QTableWidget(this);
    tabellaRighe->setObjectName(QStringLiteral("tabellaRighe"));
    // Until this screen is built the main window says so instead of showing it.
    setProperty("segnaposto", true);
    hide();
}

bool NVFattura::caricaClienti(const QString& id)
{
    Q_UNUSED(id)
    NVRisultato righe = sql->query("SELECT clienteID FROM clienti");
    return righe && righe.numRighe() > 0;
}

bool NVFattura::visFattura(const QString& id)
{
    NVRisultato riga = sql->query(QStringLiteral("SELECT * FROM fatture WHERE fatturaID=") + sqlValore(id));
    return riga && riga.numRighe() == 1;
}
