/*
 * Creates and edits article types: a description, a set of size flags, a set of option flags and
 * default VAT and discount. The constructor builds the fixed widgets, and setCampi must follow
 * before a type is shown or saved, since it creates the check boxes and places the VAT and
 * discount fields. Saving goes from addTipoArticolo through controllaDati to an insert or an
 * update, both fed by valori. An update first asks caricoLibero whether goods loading is idle, and
 * on success returns to the list. Box order, column order and value order all follow the lists
 * given to setCampi.
 */
#include "NVTipoArticolo.h"

#include "NVFinestra.h"
#include "NVMisure.h"
#include "NVModale.h"
#include "NVNumero.h"
#include "NVSqlRecord.h"
#include "NVsql.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

const QString tabella = QStringLiteral("tipi_articolo");
const QString colonnaChiave = QStringLiteral("tipo_articoloID");
constexpr int larghezzaForm = 800;
// Thirteen rows just fit above the buttons: the last box starts at 75 + 30 * 12 = 435 and ends at
// 459, and the buttons begin at 462.
constexpr int boxPerColonna = 13;

QString flag(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

NVTipoArticolo::NVTipoArticolo(QWidget* parent) : QWidget(parent), finestra(qobject_cast<NVFinestra*>(parent))
{
    sql = new NVsql(this);
    sql->setObjectName(QStringLiteral("sql"));
    msgInfo = NVModale::creaInfo(this);
    msgAvviso = NVModale::creaAvviso(this);
    gruppo = new QGroupBox(tr("Inserisci nuovo tipo di articolo "), this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    gruppo->setGeometry(2, 0, 798, 489);
    etichetta(tr("Descrizione"), 8, 20, 80);
    campoDescrizione = new QLineEdit(this);
    campoDescrizione->setObjectName(QStringLiteral("campoDescrizione"));
    campoDescrizione->setGeometry(78, 20, 300, 24);
    campoDescrizione->setMaxLength(255);
    etichetta(tr("Misure da includere nella tipologia:"), 8, 50, 200);
    pulsanteTutto = pulsanteSelezione("pulsanteTutto", QStringLiteral("pic/ckall.png"), tr("Selezione tutto"), 8);
    pulsanteNessuno =
        pulsanteSelezione("pulsanteNessuno", QStringLiteral("pic/cknone.png"), tr("Deseleziona tutto"), 120);
    pulsanteInverti =
        pulsanteSelezione("pulsanteInverti", QStringLiteral("pic/ckinvert.png"), tr("Inverti selezione"), 232);
    pulsante = new QPushButton(QIcon(QStringLiteral("pic/tipi_add.png")), tr("Crea"), this);
    pulsante->setObjectName(QStringLiteral("pulsante"));
    pulsante->setGeometry(691, 462, 106, 24);
    labelIva = new QLabel(tr("IVA (%)"), this);
    campoIva = new QLineEdit(this);
    campoIva->setObjectName(QStringLiteral("campoIva"));
    labelSconto = new QLabel(tr("Sconto (%)"), this);
    campoSconto = new QLineEdit(this);
    campoSconto->setObjectName(QStringLiteral("campoSconto"));
    connect(pulsante, &QPushButton::clicked, this, &NVTipoArticolo::addTipoArticolo);
    connect(pulsanteTutto, &QPushButton::clicked, this, &NVTipoArticolo::ckAll);
    connect(pulsanteNessuno, &QPushButton::clicked, this, &NVTipoArticolo::ckNone);
    connect(pulsanteInverti, &QPushButton::clicked, this, &NVTipoArticolo::ckInvert);
    setGeometry(0, 61, larghezzaForm, 490);
    hide();
}

QLabel* NVTipoArticolo::etichetta(const QString& testo, int x, int y, int larghezza)
{
    auto* label = new QLabel(testo, this);
    // A caption never runs past the form's right edge.
    larghezza = std::max(larghezza, label->sizeHint().width());
    // A caption too wide for its place moves left. At x 600 with a width of 250 it starts at 800 -
    // 4 - 250 = 546 instead.
    label->setGeometry(std::min(x, larghezzaForm - 4 - larghezza), y, larghezza, 24);
    return label;
}

QPushButton* NVTipoArticolo::pulsanteSelezione(const char* nome, const QString& icona, const QString& testo, int x)
{
    auto* p = new QPushButton(QIcon(icona), testo, this);
    p->setObjectName(QLatin1String(nome));
    p->setGeometry(x, 462, 108, 24);
    return p;
}

// Meant to run once per form: each call appends new boxes to ckMisure and ckOpzioni without
// removing earlier ones.
void NVTipoArticolo::setCampi(const QStringList& etichette, const QStringList& campi)
{
    misure = etichette;
    opzioni = campi;
    numMisure = static_cast<int>(misure.size());
    numOpzioni = static_cast<int>(opzioni.size());
    // The last label gets no box, because it stands for the plain quantity and valori derives its
    // flag from the other boxes.
    for (int i = 0; i < numMisure - 1; ++i) {
        auto* box = new QCheckBox(misure.at(i), this);
        box->setObjectName(NVMisure::colonnaMisura(misure.at(i)));
        // Boxes fill a column downwards before starting the next. Box 14 falls in column 1, row 1,
        // at x 8 + 68 = 76 and y 75 + 30 = 105.
        box->setGeometry(8 + 68 * (i / boxPerColonna), 75 + 30 * (i % boxPerColonna), 70, 24);
        ckMisure << box;
    }
    etichetta(tr("Campi da attivare nella tipologia:"), xOpzioni, 50, 200);
    for (int j = 0; j < numOpzioni; ++j) {
        auto* box = new QCheckBox(opzioni.at(j), this);
        box->setObjectName(NVMisure::campiOpzione().value(j).colonnaFlag);
        box->setGeometry(xOpzioni, 75 + 30 * j, 70, 24);
        ckOpzioni << box;
    }
    // VAT and discount go below the last option box: with four options they sit at y 195 and 225.
    const int y = 75 + 30 * numOpzioni;
    // Both fields share the width of the wider caption, at least 60, so they line up and a long
    // translation does not run under them.
    const int larghezza = std::max({60, labelIva->sizeHint().width(), labelSconto->sizeHint().width()});
    labelIva->setGeometry(xOpzioni, y, larghezza, 24);
    campoIva->setGeometry(xOpzioni + larghezza + 2, y, 50, 24);
    labelSconto->setGeometry(xOpzioni, y + 30, larghezza, 24);
    campoSconto->setGeometry(xOpzioni + larghezza + 2, y + 30, 50, 24);
}

void NVTipoArticolo::pulisciCampi()
{
    campoDescrizione->setFocus();
    campoDescrizione->clear();
    // A new type starts with 20 percent VAT and no discount; both can be overwritten before
    // saving.
    campoIva->setText(QStringLiteral("20"));
    campoSconto->setText(QStringLiteral("0"));
    for (QCheckBox* box : ckMisure + ckOpzioni)
        box->setChecked(false);
}

bool NVTipoArticolo::visTipoArticolo(const QString& chiave)
{
    NVRisultato r = sql->query(NVSqlRecord::leggi(tabella, colonnaChiave, chiave));
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    campoDescrizione->setFocus();
    campoDescrizione->setText(r.campo(1));
    // Only sizes with a box are read. The stored plain-quantity flag is skipped, as it is worked
    // out afresh from the boxes on saving.
    for (int i = 0; i < ckMisure.size(); ++i)
        ckMisure.at(i)->setChecked(r.campo(NVMisure::primaColonnaMisureTipo + i) == QLatin1String("1"));
    for (int j = 0; j < ckOpzioni.size(); ++j)
        ckOpzioni.at(j)->setChecked(r.campo(NVMisure::colonnaOpzioni + j) == QLatin1String("1"));
    campoIva->setText(r.campo(NVMisure::colonnaIva));
    campoSconto->setText(r.campo(NVMisure::colonnaSconto));
    return true;
}

// Returns true when something is wrong, after showing the first error found. An empty discount is
// accepted and saved as 0, but an empty VAT is not replaced by a default.
bool NVTipoArticolo::controllaDati()
{
    QString errore;
    if (campoDescrizione->text().isEmpty())
        errore = tr("Devi inserire la descrizione della tipologia");
    else if (!NVNumero::leggi(campoIva->text(), 0, 0, 100))
        errore = NVNumero::messaggioIntero(tr("Valore IVA"), 0, 100);
    else if (!campoSconto->text().trimmed().isEmpty())
        errore = NVNumero::rifiuto(tr("Sconto"), campoSconto->text(), 2, 0, 100);
    if (errore.isEmpty())
        return false;
    NVModale::mostra(msgAvviso, errore);
    return true;
}

// Must produce the names in exactly the order of valori: description, all size flags with the
// plain quantity last, option flags, VAT, discount. An added column has to go into both methods at
// the same place.
QStringList NVTipoArticolo::colonne() const
{
    QStringList nomi{QStringLiteral("descrizione")};
    for (const QString& m : misure)
        nomi << NVMisure::colonnaMisura(m);
    for (int j = 0; j < numOpzioni; ++j)
        nomi << NVMisure::campiOpzione().value(j).colonnaFlag;
    return nomi << QStringLiteral("iva") << QStringLiteral("sconto");
}

// Values checked by controllaDati: VAT a whole number, an empty discount 0.
QStringList NVTipoArticolo::valori() const
{
    QStringList v{campoDescrizione->text()};
    bool unaMisura = false;
    for (const QCheckBox* box : ckMisure) {
        v << flag(box);
        unaMisura = unaMisura || box->isChecked();
    }
    // The plain-quantity flag is the opposite of having a size: with no box ticked every size is 0
    // and this is 1, with one or more ticked it is 0.
    v << (unaMisura ? QStringLiteral("0") : QStringLiteral("1"));
    for (const QCheckBox* box : ckOpzioni)
        v << flag(box);
    const double iva = NVNumero::leggi(campoIva->text(), 0, 0, 100).value_or(0);
    const double sconto = NVNumero::leggi(campoSconto->text(), 2, 0, 100).value_or(0);
    // The discount is written with two decimals, so 12.5 is stored as 12.50, while VAT is written
    // without any.
    return v << QString::number(qRound(iva)) << QString::number(sconto, 'f', 2);
}

void NVTipoArticolo::addTipoArticolo()
{
    // Modes other than 0 and 1 do nothing, and the data is checked before either kind of save.
    if ((!isModo(0) && !isModo(1)) || controllaDati())
        return;
    if (isModo(0))
        inserisci();
    else if (aggiorna() && finestra)
        finestra->visTipoArt();
}

bool NVTipoArticolo::inserisci()
{
    if (!sql->esegui(NVSqlRecord::inserisci(tabella, QStringLiteral("0"), valori() + NVSqlRecord::timbro())))
        return false;
    // The form stays open and is reset after an insert, ready for another type; only an edit goes
    // back to the list.
    NVModale::mostra(msgInfo, tr("Nuova tipologia di articoli creata"));
    pulisciCampi();
    return true;
}

// Types do not change while another workstation loads goods: the loading
// grid is drawn from them. The lock is only tested, never taken.
bool NVTipoArticolo::caricoLibero()
{
    NVsql* lock = finestra ? finestra->sqlLock : nullptr;
    // Without the main window or its lock connection the answer is no, so the type is not changed.
    if (!lock || !lock->connetti())
        return false;
    const bool libero = lock->sezioneLibera(QStringLiteral(".carico"));
    // A failed test has already been reported; only a real answer is "busy".
    const bool risposta = lock->isErrore(0);
    // The result and the error state are both read before this point, and the connection is closed
    // before the message so that it is not held while the user reads.
    lock->disconnetti();
    if (!libero && risposta)
        NVModale::mostra(msgAvviso, tr("Un'altro utente sta occupando la sezione tipologia articoli,\nnon posso "
                                       "modificare la tipologia adesso. Riprova più tardi."));
    return libero;
}

bool NVTipoArticolo::aggiorna()
{
    // Only edits wait for goods loading; inserting a new type does not ask.
    if (!caricoLibero())
        return false;
    if (!sql->esegui(NVSqlRecord::aggiorna(tabella, colonne(), valori(), colonnaChiave, tipoArticoloID)))
        return false;
    // Nothing changed: either every value was already stored, or the type has gone.
    if (sql->getRighe() == 0) {
        // The type is read back to tell the two cases apart. If the row is still there, saving
        // identical values counts as a success and the form closes normally.
        NVRisultato r = sql->query(NVSqlRecord::leggi(tabella, colonnaChiave, tipoArticoloID));
        if (!r)
            return false;
        if (r.numRighe() != 1) {
            NVModale::mostra(msgInfo, tr("Tipologia di articolo inesistente!"));
            return false;
        }
    }
    NVModale::mostra(msgAvviso, tr("Tipologia articoli modificata e salvata!"));
    return true;
}

// This and the two methods below act on the size boxes alone; the option boxes keep their state.
void NVTipoArticolo::ckAll()
{
    for (QCheckBox* box : ckMisure)
        box->setChecked(true);
}

void NVTipoArticolo::ckNone()
{
    for (QCheckBox* box : ckMisure)
        box->setChecked(false);
}

void NVTipoArticolo::ckInvert()
{
    // Inverting a full selection leaves no size ticked, which valori then saves as a plain
    // quantity.
    for (QCheckBox* box : ckMisure)
        box->setChecked(!box->isChecked());
}
