/*
 * Lays out a fixed-size form with the editable values of a piece and an update button beside each,
 * and gives the typed values back as raw text. The constructor builds fields and buttons once;
 * setDati() then reloads the suppliers and fills every field before the dialog is used. The
 * getters neither check nor convert anything, and apart from the close button no button is
 * connected here, so the code that owns the dialog has to connect the update buttons and drive the
 * progress bar.
 */
#include "NVDialogEditAll.h"

#include "NVModale.h"
#include "NVsql.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Left edge and width, in pixels, of one column of the upper row; the button, the label and the
// field of a column all take their place from it.
struct Colonna {
    int x;
    int w;
};
// Indexed by the column number passed to etichetta() and campo(): article, description, public
// price, discount, purchase price, VAT. creaPulsanti() uses the same indexes, so a reordering here
// moves all three widgets together.
constexpr Colonna colonne[] = {{8, 80}, {100, 140}, {250, 120}, {380, 80}, {470, 120}, {600, 70}};

QLabel* etichetta(const QString& testo, int colonna, QWidget* parent)
{
    auto* label = new QLabel(testo, parent);
    // The 27 pixels leave room for the 24-pixel update button and a gap of 3. In column 1 the
    // button is at x 100, the label at 127 and the field below starts again at 100.
    label->setGeometry(colonne[colonna].x + 27, 5, colonne[colonna].w, 24);
    return label;
}

QLineEdit* campo(const char* nome, int colonna, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(nome));
    edit->setGeometry(colonne[colonna].x, 30, colonne[colonna].w, 24);
    return edit;
}

QPushButton* aggiorna(const char* nome, int x, int y, QWidget* parent)
{
    auto* pulsante = new QPushButton(QIcon(QStringLiteral("pic/upd.png")), QString(), parent);
    pulsante->setObjectName(QLatin1String(nome));
    pulsante->setGeometry(x, y, 24, 24);
    return pulsante;
}

} // namespace

