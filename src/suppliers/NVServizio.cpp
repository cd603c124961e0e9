#include "NVServizio.h"

#include "NVEscape.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QPushButton>

NVServizio::NVServizio(QWidget* parent) : QWidget(parent)
{
    sql = new NVsql(this);
    gruppo = new QGroupBox(this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    pulsante = new QPushButton(this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    hide();
}

bool NVServizio::visServizio(const QString& id)
{
    NVRisultato riga = sql->query(QStringLiteral("SELECT * FROM servizi WHERE servizioID=") + sqlValore(id));
    return riga && riga.numRighe() == 1;
}
