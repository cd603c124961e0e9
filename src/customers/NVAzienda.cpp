#include "NVAzienda.h"

#include "NVEscape.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QPushButton>

NVAzienda::NVAzienda(QWidget* parent) : QWidget(parent)
{
    sql = new NVsql(this);
    gruppo = new QGroupBox(this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    pulsante = new QPushButton(this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    pulsanteIntestazioni = new QPushButton(this);
    pulsanteIntestazioni->setObjectName(QStringLiteral("pulsanteIntestazioni"));
    hide();
}

bool NVAzienda::visAzienda(const QString& id)
{
    NVRisultato riga = sql->query(QStringLiteral("SELECT * FROM aziende WHERE aziendaID=") + sqlValore(id));
    return riga && riga.numRighe() == 1;
}
