#include "NVOption.h"

#include "NVEscape.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QPushButton>

NVOption::NVOption(QWidget* parent) : QWidget(parent)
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

bool NVOption::visOpzione(const QString& id)
{
    NVRisultato riga =
        sql->query(QStringLiteral("SELECT * FROM ") + sqlIdentificatore(tabella) + QStringLiteral(" WHERE ") +
                   sqlIdentificatore(campoID) + QLatin1Char('=') + sqlValore(id));
    return riga && riga.numRighe() == 1;
}
