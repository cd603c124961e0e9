#include "NVCliente.h"

#include "NVEscape.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QPushButton>

NVCliente::NVCliente(QWidget* parent) : QWidget(parent)
{
    sql = new NVsql(this);
    gruppo = new QGroupBox(this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    pulsante = new QPushButton(this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    hide();
}

bool NVCliente::visCliente(const QString& id)
{
    NVRisultato riga = sql->query(QStringLiteral("SELECT * FROM clienti WHERE clienteID=") + sqlValore(id));
    return riga && riga.numRighe() == 1;
}
