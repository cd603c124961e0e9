#include "NVFornitore.h"

#include "NVEscape.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QPushButton>

NVFornitore::NVFornitore(QWidget* parent) : QWidget(parent)
{
    sql = new NVsql(this);
    gruppo = new QGroupBox(this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    pulsante = new QPushButton(this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    hide();
}

bool NVFornitore::visFornitore(const QString& id)
{
    NVRisultato riga = sql->query(QStringLiteral("SELECT * FROM fornitori WHERE fornitoreID=") + sqlValore(id));
    return riga && riga.numRighe() == 1;
}
