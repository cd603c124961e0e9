/*
 * Shows a piece about to be sold and keeps its discount and sale price consistent while either is
 * edited. setPrezzi() fills the prices, setInfoArticolo() the description and caricaClienti() the
 * buyers; accept() closes the dialog only once NVVendita finds no error in the figures. Two
 * members steer this: `digitato` remembers which of the two fields the user typed in last, and
 * `daSeguire` is set by typing and cleared as soon as the other field has been recalculated. The
 * arithmetic, the parsing and the sale rules all come from NVVendita.
 */
#include "NVDialogScarica.h"

#include "NVEscape.h"
#include "NVModale.h"
#include "NVVendita.h"
#include "NVsql.h"

#include <QComboBox>
#include <QDate>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace {

QLabel* etichetta(const QString& testo, int x, int y, int w, QWidget* parent)
{
    auto* label = new QLabel(testo, parent);
    label->setGeometry(x, y, w, 24);
    return label;
}

QLineEdit* campo(const char* nome, int x, int y, int w, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(nome));
    edit->setGeometry(x, y, w, 24);
    return edit;
}

} // namespace

NVDialogScarica::NVDialogScarica(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint)
{
    sql = new NVsql(this);
    labelListino = etichetta(tr("Prezzo di listino(euro)"), 10, 10, 150, this);
    campoPrezzoListino = campo("campoPrezzoListino", 120, 10, 190, this);
    // Read-only for the user: the list price is the fixed base from which both calculations start,
    // and it changes only through setPrezzi().
    campoPrezzoListino->setEnabled(false);
    labelSconto = etichetta(tr("Sconto(%)"), 320, 40, 150, this);
    campoSconto = campo("campoSconto", 380, 40, 50, this);
    labelVendita = etichetta("<b><font color=#ff0000>" + tr("Prezzo di vendita") + "</font></b>", 5, 40, 140, this);
    campoPrezzoVendita = campo("campoPrezzoVendita", 120, 40, 190, this);
    labelCliente = etichetta(tr("Cliente acquirente"), 10, 70, 100, this);
    comboClienti = new QComboBox(this);
    comboClienti->setObjectName(QStringLiteral("comboClienti"));
    comboClienti->setGeometry(120, 70, 410, 24);
    labelTitoloInfo = etichetta(tr("<b>Informazioni articolo:</b>"), 5, 100, 520, this);
    labelInfo = new QLabel(this);
    labelInfo->setObjectName(QStringLiteral("labelInfo"));
    labelInfo->setGeometry(10, 125, 520, 100);
    labelInfo->setTextFormat(Qt::RichText);
    pulsanteScarica = new QPushButton(QIcon(QStringLiteral("pic/scarico.png")), tr("Scarica"), this);
    pulsanteScarica->setObjectName(QStringLiteral("pulsanteScarica"));
    pulsanteScarica->setGeometry(10, 240, 96, 30);
    pulsanteAnnulla = new QPushButton(QIcon(QStringLiteral("pic/exit.png")), tr("Annulla"), this);
    pulsanteAnnulla->setObjectName(QStringLiteral("pulsanteAnnulla"));
    pulsanteAnnulla->setGeometry(120, 240, 96, 30);
    connect(pulsanteScarica, &QPushButton::clicked, this, &QDialog::accept);
    connect(pulsanteAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes on Enter or when the field loses focus, so the other field is not
    // rewritten at every keystroke from a half-typed number.
    connect(campoPrezzoVendita, &QLineEdit::editingFinished, this, &NVDialogScarica::aggiornaSconto);
    connect(campoSconto, &QLineEdit::editingFinished, this, &NVDialogScarica::aggiornaPrezzo);
    // textEdited is emitted for the user's typing but not for setText(). The value that
    // aggiornaPrezzo() writes here therefore does not count as typed, and the two fields cannot
    // set each other off in a loop.
    connect(campoPrezzoVendita, &QLineEdit::textEdited, this, [this] {
        digitato = NVVendita::Digitato::Prezzo;
        daSeguire = true;
    });
    connect(campoSconto, &QLineEdit::textEdited, this, [this] {
        digitato = NVVendita::Digitato::Sconto;
        daSeguire = true;
    });
    msgAvviso = NVModale::creaAvviso(this);
    setFixedSize(540, 280);
}

void NVDialogScarica::setPrezzi(const QString& listino, const QString& sconto)
{
    campoPrezzoListino->setText(listino);
    campoSconto->setText(sconto);
    // Both fields it reads have to be set by now. It also clears `daSeguire`, so nothing typed for
    // an earlier piece is still waiting.
    aggiornaPrezzo();
    // The focus goes to the price next, so an error found before anything is typed is reported on
    // that field.
    digitato = NVVendita::Digitato::Prezzo;
    campoPrezzoVendita->setFocus(Qt::OtherFocusReason);
    campoPrezzoVendita->selectAll();
}

// The fields keep what the user typed: a text that is no number computes
// nothing, and the sale refuses it.
void NVDialogScarica::aggiornaPrezzo()
{
    daSeguire = false;
    const qint64 listino = NVVendita::numero(campoPrezzoListino->text());
    // No percentage can be taken of a list price of zero, so the discount goes back to zero, even
    // over a value just typed.
    if (listino == 0)
        campoSconto->setText(NVVendita::dueDecimali(0));
    // A discount that cannot be read or is beyond the limit leaves the sale price as it was. With
    // a list price of 50.00 and a discount of 10 the price becomes 45.00.
    if (const std::optional<qint64> sconto = NVVendita::letto(campoSconto->text(), NVVendita::scontoLimite))
        campoPrezzoVendita->setText(NVVendita::dueDecimali(NVVendita::prezzoScontato(listino, *sconto)));
}

// A price that is the one the discount shown gives leaves that discount as
// it is: the discount typed is the one sold at, not one worked back from the
// rounded price (49.75 at 10% is 44.78, which would read as 9.99%).
void NVDialogScarica::aggiornaSconto()
{
    daSeguire = false;
    const qint64 listino = NVVendita::numero(campoPrezzoListino->text());
    const std::optional<qint64> prezzo = NVVendita::letto(campoPrezzoVendita->text());
    if (!prezzo)
        return;
    const std::optional<qint64> sconto = NVVendita::letto(campoSconto->text(), NVVendita::scontoLimite);
    // With a list price of 50.00 and a discount of 10, a typed price of 40.00 differs from the
    // 45.00 that the discount gives, so the discount is worked out again and becomes 20.00.
    if (sconto && NVVendita::prezzoScontato(listino, *sconto) == *prezzo)
        return;
    campoSconto->setText(NVVendita::dueDecimali(NVVendita::scontoDaPrezzo(listino, *prezzo)));
}

// A field typed and not left yet is followed first, so what is judged is
// what the dialog shows.
void NVDialogScarica::accept()
{
    if (daSeguire && digitato == NVVendita::Digitato::Prezzo)
        aggiornaSconto();
    else if (daSeguire)
        aggiornaPrezzo();
    // `digitato` is still needed after the recalculation: it goes into the check and then decides
    // which field gets the focus back. An empty message means the sale can go on.
    const QString errore =
        NVVendita::erroreVendita(getPrezzoVendita(), getSconto(), campoPrezzoListino->text(), digitato);
    if (errore.isEmpty()) {
        QDialog::accept();
        return;
    }
    NVModale::mostra(msgAvviso, errore);
    QLineEdit* campo = digitato == NVVendita::Digitato::Prezzo ? campoPrezzoVendita : campoSconto;
    campo->setFocus(Qt::OtherFocusReason);
    campo->selectAll();
}

void NVDialogScarica::setInfoArticolo(const QString& codice, const QString& descrizione, const QString& misura,
                                      const QString& chiave, const QString& fornitoreID, const QString& data)
{
    // A text in another format gives an invalid date, which QLocale turns into an empty string
    // below.
    const QDate caricato = QDate::fromString(data, QStringLiteral("yyyy-MM-dd"));
    QString fornitore;
    // A query that fails leaves the supplier blank; "SCONOSCIUTO" appears only when the query
    // worked but did not find exactly one row.
    if (NVRisultato r =
            sql->query(QStringLiteral("SELECT nome FROM fornitori WHERE fornitoreID=") + sqlValore(fornitoreID)))
        fornitore = r.numRighe() == 1 && r.prossima() ? r.campo(0) : tr("SCONOSCIUTO");
    setWindowTitle(tr("Scarica articolo: ") + NVVendita::codiceStampato(chiave));
    // The label shows rich text, so the stored texts are escaped: a description such as "A<B"
    // would otherwise be read as the start of a tag and lose its end.
    labelInfo->setText("- Articolo:<br>&nbsp;&nbsp;&nbsp;<b>(" + codice.toHtmlEscaped() + ") " +
                       descrizione.toHtmlEscaped() + " [" + misura.toHtmlEscaped() +
                       "]</b><br><br>- Fornitore:<br>&nbsp;&nbsp;&nbsp;<b>" + fornitore.toHtmlEscaped() +
                       "</b><br><br>L'articolo risulta caricato in magazzino <b>" +
                       QLocale().toString(caricato, QStringLiteral("dddd, dd MMM yyyy")) + "</b>");
}

// The neutral entry is added before the query, so the combo box can be used even when this returns
// false, that is, when the query fails or there are no customers.
bool NVDialogScarica::caricaClienti()
{
    comboClienti->clear();
    comboClienti->addItem(tr("Nessuno in particolare"), QStringLiteral("0"));
    if (NVRisultato r = sql->query("SELECT clienteID,nome FROM clienti ORDER BY nome"))
        while (r.prossima())
            comboClienti->addItem(r.campo(1), r.campo(0));
    comboClienti->setCurrentIndex(0);
    return comboClienti->count() > 1;
}

QString NVDialogScarica::getPrezzoVendita() const
{
    return campoPrezzoVendita->text();
}

QString NVDialogScarica::getSconto() const
{
    return campoSconto->text();
}

// "0" stands for no particular buyer. The result is empty if caricaClienti() has not run, since
// the combo box then has no entry.
QString NVDialogScarica::getClienteID() const
{
    return comboClienti->currentData().toString();
}
