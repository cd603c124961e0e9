#include "NVCliente.h"

#include "NVControlli.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVSqlRecord.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QString tabella = QStringLiteral("clienti");
const QString colonnaChiave = QStringLiteral("clienteID");

} // namespace

NVCliente::NVCliente(QWidget* parent) : QWidget(parent), NVModuloIndirizzo(this, parent)
{
    gruppo = new QGroupBox(tr("Inserisci nuovo cliente "), this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    gruppo->setGeometry(2, 0, 650, 420);
    campoNome = creaCampo("campoNome", tr("Nome"), etichetta(10, 20), campo(80, 20, 550), 255);
    campoIndirizzo = creaCampo("campoIndirizzo", tr("Indirizzo"), etichetta(10, 50), campo(80, 50, 550), 255);
    creaRigaCitta(80, 80, 185, 310, 560, 42, 606);
    campoNazione = creaCampo("campoNazione", tr("Nazione"), etichetta(10, 110), campo(80, 110, 550), 255);
    campoNazione->setText(tr("Italia"));
    campoTel = creaCampo("campoTel", tr("Telefono"), etichetta(10, 140), campo(80, 140, 150), 50);
    campoFax = creaCampo("campoFax", tr("Fax"), etichetta(240, 140), campo(270, 140, 150), 50);
    campoCell = creaCampo("campoCell", tr("Cellulare"), etichetta(430, 140), campo(480, 140, 150), 50);
    campoPiva = creaCampo("campoPiva", tr("Partita IVA"), etichetta(10, 170), campo(80, 170, 230), 11);
    campoCf = creaCampo("campoCf", tr("Codice fiscale"), etichetta(320, 170), campo(400, 170, 230), 16);
    creaEtichetta(tr("<b>Dati internet:</b>"), etichetta(6, 200));
    campoEmail = creaCampo("campoEmail", tr("Email"), etichetta(10, 230, 150), campo(80, 230, 550), 255);
    campoSitoweb = creaCampo("campoSitoweb", tr("Sito web"), etichetta(10, 260, 150), campo(80, 260, 550), 255);
    creaEtichetta(tr("<b>Note:</b>"), etichetta(6, 290));
    campoNote = new QTextEdit(this);
    campoNote->setObjectName(QStringLiteral("campoNote"));
    campoNote->setAcceptRichText(false);
    campoNote->setGeometry(10, 315, 620, 74);

    pulsante =
        creaPulsante("pulsante", QStringLiteral("pic/clienti_add.png"), tr("Inserisci"), QRect(543, 393, 106, 24));
    connect(pulsante, &QPushButton::clicked, this, &NVCliente::addCliente);
    connect(pulsanteProvincia, &QPushButton::clicked, this, &NVCliente::cercaProvincia);
    connect(pulsanteCAP, &QPushButton::clicked, this, &NVCliente::cercaCAP);
    setGeometry(0, 61, 680, 440);
    hide();
}

QList<QLineEdit*> NVCliente::campi() const
{
    return {campoNome, campoIndirizzo, campoCap,  campoCitta, campoProvincia, campoNazione, campoTel,
            campoFax,  campoCell,      campoPiva, campoCf,    campoEmail,     campoSitoweb};
}

QStringList NVCliente::valori() const
{
    return testi(campi()) << campoNote->toPlainText();
}

bool NVCliente::controllaDati()
{
    if (campoNome->text().isEmpty())
        return avvisa(tr("Devi inserire il nome del cliente"));
    const QString erroreCodici = NVControlli::erroreCodici(campoPiva->text(), campoCf->text(), tr("cliente"));
    if (!erroreCodici.isEmpty())
        return avvisa(erroreCodici);
    if (emailErrata())
        return avvisa(tr("Formato email errato"));
    if (NVControlli::lunghezzaSql(campoNote->toPlainText()) > 1000)
        return avvisa(tr("Campo note troppo lungo,\nmassimo 1000 caratteri."));
    return false;
}

void NVCliente::addCliente()
{
    if ((!isModo(0) && !isModo(1)) || controllaDati())
        return;
    if (isModo(0))
        inserisci();
    else if (aggiorna())
        tornaAllaLista();
}

bool NVCliente::inserisci()
{
    if (!sql->esegui(NVSqlRecord::inserisci(tabella, QStringLiteral("0"), valori() + NVSqlRecord::timbro())))
        return false;
    NVModale::mostra(msgInfo, tr("Nuovo cliente inserito"));
    pulisciCampi();
    return true;
}

bool NVCliente::aggiorna()
{
    static const QStringList colonne{QStringLiteral("nome"),    QStringLiteral("indirizzo"), QStringLiteral("cap"),
                                     QStringLiteral("citta"),   QStringLiteral("provincia"), QStringLiteral("nazione"),
                                     QStringLiteral("tel"),     QStringLiteral("fax"),       QStringLiteral("cell"),
                                     QStringLiteral("piva"),    QStringLiteral("cf"),        QStringLiteral("email"),
                                     QStringLiteral("sitoweb"), QStringLiteral("note")};
    if (!aggiornaRiga(NVSqlRecord::aggiorna(tabella, colonne, valori(), colonnaChiave, clienteID),
                      NVSqlRecord::leggi(tabella, colonnaChiave, clienteID), tr("Cliente inesistente!")))
        return false;
    NVModale::mostra(msgAvviso, tr("Cliente modificato e salvato!"));
    return true;
}

bool NVCliente::visCliente(const QString& chiave)
{
    NVRisultato r = sql->query(NVSqlRecord::leggi(tabella, colonnaChiave, chiave));
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    campoNome->setFocus();
    riempi(campi(), r, 1);
    campoNote->setPlainText(r.campo(14));
    return true;
}

void NVCliente::pulisciCampi()
{
    svuota(campi());
    campoNote->clear();
}

void NVCliente::tornaAllaLista()
{
    if (finestra)
        finestra->visClienti();
}
