/*
 * Shows the program settings on three tabbed pages and writes them back to pref_varie one page at
 * a time. The constructor builds the widgets but reads nothing: loadPref fills the folders and the
 * preview box from the database, while the password fields start empty. cambiaTab keeps the index
 * of the shown page, and savePref uses it to pick the save routine. Each routine runs one UPDATE
 * and hands the outcome to confermaSalvataggio, which decides what the user is told. Edits on the
 * other pages stay in their fields, unsaved.
 */
#include "NVDialogPref.h"

#include "NVEscape.h"
#include "NVModale.h"
#include "NVPassword.h"
#include "NVsql.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Counted in QString units: "abcde" gives 5 and is refused, "abcdef" gives 6 and passes. The
// message in controllaPassword spells out the 6, so the two have to change together.
constexpr int lunghezzaMinima = 6;
constexpr int lunghezzaMassima = 255;

// Used for reading in loadPref; the UPDATE and COUNT statements below write the table name out
// themselves, so a rename has to touch them too.
const char* const tabella = "pref_varie";

} // namespace

NVDialogPref::NVDialogPref(QWidget* parent) : QDialog(parent)
{
    sql = new NVsql(this);
    msgAvviso = NVModale::creaAvviso(this);
    // The pages are created without a parent; addTab hands them to the tab widget, which then
    // deletes them along with the dialog.
    paginaBackup = new QWidget;
    paginaBackup->setObjectName(QStringLiteral("paginaBackup"));
    paginaPassword = new QWidget;
    paginaPassword->setObjectName(QStringLiteral("paginaPassword"));
    paginaVarie = new QWidget;
    paginaVarie->setObjectName(QStringLiteral("paginaVarie"));
    tab = new QTabWidget(this);
    tab->setObjectName(QStringLiteral("tab"));
    tab->setGeometry(5, 5, 540, 305);
    // The order of these three calls sets the indices 0, 1 and 2 that savePref switches on, so a
    // page inserted or moved here needs the same change there.
    tab->addTab(paginaBackup, QIcon(QStringLiteral("pic/backup.png")), tr("Backup"));
    tab->addTab(paginaPassword, QIcon(QStringLiteral("pic/password.png")), tr("Cambio password"));
    tab->addTab(paginaVarie, QIcon(QStringLiteral("pic/pref.png")), tr("Impostazioni varie"));
    // Has to run before the connections below, because rigaCartella assigns the browse button
    // pointers that they use.
    creaPaginaBackup();
    creaPaginaPassword();
    checkAnteprime = new QCheckBox(QStringLiteral("Attiva le anteprime di stampa"), paginaVarie);
    checkAnteprime->setObjectName(QStringLiteral("checkAnteprime"));
    checkAnteprime->setGeometry(10, 10, 200, 24);

    pulsanteSalva = new QPushButton(QIcon(QStringLiteral("pic/floppy.png")), tr("Salva impostazioni"), this);
    pulsanteSalva->setObjectName(QStringLiteral("pulsanteSalva"));
    pulsanteSalva->setGeometry(5, 315, 120, 30);
    pulsanteChiudi = new QPushButton(QIcon(QStringLiteral("pic/exit.png")), tr("Chiudi"), this);
    pulsanteChiudi->setObjectName(QStringLiteral("pulsanteChiudi"));
    pulsanteChiudi->setGeometry(135, 315, 120, 30);

    connect(pulsanteChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(pulsanteSalva, &QPushButton::clicked, this, &NVDialogPref::savePref);
    connect(tab, &QTabWidget::currentChanged, this, &NVDialogPref::cambiaTab);
    connect(pulsanteBackPath, &QPushButton::clicked, this, &NVDialogPref::sfogliaDirBackPath);
    connect(pulsanteMysqlPath, &QPushButton::clicked, this, &NVDialogPref::sfogliaDirMysqlPath);
    connect(pulsanteDataPath, &QPushButton::clicked, this, &NVDialogPref::sfogliaDirDataPath);
    connect(pulsanteDbPath, &QPushButton::clicked, this, &NVDialogPref::sfogliaDirDbPath);

    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr("Impostazioni programma"));
    resize(550, 350);
}

// Builds one row of the backup page at height y. The field is returned and the button comes back
// through the reference, so one call sets both members of the row; the two names become object
// names, by which the widgets can be found.
QLineEdit* NVDialogPref::rigaCartella(int y, const QString& didascalia, QPushButton*& pulsante, const char* nomeEdit,
                                      const char* nomePulsante)
{
    auto* etichetta = new QLabel(didascalia, paginaBackup);
    etichetta->setGeometry(10, y, 150, 24);
    auto* edit = new QLineEdit(paginaBackup);
    edit->setObjectName(QLatin1String(nomeEdit));
    edit->setGeometry(150, y, 260, 24);
    pulsante = new QPushButton(QIcon(QStringLiteral("pic/folder.png")), tr("Sfoglia..."), paginaBackup);
    pulsante->setObjectName(QLatin1String(nomePulsante));
    pulsante->setGeometry(420, y, 80, 24);
    // Folders change only through the chooser.
    edit->setReadOnly(true);
    return edit;
}

