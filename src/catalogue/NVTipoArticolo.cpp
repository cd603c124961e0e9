#include "NVTipoArticolo.h"

#include "NVEscape.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QPushButton>

NVTipoArticolo::NVTipoArticolo(QWidget* parent) : QWidget(parent)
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

bool NVTipoArticolo::visTipoArticolo(const QString& id)
{
    NVRisultato riga = sql->query(QStringLiteral("SELECT * FROM tipi_articolo WHERE tipo_articoloID=") + sqlValore(id));
    return riga && riga.numRighe() == 1;
}
