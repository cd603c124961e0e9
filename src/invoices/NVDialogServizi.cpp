#include "NVDialogServizi.h"

#include "NVDenaro.h"
#include "NVEscape.h"
#include "NVFattura.h"
#include "NVModale.h"
#include "NVTabella.h"
#include "NVTotaliFattura.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

namespace {

QLineEdit* creaCampo(QGroupBox* gruppo, const char* nome, const QString& etichetta, int x, int y, int xCampo,
                     int larghezza, int massimo)
{
    auto* l = new QLabel(etichetta, gruppo);
    l->setGeometry(x, y, 80, 24);
    auto* campo = new QLineEdit(gruppo);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(xCampo, y, larghezza, 24);
    campo->setMaxLength(massimo);
    return campo;
}

QPushButton* creaPulsante(QWidget* parent, const char* nome, const QString& icona, const QString& testo,
                          const QRect& geometria)
{
    auto* p = new QPushButton(QIcon(icona), testo, parent);
    p->setObjectName(QLatin1String(nome));
    p->setGeometry(geometria);
    p->setAutoDefault(false);
    return p;
}

} // namespace

NVDialogServizi::NVDialogServizi(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialogServizi"));
    sql = new NVsql(this);
    msgInfo = NVModale::creaInfo(this);
    labelTitolo = new QLabel(tr("Servizi da inserire nella fattura relativa al cliente:"), this);
    labelTitolo->setGeometry(5, 0, 300, 24);
    labelCliente = new QLabel(this);
    labelCliente->setObjectName(QStringLiteral("labelCliente"));
    labelCliente->setGeometry(230, 0, 300, 24);
    labelCliente->setTextFormat(Qt::RichText);
    tabella = new QTableWidget(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    tabella->setGeometry(0, 33, 775, 256);
    NVTabella::configura(tabella,
                         {tr("ID"), tr("Codice"), tr("Descrizione"), tr("Prezzo"), tr("IVA(%)"), tr("Prezzo ivato")},
                         {20, 160, 320, 100, 50, 100});

    gruppoRicerca = new QGroupBox(tr("Ricerca servizi da inserire nella fattura "), this);
    gruppoRicerca->setGeometry(0, 291, 598, 109);
    editArticolo = creaCampo(gruppoRicerca, "editArticolo", tr("Codice"), 8, 15, 48, 200, 255);
    editDescrizione = creaCampo(gruppoRicerca, "editDescrizione", tr("Descrizione"), 258, 15, 318, 270, 255);
    editPrezzo = creaCampo(gruppoRicerca, "editPrezzo", tr("Prezzo"), 8, 45, 48, 130, 35);
    editIva = creaCampo(gruppoRicerca, "editIva", tr("IVA(%)"), 188, 45, 228, 60, 3);
    // Return after a search presses this empty default button, which does nothing.
    pulsanteInvio = new QPushButton(gruppoRicerca);
    pulsanteInvio->setObjectName(QStringLiteral("pulsanteInvio"));
    pulsanteInvio->setGeometry(0, 0, 0, 0);
    pulsanteInvio->setDefault(true);
    pulsanteAzzera = creaPulsante(gruppoRicerca, "pulsanteAzzera", QStringLiteral("pic/no_search.png"), tr("Azzera"),
                                  QRect(402, 83, 96, 24));
    pulsanteCerca = creaPulsante(gruppoRicerca, "pulsanteCerca", QStringLiteral("pic/search.png"), tr("Cerca"),
                                 QRect(500, 83, 96, 24));
    pulsanteAggiungiSelezionato =
        creaPulsante(this, "pulsanteAggiungiSelezionato", QStringLiteral("pic/fatture_add.png"),
                     tr(" Aggiungi selezionato"), QRect(600, 332, 175, 34));
    pulsanteChiudi =
        creaPulsante(this, "pulsanteChiudi", QStringLiteral("pic/exit.png"), tr(" Chiudi"), QRect(600, 366, 175, 34));
    pulsanteAggiungiSelezionato->setIconSize(QSize(26, 26));
    pulsanteChiudi->setIconSize(QSize(26, 26));

    for (QLineEdit* campo : {editArticolo, editDescrizione, editPrezzo, editIva})
        connect(campo, &QLineEdit::returnPressed, this, &NVDialogServizi::visServizi);
    connect(pulsanteAzzera, &QPushButton::clicked, this, &NVDialogServizi::resRicerca);
    connect(pulsanteCerca, &QPushButton::clicked, this, &NVDialogServizi::visServizi);
    connect(pulsanteAggiungiSelezionato, &QPushButton::clicked, this, &NVDialogServizi::addSelection);
    connect(pulsanteChiudi, &QPushButton::clicked, this, &QDialog::reject);

    setWindowTitle(tr("Aggiungi servizi alla fattura"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setGeometry(15, 120, 775, 400);
}

void NVDialogServizi::setNomeCliente(const QString& nome)
{
    labelCliente->setText(QStringLiteral("<b>") + nome.toHtmlEscaped() + QStringLiteral("</b>"));
}

QString NVDialogServizi::istruzioneRicerca() const
{
    QStringList condizioni;
    if (!editArticolo->text().isEmpty())
        condizioni << QStringLiteral("articolo LIKE '%") + escapeLike(editArticolo->text()) + QStringLiteral("%'");
    if (!editDescrizione->text().isEmpty())
        condizioni << QStringLiteral("descrizione LIKE '%") + escapeLike(editDescrizione->text()) +
                          QStringLiteral("%'");
    if (!editPrezzo->text().isEmpty())
        condizioni << QStringLiteral("prezzo LIKE '%") + escapeLike(editPrezzo->text()) + QStringLiteral("%'");
    if (!editIva->text().isEmpty())
        condizioni << QStringLiteral("iva=") + sqlValore(editIva->text());
    QString istruzione = QStringLiteral("SELECT servizioID,articolo,descrizione,prezzo,iva FROM servizi");
    if (!condizioni.isEmpty())
        istruzione += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
    return istruzione + QStringLiteral(" ORDER BY descrizione");
}

// "Prezzo ivato" is the price plus its VAT rounded half up, as on the invoice.
void NVDialogServizi::visServizi()
{
    NVRisultato r = sql->query(istruzioneRicerca());
    QList<QStringList> righe;
    while (r && r.prossima()) {
        const NVTotaliFattura::Riga riga = NVTotaliFattura::leggi(r.campo(3), r.campo(4));
        righe << QStringList{
            r.campo(0), r.campo(1), r.campo(2),
            r.campo(3), r.campo(4), NVDenaro::testo(riga.centesimi + NVTotaliFattura::ivaSu(riga.centesimi, riga.iva))};
    }
    NVTabella::riempi(tabella, righe);
    for (int riga = 0; riga < tabella->rowCount(); ++riga) {
        for (int c = 3; c < numColonne; ++c)
            tabella->item(riga, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    pulsanteInvio->setFocus(Qt::OtherFocusReason);
    if (r && righe.isEmpty())
        NVModale::mostra(msgInfo, tr("Nessun servizio trovato!"));
}

void NVDialogServizi::resRicerca()
{
    for (QLineEdit* campo : {editArticolo, editDescrizione, editPrezzo, editIva})
        campo->clear();
}

void NVDialogServizi::addSelection()
{
    const int riga = tabella->currentRow();
    if (riga < 0) {
        NVModale::mostra(msgInfo, tr("Nessun servizio selezionato"));
        return;
    }
    auto testo = [&](int c) { return tabella->item(riga, c)->text(); };
    formFattura->aggiungiExtra(QString(), testo(1), testo(2), testo(3), testo(4));
    visServizi();
    formFattura->calcolaTotali();
}