void NVDialogPref::creaPaginaBackup()
{
    editBackPath =
        rigaCartella(10, tr("Cartella copie di sicurezza"), pulsanteBackPath, "editBackPath", "pulsanteBackPath");
    editMysqlPath = rigaCartella(70, tr("Cartella mysql"), pulsanteMysqlPath, "editMysqlPath", "pulsanteMysqlPath");
    editDataPath = rigaCartella(100, tr("Cartella dati mysql"), pulsanteDataPath, "editDataPath", "pulsanteDataPath");
    editDbPath = rigaCartella(130, tr("Cartella database"), pulsanteDbPath, "editDbPath", "pulsanteDbPath");
    auto* nota = new QLabel(tr("Il backup dei file può avvenire solo se si dispone dell'accesso diretto ai file e "
                               "alle cartelle.\nIn ogni caso verrà creato un dump dei dati in formato sql."),
                            paginaBackup);
    nota->setGeometry(10, 160, 400, 48);
    nota->setWordWrap(true);
}

QLineEdit* NVDialogPref::rigaPassword(int y, const QString& didascalia, const char* nome)
{
    auto* etichetta = new QLabel(didascalia, paginaPassword);
    etichetta->setGeometry(10, y, 150, 24);
    auto* edit = new QLineEdit(paginaPassword);
    edit->setObjectName(QLatin1String(nome));
    edit->setGeometry(140, y, 200, 24);
    return edit;
}

void NVDialogPref::creaPaginaPassword()
{
    editVecchiaPassword = rigaPassword(10, tr("Vecchia password"), "editVecchiaPassword");
    editNuovaPassword = rigaPassword(70, tr("Nuova password"), "editNuovaPassword");
    editVerificaPassword = rigaPassword(100, tr("Verifica nuova password"), "editVerificaPassword");
    for (QLineEdit* edit : {editVecchiaPassword, editNuovaPassword, editVerificaPassword}) {
        // Typing stops at this length, so controllaPassword has only the minimum left to check.
        edit->setMaxLength(lunghezzaMassima);
        edit->setEchoMode(QLineEdit::Password);
    }
}

// --- loading ------------------------------------------------------------------

void NVDialogPref::loadPref()
{
    // Columns are read here by number but written by name in the save routines: 3 is mysql_path, 4
    // data_path, 5 db_path, 6 back_path and 7 usepreview. A change in the column order of
    // pref_varie would put values in the wrong fields here without upsetting the saves.
    const QString nome = QLatin1String(tabella);
    editBackPath->setText(sql->getCampo(6, nome));
    editMysqlPath->setText(sql->getCampo(3, nome));
    editDataPath->setText(sql->getCampo(4, nome));
    editDbPath->setText(sql->getCampo(5, nome));
    // A value other than "1", an empty one included, leaves the box unchecked; salvaVarie writes
    // "1" or "0" to match.
    checkAnteprime->setChecked(sql->getCampo(7, nome) == QLatin1String("1"));
}

// --- folder choosers ------------------------------------------------------------

void NVDialogPref::sfoglia(QLineEdit* edit, const QString& titolo)
{
    // The chooser opens on the folder now in the field. Cancelling leaves that text as it was, and
    // a choice changes the field alone: the database is updated when the page is saved.
    QFileDialog dialogo(this, titolo, edit->text());
    dialogo.setObjectName(QStringLiteral("dialogoCartella"));
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (NVModale::esegui(&dialogo) != QDialog::Accepted)
        return;
    // value(0) gives an empty string when the list is empty, where indexing would be out of range;
    // the test below then keeps the old folder.
    const QString scelta = dialogo.selectedFiles().value(0);
    if (!scelta.isEmpty())
        edit->setText(scelta);
}

void NVDialogPref::sfogliaDirBackPath()
{
    sfoglia(editBackPath, QStringLiteral("Scegli la cartella dove mettere le copie di sicurezza."));
}

void NVDialogPref::sfogliaDirMysqlPath()
{
    sfoglia(editMysqlPath, QStringLiteral("Scegli la cartella di installazione di MySql."));
}

void NVDialogPref::sfogliaDirDataPath()
{
    sfoglia(editDataPath, QStringLiteral("Scegli la cartella dati di MySql."));
}

void NVDialogPref::sfogliaDirDbPath()
{
    sfoglia(editDbPath, QStringLiteral("Scegli la cartella del database."));
}

// --- tabs -----------------------------------------------------------------------

