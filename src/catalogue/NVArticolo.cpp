#include "NVArticolo.h"

#include "NVEscape.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QPushButton>

NVArticolo::NVArticolo(QWidget* parent) : QWidget(parent)
{
    sql = new NVsql(this);
    gruppo = new QGroupBox(this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    pulsante = new QPushButton(this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    // Until this screen is built the main window says so instead of showing it.
    setProperty("segnaposto", true);
    hide();
}

bool NVArticolo::visArticolo(const QString& id, const QString& stato)
{
    setEnabled(stato != QLatin1String("1") && stato != QLatin1String("2"));
    NVRisultato riga = sql->query(QStringLiteral("SELECT * FROM articoli WHERE articoloID=") + sqlValore(id));
    return riga && riga.numRighe() == 1;
}
