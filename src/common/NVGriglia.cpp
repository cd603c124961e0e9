/*
 * Runs a search screen: the constructor builds the widgets and wires the buttons to virtual
 * methods, and the concrete grid supplies the search and the delete. A search ends in a select
 * whose rows are read completely and then put in the table. For a delete there are separate steps
 * to ask for the key, look for references and test the locks; each reports its outcome and leaves
 * the decision to the caller. Queries go through the grid's own connection, lock tests through the
 * main window's.
 */
#include "NVGriglia.h"

#include "NVFinestra.h"
#include "NVModale.h"
#include "NVRicerca.h"
#include "NVTabella.h"
#include "NVsql.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

// The window pointer is null when the parent is not an NVFinestra, and the lock test then answers
// false. The virtual methods are reached only through the signals, so none of them runs while the
// derived part is still unbuilt.
NVGriglia::NVGriglia(QWidget* parent, const QString& titoloRicerca, const QString& cosa)
    : QWidget(parent), finestra(qobject_cast<NVFinestra*>(parent))
{
    sql = new NVsql(this);
    sql->setObjectName(QStringLiteral("sql"));
    msgInfo = NVModale::creaInfo(this);
    msgAvviso = NVModale::creaAvviso(this);
    msgScegli = NVModale::creaScegli(this);
    tabella = new QTableWidget(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    gruppoRicerca = new QGroupBox(titoloRicerca, this);
    gruppoRicerca->setObjectName(QStringLiteral("gruppoRicerca"));
    pulsanteVisualizza = pulsanteLaterale("pulsanteVisualizza", QStringLiteral("pic/edit.png"), tr("Visualizza"));
    pulsanteCancella = pulsanteLaterale("pulsanteCancella", QStringLiteral("pic/delete.png"), tr("Cancella"));
    pulsanteStampa = pulsanteLaterale("pulsanteStampa", QStringLiteral("pic/tabulati.png"), tr("Stampa"));
    pulsanteAzzera = new QPushButton(QIcon(QStringLiteral("pic/no_search.png")), tr("Azzera"), gruppoRicerca);
    pulsanteAzzera->setObjectName(QStringLiteral("pulsanteAzzera"));
    pulsanteAzzera->setGeometry(503, 83, 96, 24);
    pulsanteCerca = new QPushButton(QIcon(QStringLiteral("pic/search.png")), tr("Cerca"), gruppoRicerca);
    pulsanteCerca->setObjectName(QStringLiteral("pulsanteCerca"));
    pulsanteCerca->setGeometry(601, 83, 96, 24);
    azioneVisualizza = new QAction(QIcon(QStringLiteral("pic/edit.png")), tr("Visualizza ") + cosa, this);
    azioneVisualizza->setObjectName(QStringLiteral("azioneVisualizza"));
    azioneCancella = new QAction(QIcon(QStringLiteral("pic/delete.png")), tr("Cancella ") + cosa, this);
    azioneCancella->setObjectName(QStringLiteral("azioneCancella"));
    menu << azioneVisualizza << azioneCancella;

    connect(pulsanteCancella, &QPushButton::clicked, this, [this] { cancella(); });
    connect(pulsanteCerca, &QPushButton::clicked, this, [this] { cerca(); });
    connect(pulsanteAzzera, &QPushButton::clicked, this, &NVGriglia::resRicerca);
    connect(azioneCancella, &QAction::triggered, this, [this] { cancella(); });
    // A child widget would otherwise appear together with its parent.
    hide();
}

void NVGriglia::creaRicercaAnagrafica()
{
    campiAnagrafica = {campoRicerca("campoNome", tr("Nome"), 8, 15, 68, 240, 255),
                       campoRicerca("campoIndirizzo", tr("Indirizzo"), 318, 15, 368, 320, 255),
                       campoRicerca("campoCitta", tr("Città"), 8, 45, 68, 170, 255),
                       campoRicerca("campoProvincia", tr("Prov."), 248, 45, 278, 30, 2),
                       campoRicerca("campoTel", tr("Tel."), 318, 45, 348, 150, 50),
                       campoRicerca("campoCell", tr("Cell."), 508, 45, 538, 150, 50),
                       campoRicerca("campoPivaCf", tr("P. IVA/C.F."), 8, 75, 68, 240, 16)};
}

// Both lists are taken by value, so the two extra columns do not reach the caller's copies. The
// columns can be hidden only after the table is configured, which also sets the column count: with
// 7 titles it becomes 9, and columns 7 and 8 are hidden.
void NVGriglia::configuraTabellaAnagrafica(QStringList titoli, QList<int> larghezze)
{
    titoli << QString() << QString();
    larghezze << 10 << 10;
    configuraTabella(titoli, larghezze);
    tabella->setColumnHidden(colonne - 2, true);
    tabella->setColumnHidden(colonne - 1, true);
}

// Empty fields keep their place in the result, because the reader tells the texts apart by
// position.
QStringList NVGriglia::testiRicerca(const QList<QLineEdit*>& campi)
{
    QStringList testi;
    for (const QLineEdit* campo : campi)
        testi << campo->text();
    return testi;
}

// The order of the calls decides the place on screen: the buttons are stacked in the order they
// were added, the three of the constructor first.
QPushButton* NVGriglia::pulsanteLaterale(const char* nome, const QString& icona, const QString& testo)
{
    auto* pulsante = new QPushButton(QIcon(icona), testo, this);
    pulsante->setObjectName(QLatin1String(nome));
    laterali << pulsante;
    return pulsante;
}

QLineEdit* NVGriglia::campoRicerca(const char* nome, const QString& etichetta, int xEtichetta, int y, int xCampo,
                                   int larghezza, int massimo)
{
    auto* label = new QLabel(etichetta, gruppoRicerca);
    // The label may be wider than the gap before its field ("Prov." starts at 248, its field at
    // 278). The field is created later, so it lies on top and stays whole.
    label->setGeometry(xEtichetta, y, 80, 24);
    auto* campo = new QLineEdit(gruppoRicerca);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(xCampo, y, larghezza, 24);
    campo->setMaxLength(massimo);
    connect(campo, &QLineEdit::returnPressed, this, [this] { cerca(); });
    return campo;
}

void NVGriglia::configuraTabella(const QStringList& titoli, const QList<int>& larghezze)
{
    colonne = static_cast<int>(titoli.size());
    NVTabella::configura(tabella, titoli, larghezze);
}

// Column 0 of the select must be the key and column 1 the text to show. When the select fails,
// only the first entry is left and the result is false.
bool NVGriglia::caricaScelta(QComboBox* combo, const QString& tutti, const QString& istruzione, const QString& id)
{
    combo->clear();
    combo->addItem(tutti, QStringLiteral("0"));
    NVRisultato r = sql->query(istruzione);
    while (r && r.prossima())
        combo->addItem(r.campo(1), r.campo(0));
    // An id no longer listed gives -1, which is raised to 0, the entry for all.
    combo->setCurrentIndex(std::max(0, combo->findData(id)));
    return combo->count() > 1;
}

// With h = 600 the table is 378 high, the search box covers 378 to 488, and the side buttons start
// at 387, 412, 437 and so on.
void NVGriglia::ridimensiona(int w, int h)
{
    setGeometry(0, 61, w, h - 70);
    // The list ends where the search box begins.
    tabella->setGeometry(0, 0, w, h - 222);
    gruppoRicerca->setGeometry(2, h - 222, 700, 110);
    for (int i = 0; i < laterali.size(); ++i)
        laterali.at(i)->setGeometry(704, h - 213 + 25 * i, 96, 24);
}

// Only line edits are emptied; a filter of another kind keeps its value unless the concrete grid
// overrides this. Clearing does not trigger a search, so the select runs once, at the end.
void NVGriglia::resRicerca()
{
    for (QLineEdit* campo : gruppoRicerca->findChildren<QLineEdit*>())
        campo->clear();
    cerca();
}

void NVGriglia::contextMenuEvent(QContextMenuEvent* evento)
{
    QMenu scelta(this);
    // A null entry in the list stands for a separator.
    for (QAction* azione : menu) {
        if (azione)
            scelta.addAction(azione);
        else
            scelta.addSeparator();
    }
    scelta.exec(evento->globalPos());
}

// The table is emptied before the select runs, so a failed one leaves no stale rows that could be
// taken for the new result. In that case the "nothing found" message is not shown either.
void NVGriglia::elenca(const QString& istruzione, const Riga& riga, const QString& nessuno)
{
    tabella->setRowCount(0);
    NVRisultato r = sql->query(istruzione);
    if (!r)
        return;
    QList<QStringList> righe;
    while (r.prossima())
        righe << riga(r);
    NVTabella::riempi(tabella, righe);
    if (righe.isEmpty() && !msgInfo->isVisible())
        NVModale::mostra(msgInfo, nessuno);
}

// The search fields must have been created first, since their texts are passed on as the
// conditions.
void NVGriglia::elencaAnagrafica(const QString& nomeTabella, const Riga& riga, const QString& nessuno)
{
    elenca(NVRicerca::anagrafica(nomeTabella, testiRicerca(campiAnagrafica)), riga, nessuno);
}

// Column 0 of the table must hold the record's key, whatever else the concrete grid lists. An
// empty result means stop, whether no row was selected or the question was declined.
QString NVGriglia::chiaveDaCancellare(const QString& nessunoSelezionato, const QString& domanda)
{
    if (tabella->currentRow() < 0) {
        NVModale::mostra(msgAvviso, nessunoSelezionato);
        return QString();
    }
    if (NVModale::mostra(msgScegli, domanda) != QMessageBox::Yes)
        return QString();
    return NVTabella::testoCorrente(tabella, 0);
}

// Only `Nessuno` says that each check ran and found no row. A failed select gives `Errore`, kept
// apart so that it cannot pass for a record without references. The order of the list decides
// which message is shown when several would apply.
NVGriglia::Esito NVGriglia::cercaRiferimenti(const QList<Riferimento>& riferimenti)
{
    for (const Riferimento& riferimento : riferimenti) {
        NVRisultato r = sql->query(riferimento.istruzione);
        if (!r)
            return Esito::Errore;
        if (r.numRighe() > 0) {
            NVModale::mostra(msgAvviso, riferimento.messaggio);
            return Esito::Trovato;
        }
    }
    return Esito::Nessuno;
}

// False also when the connection is absent or cannot be opened: a lock that could not be tested
// does not count as free.
bool NVGriglia::lockLiberi(const QStringList& suffissi)
{
    NVsql* lock = connessioneLock();
    if (!lock || !lock->connetti())
        return false;
    bool liberi = true;
    for (const QString& suffisso : suffissi) {
        if (!lock->sezioneLibera(suffisso)) {
            liberi = false;
            // Leaves the loop rather than the method, so that the connection is closed on this
            // path too.
            break;
        }
    }
    lock->disconnetti();
    return liberi;
}

NVsql* NVGriglia::connessioneLock() const
{
    return finestra ? finestra->sqlLock : nullptr;
}

void NVGriglia::ordinaTab(const QList<QWidget*>& ordine)
{
    // Links neighbours in pairs, front to back: a, b, c gives a to b, then b to c. A list of one
    // or none changes nothing.
    for (qsizetype i = 1; i < ordine.size(); ++i)
        QWidget::setTabOrder(ordine.at(i - 1), ordine.at(i));
}
