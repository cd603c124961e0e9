#include "NVBolla.h"

#include "NVEscape.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QPushButton>

NVBolla::NVBolla(QWidget* parent) : QWidget(parent)
{
    sql = new NVsql(this);
    gruppo = new QGroupBox(this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    pulsante = new QPushButton(this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    pulsanteInserisciStampa = new QPushButton(this);
    pulsanteInserisciStampa->setObjectName(QStringLiteral("pulsanteInserisciStampa"));
    // Until this screen is built the main window says so instead of showing it.
    setProperty("segnaposto", true);
    hide();
}

bool NVBolla::caricaFornitori(const QString& id)
{
    Q_UNUSED(id)
    NVRisultato righe = sql->query("SELECT fornitoreID FROM fornitori");
    return righe && righe.numRighe() > 0;
}

bool NVBolla::visBolla(const QString& id)
{
    NVRisultato riga = sql->query(QStringLiteral("SELECT * FROM bolle WHERE bollaID=") + sqlValore(id));
    return riga && riga.numRighe() == 1;
}
