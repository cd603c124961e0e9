#include "NVDialogFattura.h"

#include "NVDenaro.h"
#include "NVEscape.h"
#include "NVFattura.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVPezzi.h"
#include "NVTabella.h"
#include "NVTempo.h"
#include "NVTotaliFattura.h"
#include "NVValidatoreNumero.h"
#include "NVsql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int colonnaPrezzoAcquisto = 10;
constexpr int colonnaIvaAcquisto = 11;
constexpr int colonnaAcquistoIvato = 12;

QLineEdit* creaCampo(QGroupBox* gruppo, const char* nome, const QString& etichetta, const QRect& geometriaEtichetta,
                     const QRect& geometria, int massimo)
{
    auto* l = new QLabel(etichetta, gruppo);
    l->setGeometry(geometriaEtichetta);
    auto* campo = new QLineEdit(gruppo);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(geometria);
    if (massimo > 0)
        campo->setMaxLength(massimo);
    return campo;
}

QPushButton* creaPulsante(QWidget* parent, const char* nome, const QString& icona, const QString& testo,
                          const QRect& geometria)
{
    auto* p = new QPushButton(QIcon(icona), testo, parent);
    p->setObjectName(QLatin1String(nome));
    p->setGeometry(geometria);
    return p;
}

QDateEdit* creaData(QGroupBox* gruppo, const char* nome, const QRect& geometria)
{
    auto* d = new QDateEdit(NVTempo::oggi(), gruppo);
    d->setObjectName(QLatin1String(nome));
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setGeometry(geometria);
    return d;
}

QTableWidgetItem* creaItem(const QString& testo, Qt::Alignment allineamento)
{
    auto* item = new QTableWidgetItem(testo);
    item->setTextAlignment(allineamento | Qt::AlignVCenter);
    return item;
}

} // namespace