void NVDialogPref::attivaTab(int indice)
{
    tab->setCurrentIndex(indice);
}

void NVDialogPref::cambiaTab(int indice)
{
    tabCorrente = indice;
}

// --- saving ---------------------------------------------------------------------

void NVDialogPref::savePref()
{
    switch (tabCorrente) {
    case 0:
        salvaBackup();
        break;
    case 1:
        salvaPassword();
        break;
    case 2:
        salvaVarie();
        break;
    // QTabWidget reports -1 when it has no current page; nothing is saved then.
    default:
        break;
    }
}

// Returns true when the save must stop, after telling the user why, and false when it may go on;
// controllaPassword follows the same sense. Of the four folders, just the backup one is required,
// and the others may be saved empty.
bool NVDialogPref::controllaBackup()
{
    if (!editBackPath->text().isEmpty())
        return false;
    NVModale::mostra(msgAvviso, tr("Devi specificare la cartella per le copie di sicurezza!"));
    return true;
}

bool NVDialogPref::controllaPassword()
{
    const QString memorizzata = sql->getPassword();
    // isErrore(0) holds when the read went well. It has to be asked before the comparison, or a
    // failed read would be reported as a wrong old password.
    if (!sql->isErrore(0))
        return true; // NVsql has shown why the password could not be read
    QString messaggio;
    // The first failed test gives the message: old password, then the two new ones being equal,
    // then the length. With a wrong old password and a short new one, the user hears about the old
    // one first.
    if (!NVPassword::verifica(editVecchiaPassword->text(), memorizzata))
        messaggio = tr("Vecchia password errata!");
    else if (editNuovaPassword->text() != editVerificaPassword->text())
        messaggio = tr("La nuova password non corrisponde con\nla password di verifica!");
    else if (editNuovaPassword->text().size() < lunghezzaMinima)
        messaggio = tr("La nuova password inserita è troppo corta.\nInserisci una password di minimo 6 caratteri!");
    if (messaggio.isEmpty())
        return false;
    NVModale::mostra(msgAvviso, messaggio);
    return true;
}

// An UPDATE that changes nothing reports no rows, so a missing settings row
// is told apart by looking for it.
void NVDialogPref::confermaSalvataggio(bool eseguito, const QString& conferma)
{
    if (!eseguito)
        return;
    // The row count belongs to the UPDATE just run, so it is read before the SELECT below. Saving
    // the same folders twice gives 0 rows the second time, but COUNT(*) finds 1 and the
    // confirmation is shown; with an empty table both are 0 and the warning appears instead.
    if (sql->getRighe() == 0) {
        NVRisultato righe = sql->query("SELECT COUNT(*) FROM pref_varie");
        if (!righe)
            return;
        if (righe.primoCampo().toInt() == 0) {
            NVModale::mostra(msgAvviso, tr("Impostazioni del programma non trovate nel database!\n"
                                           "Nessuna modifica è stata salvata."));
            return;
        }
    }
    NVModale::mostra(msgAvviso, conferma);
}

void NVDialogPref::salvaBackup()
{
    if (controllaBackup())
        return;
    // There is no WHERE clause: the statement relies on pref_varie holding a single row, and would
    // set the same values in every row if there were more. The other two saves work the same way.
    const QString istruzione = QStringLiteral("UPDATE pref_varie SET mysql_path=") + sqlValore(editMysqlPath->text()) +
                               QStringLiteral(", back_path=") + sqlValore(editBackPath->text()) +
                               QStringLiteral(", data_path=") + sqlValore(editDataPath->text()) +
                               QStringLiteral(", db_path=") + sqlValore(editDbPath->text());
    confermaSalvataggio(sql->esegui(istruzione), tr("Impostazioni di backup salvate!"));
}

void NVDialogPref::salvaPassword()
{
    if (controllaPassword())
        return;
    // Only the hash is stored, and a failure never shows the statement.
    const QString istruzione =
        QStringLiteral("UPDATE pref_varie SET password=") + sqlValore(NVPassword::cifra(editNuovaPassword->text()));
    // The statement runs while the arguments are evaluated, so confermaSalvataggio already sees
    // its row count.
    confermaSalvataggio(sql->eseguiRiservato(istruzione), tr("Password cambiata con successo!"));
    // The fields are emptied whether or not the UPDATE succeeded. When controllaPassword refuses,
    // the early return leaves them as typed, so the user can correct them.
    editVecchiaPassword->clear();
    editNuovaPassword->clear();
    editVerificaPassword->clear();
}

void NVDialogPref::salvaVarie()
{
    const QString valore = checkAnteprime->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    confermaSalvataggio(sql->esegui(QStringLiteral("UPDATE pref_varie SET usepreview=") + sqlValore(valore)),
                        tr("Impostazioni varie salvate!"));
}