NVDialogEditAll::NVDialogEditAll(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint)
{
    sql = new NVsql(this);
    setWindowTitle(tr("Modifica articoli"));
    msgScegli = NVModale::creaScegli(this);
    msgInfo = NVModale::creaInfo(this);
    msgAvviso = NVModale::creaAvviso(this);
    msgErrore = NVModale::creaErrore(this);
    // Creation order is the focus order: the fields, then the buttons.
    creaCampi();
    // The buttons also have to come after the labels because later siblings are stacked on top:
    // the label of column 0 runs from 35 to 115 and would otherwise cover the button of column 1,
    // which starts at 100.
    creaPulsanti();
    connect(pulsanteChiudi, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(676, 140);
}

void NVDialogEditAll::creaCampi()
{
    etichetta(tr("Articolo"), 0, this);
    nuovoArticolo = campo("nuovoArticolo", 0, this);
    nuovoArticolo->setMaxLength(255);
    etichetta(tr("Descrizione"), 1, this);
    nuovaDescrizione = campo("nuovaDescrizione", 1, this);
    nuovaDescrizione->setMaxLength(255);
    etichetta(tr("Prezzo al pubblico"), 2, this);
    nuovoPrezzoPub = campo("nuovoPrezzoPub", 2, this);
    etichetta(tr("Sconto (%)"), 3, this);
    nuovoSconto = campo("nuovoSconto", 3, this);
    labelPrezzo = etichetta(tr("Prezzo d'acquisto"), 4, this);
    nuovoPrezzo = campo("nuovoPrezzo", 4, this);
    labelIva = etichetta(tr("IVA (%)"), 5, this);
    nuovaIva = campo("nuovaIva", 5, this);
    auto* labelFornitore = new QLabel(tr("Fornitore"), this);
    labelFornitore->setGeometry(35, 65, 80, 24);
    nuovoFornitore = new QComboBox(this);
    nuovoFornitore->setObjectName(QStringLiteral("nuovoFornitore"));
    nuovoFornitore->setGeometry(100, 65, 570, 24);
}

void NVDialogEditAll::creaPulsanti()
{
    pulsanteVuoto = new QPushButton(this);
    // Shrunk to nothing rather than hidden, because QDialog passes Enter only to a default button
    // that is visible. With no default set, QDialog would pick one of the other push buttons for
    // Enter.
    pulsanteVuoto->setGeometry(0, 0, 0, 0);
    pulsanteVuoto->setDefault(true);
    pulsanteArticolo = aggiorna("pulsanteArticolo", colonne[0].x, 5, this);
    pulsanteDescrizione = aggiorna("pulsanteDescrizione", colonne[1].x, 5, this);
    pulsantePrezzoPub = aggiorna("pulsantePrezzoPub", colonne[2].x, 5, this);
    pulsanteSconto = aggiorna("pulsanteSconto", colonne[3].x, 5, this);
    pulsantePrezzo = aggiorna("pulsantePrezzo", colonne[4].x, 5, this);
    pulsanteIva = aggiorna("pulsanteIva", colonne[5].x, 5, this);
    pulsanteFornitore = aggiorna("pulsanteFornitore", 8, 65, this);
    pulsanteTutti = new QPushButton(QIcon(QStringLiteral("pic/upd.png")), tr("Aggiorna tutti"), this);
    pulsanteTutti->setObjectName(QStringLiteral("pulsanteTutti"));
    pulsanteTutti->setGeometry(8, 100, 96, 30);
    pulsanteChiudi = new QPushButton(QIcon(QStringLiteral("pic/exit.png")), tr("Chiudi"), this);
    pulsanteChiudi->setObjectName(QStringLiteral("pulsanteChiudi"));
    pulsanteChiudi->setGeometry(118, 100, 96, 30);
    labelProgresso = new QLabel(tr("Aggiornamento in corso"), this);
    labelProgresso->setGeometry(220, 106, 120, 24);
    barraProgresso = new QProgressBar(this);
    barraProgresso->setObjectName(QStringLiteral("barraProgresso"));
    // The bar counts in percent, so callers of setProgresso() have to scale their row count: 30
    // rows done out of 120 is 25. QProgressBar ignores a value outside the range.
    barraProgresso->setRange(0, 100);
    barraProgresso->setValue(0);
    barraProgresso->setGeometry(340, 106, 250, 19);
    showProgresso(false);
}

void NVDialogEditAll::showProgresso(bool mostra)
{
    labelProgresso->setVisible(mostra);
    barraProgresso->setVisible(mostra);
}

void NVDialogEditAll::setProgresso(int valore)
{
    barraProgresso->setValue(valore);
}

QString NVDialogEditAll::getArticolo() const
{
    return nuovoArticolo->text();
}

QString NVDialogEditAll::getDescrizione() const
{
    return nuovaDescrizione->text();
}

QString NVDialogEditAll::getPrezzoPub() const
{
    return nuovoPrezzoPub->text();
}

QString NVDialogEditAll::getPrezzo() const
{
    return nuovoPrezzo->text();
}

QString NVDialogEditAll::getIva() const
{
    return nuovaIva->text();
}

QString NVDialogEditAll::getSconto() const
{
    return nuovoSconto->text();
}

// Empty when no supplier is selected, which happens when the list is empty or when setDati() did
// not find the piece's supplier in it.
QString NVDialogEditAll::getFornitoreID() const
{
    return nuovoFornitore->currentIndex() < 0 ? QString() : nuovoFornitore->currentData().toString();
}

// Each entry shows the name and carries the supplier's key as its data. False means either that
// the query failed or that there are no suppliers; in both cases the combo box is left empty,
// since it is cleared first.
bool NVDialogEditAll::caricaFornitori()
{
    nuovoFornitore->clear();
    NVRisultato r = sql->query("SELECT fornitoreID,nome FROM fornitori ORDER BY nome");
    if (!r)
        return false;
    while (r.prossima())
        nuovoFornitore->addItem(r.campo(1), r.campo(0));
    return nuovoFornitore->count() > 0;
}

void NVDialogEditAll::setDati(const QString& codice, const QString& descrizione, const QString& prezzoPub,
                              const QString& prezzo, const QString& iva, const QString& sconto,
                              const QString& fornitoreID, bool prezziVisibili)
{
    // The list has to be loaded before the supplier is looked up below, because loading clears the
    // combo box and with it any selection.
    caricaFornitori();
    nuovoArticolo->setText(codice);
    nuovaDescrizione->setText(descrizione);
    nuovoPrezzoPub->setText(prezzoPub);
    nuovoPrezzo->setText(prezzo);
    nuovaIva->setText(iva);
    nuovoSconto->setText(sconto);
    nuovoArticolo->setFocus();
    // An unknown key gives index -1, which clears the selection. Without this the combo box would
    // stay on the first supplier loaded, and that one could be written to the piece by mistake.
    nuovoFornitore->setCurrentIndex(nuovoFornitore->findData(fornitoreID, Qt::UserRole, Qt::MatchExactly));
    // Label, field and button are hidden together for the purchase price and the VAT. The two
    // fields are filled even when hidden, so getPrezzo() and getIva() still return the values.
    for (QWidget* w :
         {static_cast<QWidget*>(labelPrezzo), static_cast<QWidget*>(nuovoPrezzo), static_cast<QWidget*>(pulsantePrezzo),
          static_cast<QWidget*>(labelIva), static_cast<QWidget*>(nuovaIva), static_cast<QWidget*>(pulsanteIva)})
        w->setVisible(prezziVisibili);
}