NVDialogFattura::NVDialogFattura(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialogFattura"));
    sql = new NVsql(this);
    msgInfo = NVModale::creaInfo(this);
    pulsanteAggiungiTutti = creaPulsante(this, "pulsanteAggiungiTutti", QStringLiteral("pic/fatture_add.png"),
                                         tr(" Aggiungi tutti"), QRect(600, 298, 175, 34));
    pulsanteAggiungiSelezionato =
        creaPulsante(this, "pulsanteAggiungiSelezionato", QStringLiteral("pic/fatture_add.png"),
                     tr(" Aggiungi selezionato"), QRect(600, 332, 175, 34));
    pulsanteChiudi =
        creaPulsante(this, "pulsanteChiudi", QStringLiteral("pic/exit.png"), tr(" Chiudi"), QRect(600, 366, 175, 34));
    for (QPushButton* p : {pulsanteAggiungiTutti, pulsanteAggiungiSelezionato, pulsanteChiudi})
        p->setIconSize(QSize(26, 26));

    gruppoRicerca = new QGroupBox(tr("Ricerca articoli da inserire nella fattura "), this);
    gruppoRicerca->setGeometry(0, 291, 598, 109);
    editCodiceBarre = creaCampo(gruppoRicerca, "editCodiceBarre", tr("<b>Codice a barre</b>"), QRect(0, 15, 100, 24),
                                QRect(98, 15, 96, 24), 10);
    QPalette giallo = editCodiceBarre->palette();
    giallo.setColor(QPalette::Base, QColor(255, 255, 153));
    editCodiceBarre->setPalette(giallo);
    editArticolo =
        creaCampo(gruppoRicerca, "editArticolo", tr("Art."), QRect(228, 45, 80, 24), QRect(248, 45, 55, 24), 255);
    editDescrizione =
        creaCampo(gruppoRicerca, "editDescrizione", tr("Descr."), QRect(308, 45, 80, 24), QRect(343, 45, 250, 24), 255);
    editMisura = creaCampo(gruppoRicerca, "editMisura", tr("Misura"), QRect(5, 75, 80, 24), QRect(45, 75, 45, 24), 20);
    editPrezzo = creaCampo(gruppoRicerca, "editPrezzo", tr("Prezzo"), QRect(95, 75, 80, 24), QRect(135, 75, 70, 24), 0);
    editPrezzo->setValidator(new NVValidatoreNumero(-50000000, 50000000, 2, editPrezzo));
    auto* visualizza = new QLabel(tr("Visualizza"), gruppoRicerca);
    visualizza->setGeometry(5, 45, 80, 24);
    comboStato = new QComboBox(gruppoRicerca);
    comboStato->setObjectName(QStringLiteral("comboStato"));
    comboStato->setGeometry(60, 45, 160, 24);
    comboStato->addItem(tr("Articoli scaricati (venduti)"), QStringLiteral("1"));
    auto* dal = new QLabel(tr("dal"), gruppoRicerca);
    dal->setGeometry(343, 15, 80, 24);
    dataDal = creaData(gruppoRicerca, "dataDal", QRect(363, 15, 92, 24));
    auto* al = new QLabel(tr("al"), gruppoRicerca);
    al->setGeometry(462, 15, 80, 24);
    dataAl = creaData(gruppoRicerca, "dataAl", QRect(477, 15, 92, 24));
    checkNoData = new QCheckBox(tr("Disattiva ricerca per data"), gruppoRicerca);
    checkNoData->setObjectName(QStringLiteral("checkNoData"));
    checkNoData->setGeometry(203, 15, 150, 24);
    checkCampi = new QCheckBox(tr("Mostra campi"), gruppoRicerca);
    checkCampi->setObjectName(QStringLiteral("checkCampi"));
    checkCampi->setGeometry(210, 75, 150, 24);
    checkCampi->setChecked(true);
    // Return in a search field searches and presses no working button.
    pulsanteInvio = new QPushButton(gruppoRicerca);
    pulsanteInvio->setObjectName(QStringLiteral("pulsanteInvio"));
    pulsanteInvio->setGeometry(0, 0, 0, 0);
    pulsanteInvio->setDefault(true);
    pulsanteAzzera = creaPulsante(gruppoRicerca, "pulsanteAzzera", QStringLiteral("pic/no_search.png"), tr("Azzera"),
                                  QRect(402, 83, 96, 24));
    pulsanteCerca = creaPulsante(gruppoRicerca, "pulsanteCerca", QStringLiteral("pic/search.png"), tr("Cerca"),
                                 QRect(500, 83, 96, 24));
    pulsanteOggi = creaPulsante(gruppoRicerca, "pulsanteOggi", QStringLiteral("pic/calendar.png"), QString(),
                                QRect(571, 15, 24, 24));
    for (QPushButton* p : {pulsanteAggiungiTutti, pulsanteAggiungiSelezionato, pulsanteChiudi, pulsanteAzzera,
                           pulsanteCerca, pulsanteOggi})
        p->setAutoDefault(false);

    auto* titolo = new QLabel(tr("Articoli da inserire nella fattura relativa al cliente:"), this);
    titolo->setGeometry(5, 0, 300, 24);
    labelCliente = new QLabel(this);
    labelCliente->setObjectName(QStringLiteral("labelCliente"));
    labelCliente->setGeometry(230, 0, 300, 24);
    labelCliente->setTextFormat(Qt::RichText);

    tabella = new QTableWidget(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    tabella->setGeometry(0, 33, 775, 256);
    NVTabella::configura(tabella,
                         {tr("Codice a barre"), tr("Articolo"), tr("Descrizione"), tr("Fornitore"), tr("Misura"),
                          tr("Prezzo"), tr("Colore"), tr("Fondo"), tr("Tacco"), tr("Stagione"), tr("Prezzo acq."),
                          tr("IVA"), tr("Prezzo acq. ivato")},
                         {92, 60, 225, 200, 50, 80, 75, 70, 45, 80, 80, 30, 110});
    tabella->setColumnHidden(0, false);

    for (QLineEdit* campo : {editCodiceBarre, editArticolo, editDescrizione, editMisura, editPrezzo})
        connect(campo, &QLineEdit::returnPressed, this, qOverload<>(&NVDialogFattura::visMagazzino));
    connect(pulsanteCerca, &QPushButton::clicked, this, qOverload<>(&NVDialogFattura::visMagazzino));
    connect(checkNoData, &QCheckBox::stateChanged, this, qOverload<int>(&NVDialogFattura::visMagazzino));
    connect(checkCampi, &QCheckBox::stateChanged, this, &NVDialogFattura::hideCampi);
    connect(pulsanteAzzera, &QPushButton::clicked, this, &NVDialogFattura::resRicerca);
    connect(pulsanteOggi, &QPushButton::clicked, this, &NVDialogFattura::settaOggi);
    connect(pulsanteAggiungiTutti, &QPushButton::clicked, this, &NVDialogFattura::addAll);
    connect(pulsanteAggiungiSelezionato, &QPushButton::clicked, this, &NVDialogFattura::addSelection);
    connect(pulsanteChiudi, &QPushButton::clicked, this, &QDialog::reject);

    setWindowTitle(tr("Aggiungi articoli alla fattura"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setGeometry(15, 120, 775, 400);
}

void NVDialogFattura::setNomeCliente(const QString& nome)
{
    labelCliente->setText(QStringLiteral("<b>") + nome.toHtmlEscaped() + QStringLiteral("</b>"));
}

void NVDialogFattura::resRicerca()
{
    dataDal->setDate(NVTempo::oggi());
    dataAl->setDate(NVTempo::oggi());
    for (QLineEdit* campo : {editCodiceBarre, editArticolo, editDescrizione, editMisura, editPrezzo})
        campo->clear();
    checkNoData->setChecked(false);
    checkCampi->setChecked(true);
}

void NVDialogFattura::settaOggi()
{
    dataDal->setDate(NVTempo::oggi());
    dataAl->setDate(NVTempo::oggi());
    checkNoData->setChecked(false);
}

void NVDialogFattura::hideCampi(int stato)
{
    for (int c = 6; c <= 9; ++c)
        tabella->setColumnHidden(c, stato == 0);
}

// The purchase prices show only once the main window's password was given.
bool NVDialogFattura::prezziAcquistoVisibili() const
{
    const auto* finestra = formFattura ? qobject_cast<NVFinestra*>(formFattura->parentWidget()) : nullptr;
    return finestra && finestra->passwordChecked();
}

QString NVDialogFattura::istruzioneRicerca() const
{
    QStringList condizioni;
    if (!editCodiceBarre->text().isEmpty())
        condizioni << QStringLiteral("articoloID=") + sqlValore(editCodiceBarre->text());
    if (!editArticolo->text().isEmpty())
        condizioni << QStringLiteral("codice LIKE '%") + escapeLike(editArticolo->text()) + QStringLiteral("%'");
    if (!editDescrizione->text().isEmpty())
        condizioni << QStringLiteral("descrizione LIKE '%") + escapeLike(editDescrizione->text()) +
                          QStringLiteral("%'");
    if (!editMisura->text().isEmpty())
        condizioni << QStringLiteral("misura=") + sqlValore(editMisura->text());
    if (!editPrezzo->text().isEmpty())
        condizioni << QStringLiteral("prezzo_pub LIKE '%") +
                          escapeLike(QString(editPrezzo->text()).replace(QLatin1Char(','), QLatin1Char('.'))) +
                          QStringLiteral("%'");
    condizioni << QStringLiteral("articoli.fornitoreID=fornitori.fornitoreID") << QStringLiteral("fatturato='0'");
    const QString stato = comboStato->currentData().toString();
    condizioni << QStringLiteral("stato=") + sqlValore(stato);
    if (stato == QLatin1String("1") && !checkNoData->isChecked())
        condizioni << QStringLiteral("(articoli.data_sr >= ") +
                          sqlValore(dataDal->date().toString(QStringLiteral("yyyy-MM-dd"))) +
                          QStringLiteral(" AND articoli.data_sr <= ") +
                          sqlValore(dataAl->date().toString(QStringLiteral("yyyy-MM-dd"))) + QLatin1Char(')');
    return QStringLiteral("SELECT articoloID,codice,descrizione,fornitori.nome,misura,prezzo_pub,colore,fondo,tacco,"
                          "stagione,prezzo,iva FROM articoli,fornitori WHERE ") +
           condizioni.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY articoli.ts");
}

void NVDialogFattura::visMagazzino()
{
    tabella->setRowCount(0);
    const bool acquisto = prezziAcquistoVisibili();
    for (int c : {colonnaPrezzoAcquisto, colonnaIvaAcquisto, colonnaAcquistoIvato})
        tabella->setColumnHidden(c, !acquisto);
    NVRisultato r = sql->query(istruzioneRicerca());
    if (!r)
        return;
    tabella->setSortingEnabled(false);
    while (r.prossima()) {
        const int riga = tabella->rowCount();
        tabella->insertRow(riga);
        tabella->setRowHeight(riga, 18);
        for (int c = 0; c < 12; ++c)
            tabella->setItem(riga, c, creaItem(r.campo(c), c < 10 ? Qt::AlignLeft : Qt::AlignRight));
        const NVTotaliFattura::Riga acq = NVTotaliFattura::leggi(r.campo(10), r.campo(11));
        tabella->setItem(
            riga, colonnaAcquistoIvato,
            creaItem(NVDenaro::testo(acq.centesimi + NVTotaliFattura::ivaSu(acq.centesimi, acq.iva)), Qt::AlignRight));
    }
    tabella->setSortingEnabled(true);
    editCodiceBarre->setFocus(Qt::OtherFocusReason);
    if (tabella->rowCount() == 0)
        NVModale::mostra(msgInfo, tr("Nessun articolo trovato!"));
}

void NVDialogFattura::visMagazzino(int stato)
{
    Q_UNUSED(stato)
    visMagazzino();
}

// Reserves the piece of a row of the list and appends it to the invoice;
// false when the piece is no longer sold and free.
bool NVDialogFattura::aggiungi(int riga)
{
    auto testo = [&](int c) { return tabella->item(riga, c) ? tabella->item(riga, c)->text() : QString(); };
    if (!sql->esegui(NVPezzi::prenotaFattura(testo(0))) || sql->getRighe() != 1)
        return false;
    formFattura->aggiungiArticolo(testo(0), testo(1), testo(2), testo(5), testo(11));
    return true;
}

void NVDialogFattura::addSelection()
{
    const int riga = tabella->currentRow();
    if (riga < 0) {
        NVModale::mostra(msgInfo, tr("Nessun articolo selezionato"));
        return;
    }
    const bool aggiunto = aggiungi(riga);
    if (!aggiunto && sql->isErrore(0))
        NVModale::mostra(msgInfo, tr("Articolo in uso da un'altro utente!\nNon è stato aggiunto alla fattura."));
    visMagazzino();
    formFattura->calcolaTotali();
}

void NVDialogFattura::addAll()
{
    if (tabella->rowCount() == 0) {
        NVModale::mostra(msgInfo, tr("Nessun articolo da inserire"));
        return;
    }
    int rifiutati = 0;
    for (int r = 0; r < tabella->rowCount(); ++r) {
        if (!aggiungi(r)) {
            if (!sql->isErrore(0))
                break;
            ++rifiutati;
        }
    }
    if (rifiutati > 0)
        NVModale::mostra(msgInfo,
                         tr("Alcuni articoli in uso da un'altro utente\nnon sono stati aggiunti alla fattura."));
    visMagazzino();
    formFattura->calcolaTotali();
}
