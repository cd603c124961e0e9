#include "NVScarico.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>

NVScarico::NVScarico(QWidget* parent) : QWidget(parent)
{
    tabella = new QTableWidget(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    comboStato = new QComboBox(this);
    comboStato->setObjectName(QStringLiteral("comboStato"));
    pulsanteVisualizza = new QPushButton(this);
    pulsanteVisualizza->setObjectName(QStringLiteral("pulsanteVisualizza"));
    azioneVisualizza = new QAction(this);
    azioneVisualizza->setObjectName(QStringLiteral("azioneVisualizza"));
    azioneEtichette = new QAction(this);
    azioneEtichette->setObjectName(QStringLiteral("azioneEtichette"));
    azioneStampa = new QAction(this);
    azioneStampa->setObjectName(QStringLiteral("azioneStampa"));
    comboStato->addItem(tr("Articoli caricati (giacenze)"), QStringLiteral("0"));
    comboStato->addItem(tr("Articoli scaricati (venduti)"), QStringLiteral("1"));
    comboStato->addItem(tr("Articoli resi (al fornitore)"), QStringLiteral("2"));
    tabella->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Until this screen is built the main window says so instead of showing it.
    setProperty("segnaposto", true);
    hide();
}

int NVScarico::contaSelezionati(int colonna) const
{
    int conta = 0;
    for (int riga = 0; riga < tabella->rowCount(); ++riga) {
        const QTableWidgetItem* cella = tabella->item(riga, colonna);
        if (cella && cella->isSelected())
            ++conta;
    }
    return conta;
}

int NVScarico::getRigaSelezionata(int colonna) const
{
    int trovata = 0;
    for (int riga = 0; riga < tabella->rowCount(); ++riga) {
        const QTableWidgetItem* cella = tabella->item(riga, colonna);
        if (cella && cella->isSelected())
            trovata = riga;
    }
    return trovata;
}
