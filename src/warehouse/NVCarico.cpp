#include "NVCarico.h"

#include "NVEscape.h"
#include "NVMisure.h"
#include "NVsql.h"

#include <QComboBox>

NVCarico::NVCarico(QWidget* parent)
    : QWidget(parent), primaColonnaMisure(NVMisure::primaColonnaMisure), colonnaOpzioni(NVMisure::colonnaOpzioni),
      colonnaIva(NVMisure::colonnaIva), colonnaSconto(NVMisure::colonnaSconto)
{
    numMisure = creaMisure();
    sql = new NVsql(this);
    comboFornitori = new QComboBox(this);
    comboFornitori->setObjectName(QStringLiteral("comboFornitori"));
    // Until this screen is built the main window says so instead of showing it.
    setProperty("segnaposto", true);
    hide();
}

int NVCarico::creaMisure()
{
    misure << NVMisure::misure();
    intestazioni << NVMisure::intestazioni();
    opzioni << NVMisure::opzioni();
    numOpzioni = static_cast<int>(opzioni.size());
    return static_cast<int>(misure.size());
}

bool NVCarico::caricaFornitori()
{
    comboFornitori->clear();
    NVRisultato righe = sql->query("SELECT fornitoreID,nome FROM fornitori ORDER BY nome");
    while (righe.prossima())
        comboFornitori->addItem(righe.campo(1), righe.campo(0));
    return comboFornitori->count() > 0;
}

bool NVCarico::caricaTipi()
{
    NVRisultato righe = sql->query("SELECT tipo_articoloID FROM tipi_articolo");
    return righe && righe.numRighe() > 0;
}
