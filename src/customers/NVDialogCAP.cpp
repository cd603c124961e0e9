/*
 * Runs the postal code search and keeps the chosen row for the caller to read. Return in a field
 * or the search button leads to visCAP(), which builds the statement from the three texts, queries
 * and refills the table. Accepting needs a current row; the getters then read that row's cells
 * from the table, so the column order set in visCAP() and the indexes in the getters must agree.
 */
#include "NVDialogCAP.h"

#include "NVModale.h"
#include "NVRicerca.h"
#include "NVTabella.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

QPushButton* creaPulsante(QWidget* padre, const char* nome, const QString& icona, const QString& testo,
                          const QRect& posto)
{
    auto* pulsante = new QPushButton(QIcon(icona), testo, padre);
    pulsante->setObjectName(QLatin1String(nome));
    pulsante->setGeometry(posto);
    return pulsante;
}

} // namespace

NVDialogCAP::NVDialogCAP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialogCAP"));
    sql = new NVsql(this);
    setWindowTitle(tr("Cerca C.A.P."));
    msgInfo = NVModale::creaInfo(this);
    // The group comes before the fields because creaCampo() makes it the parent of each label and
    // edit.
    gruppo = new QGroupBox(tr("Ricerca "), this);
    gruppo->setGeometry(1, 190, 353, 110);
    campoCap = creaCampo("campoCap", tr("C.A.P."), 15, 80, 5);
    campoCitta = creaCampo("campoCitta", tr("Città"), 45, 285, 255);
    campoProvincia = creaCampo("campoProvincia", tr("Provincia"), 75, 50, 2);

    tabella = new QTableWidget(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    tabella->setGeometry(0, 0, 450, 190);
    NVTabella::configura(
        tabella, {QStringLiteral("ID"), QStringLiteral("C.A.P."), QStringLiteral("Città"), QStringLiteral("Provincia")},
        {20, 50, 260, 60});

    // The default button: it has no size and does nothing, so Return in a
    // field only searches.
    pulsanteNullo = creaPulsante(gruppo, "pulsanteNullo", QString(), QString(), QRect());
    pulsanteNullo->setDefault(true);
    pulsanteInserisci =
        creaPulsante(this, "pulsanteInserisci", QStringLiteral("pic/ok.png"), tr("Inserisci"), QRect(354, 198, 96, 50));
    pulsanteAnnulla =
        creaPulsante(this, "pulsanteAnnulla", QStringLiteral("pic/exit.png"), tr("Annulla"), QRect(354, 248, 96, 50));
    pulsanteAzzera = creaPulsante(gruppo, "pulsanteAzzera", QStringLiteral("pic/no_search.png"), tr("Azzera"),
                                  QRect(159, 84, 96, 24));
    pulsanteCerca =
        creaPulsante(gruppo, "pulsanteCerca", QStringLiteral("pic/search.png"), tr("Cerca"), QRect(255, 84, 96, 24));

    connect(pulsanteAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(pulsanteInserisci, &QPushButton::clicked, this, &NVDialogCAP::inserisciCAP);
    for (QLineEdit* campo : {campoCitta, campoProvincia, campoCap})
        connect(campo, &QLineEdit::returnPressed, this, &NVDialogCAP::visCAP);
    connect(pulsanteCerca, &QPushButton::clicked, this, &NVDialogCAP::visCAP);
    connect(pulsanteAzzera, &QPushButton::clicked, this, &NVDialogCAP::resRicerca);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    resize(450, 300);
}

// Places a label and its edit on one line of the group at height y; `massimo` caps the typed
// characters, such as 5 for the postal code and 2 for the province.
QLineEdit* NVDialogCAP::creaCampo(const char* nome, const QString& etichetta, int y, int larghezza, int massimo)
{
    auto* label = new QLabel(etichetta, gruppo);
    label->setGeometry(8, y, 80, 24);
    auto* campo = new QLineEdit(gruppo);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(60, y, larghezza, 24);
    campo->setMaxLength(massimo);
    return campo;
}

QString NVDialogCAP::istruzioneRicerca(const QString& cap, const QString& citta, const QString& provincia)
{
    NVRicerca ricerca(QStringLiteral("cap"));
    ricerca.contiene(QStringLiteral("cap"), cap)
        .contiene(QStringLiteral("citta"), citta)
        .contiene(QStringLiteral("provincia"), provincia);
    // With no condition the search would cover the whole `cap` table, so an empty statement is
    // returned instead and visCAP() runs no query.
    return ricerca.senzaCondizioni() ? QString() : ricerca.istruzione(QStringLiteral("citta"));
}

void NVDialogCAP::visCAP()
{
    // Emptied before anything can return early, so a blank or failed search leaves no rows of the
    // previous one to be chosen.
    tabella->setRowCount(0);
    const QString istruzione = istruzioneRicerca(campoCap->text(), campoCitta->text(), campoProvincia->text());
    if (istruzione.isEmpty())
        return;
    NVRisultato r = sql->query(istruzione);
    if (!r)
        return;
    QList<QStringList> righe;
    while (r.prossima())
        righe << QStringList{r.campo(0), r.campo(2), r.campo(1), r.campo(3)};
    NVTabella::riempi(tabella, righe);
}

void NVDialogCAP::inserisciCAP()
{
    // currentRow() is -1 when no cell is current. The dialog then stays open, so an accepted
    // dialog has a row for the getters to read.
    if (tabella->currentRow() < 0) {
        NVModale::mostra(msgInfo, tr("Nessun elemento selezionato!"));
        return;
    }
    accept();
}

void NVDialogCAP::resRicerca()
{
    campoCap->clear();
    campoCitta->clear();
    campoProvincia->clear();
    // With the three texts blank, visCAP() just clears the table and returns before any query.
    visCAP();
}

QString NVDialogCAP::getCAP() const
{
    // Table columns count from 0, the ID, so the postal code is at 1, the town at 2 and the
    // province at 3.
    return NVTabella::testoCorrente(tabella, 1);
}

QString NVDialogCAP::getCitta() const
{
    return NVTabella::testoCorrente(tabella, 2);
}

QString NVDialogCAP::getProvincia() const
{
    return NVTabella::testoCorrente(tabella, 3);
}
