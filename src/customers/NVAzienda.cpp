#include "NVAzienda.h"

#include "NVBarra.h"
#include "NVControlli.h"
#include "NVFinestra.h"
#include "NVMainMenu.h"
#include "NVModale.h"
#include "NVSqlRecord.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The company is always the row with this key.
const QString chiaveAzienda = QStringLiteral("1");

} // namespace

NVAzienda::NVAzienda(QWidget* parent)
    : QWidget(parent), NVModuloIndirizzo(this, parent, QStringLiteral("aziende"), QStringLiteral("aziendaID"))
{
    creaGruppo(tr("Inserisci i dati della tua azienda "));
    campoNome = creaCampo("campoNome", tr("Nome azienda"), etichetta(10, 20), campo(85, 20, 550), 255);
    creaRigheIndirizzo({50, 85, 550, 310, 565, 40, 611, 150});
    campoPiva = creaCampo("campoPiva", tr("Partita IVA"), etichetta(10, 170), campo(85, 170, 550), 11);
    creaEtichetta(tr("<b>Dati internet:</b>"), etichetta(6, 200));
    campoEmail = creaCampo("campoEmail", tr("Email"), etichetta(10, 230, 150), campo(85, 230, 550), 255);
    campoSitoweb = creaCampo("campoSitoweb", tr("Sito web"), etichetta(10, 260, 150), campo(85, 260, 550), 255);

    pulsante = creaPulsante("pulsante", QStringLiteral("pic/floppy.png"), tr("Salva"), QRect(543, 393, 106, 24));
    pulsanteIntestazioni = creaPulsante("pulsanteIntestazioni", QStringLiteral("pic/intestazione.png"),
                                        tr("Stampa intest."), QRect(543, 363, 106, 24));
    connect(pulsante, &QPushButton::clicked, this, &NVAzienda::addAzienda);
    connect(pulsanteProvincia, &QPushButton::clicked, this, &NVAzienda::cercaProvincia);
    connect(pulsanteCAP, &QPushButton::clicked, this, &NVAzienda::cercaCAP);
    setGeometry(0, 61, 680, 440);
    hide();
}

QList<QLineEdit*> NVAzienda::campi() const
{
    return {campoNome, campoIndirizzo, campoCap,  campoCitta, campoProvincia, campoNazione,
            campoTel,  campoFax,       campoCell, campoPiva,  campoEmail,     campoSitoweb};
}

// Column order of `aziende` after the key; the company has no codice fiscale.
QStringList NVAzienda::valori() const
{
    QStringList v = testi(campi());
    v.insert(10, QString());
    return v;
}

bool NVAzienda::controllaDati()
{
    if (campoNome->text().isEmpty())
        return avvisa(tr("Devi inserire il nome dell'azienda"));
    const QString erroreCodici = NVControlli::errorePivaAzienda(campoPiva->text());
    if (!erroreCodici.isEmpty())
        return avvisa(erroreCodici);
    if (emailErrata())
        return avvisa(tr("Formato email errato"));
    return false;
}

void NVAzienda::addAzienda()
{
    if (salva()) {
        hide();
        mostraMenu(isModo(0));
    }
}

const QStringList& NVAzienda::colonne()
{
    static const QStringList nomi =
        colonneIndirizzo() +
        QStringList{QStringLiteral("piva"), QStringLiteral("cf"), QStringLiteral("email"), QStringLiteral("sitoweb")};
    return nomi;
}

// The program reads the company by key 1, so the row is written with that
// key. When another workstation saved it first, its row stays and counts:
// this INSERT inserted nothing and recorded nothing.
bool NVAzienda::inserisci()
{
    const NuovaRiga nuova{NVSqlRecord::inserisciSeAssente(tabella, chiaveAzienda, valori() + NVSqlRecord::timbro()),
                          chiaveAzienda, true};
    switch (inserisciRiga(colonne(), valori(), tr("I dati della tua azienda\nsono stati inseriti correttamente!"),
                          nuova, tr("\nAdesso è possibile usare il programma."))) {
    case Inserimento::salvato:
        return true;
    case Inserimento::nessunaRiga:
        NVModale::mostra(msgInfo, tr("I dati della tua azienda sono già stati inseriti da un'altra postazione.\n"
                                     "Adesso è possibile usare il programma."));
        pulisciCampi();
        return true;
    case Inserimento::nonSalvato:
        break;
    }
    return false;
}

// A first save found done after its answer was lost, then changed since
// (from any workstation, this one too) or its corrections refused: the
// company is there, so the program is unlocked and the form shows the
// company as stored, as its menu entry does.
void NVAzienda::mostraSalvato(const QString& chiave)
{
    if (!isModo(0) || !finestra) {
        visAzienda(chiave);
        return;
    }
    finestra->bloccaMenu(false);
    finestra->visAzienda();
}

void NVAzienda::preparaInserimento()
{
    pulsanteIntestazioni->hide();
    setModo(0);
    pulsante->setText(tr("Inserisci"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/aziende_add.png")));
    gruppo->setTitle(tr("Inserisci i dati della tua azienda "));
}

bool NVAzienda::aggiorna()
{
    if (!aggiornaRiga(colonne(), valori(), aziendaID, tr("Azienda inesistente!")))
        return false;
    NVModale::mostra(msgAvviso, tr("Dati tua azienda modificati e salvati!") + notaRipresa);
    return true;
}

bool NVAzienda::visAzienda(const QString& chiave)
{
    // The columns skip the empty codice fiscale between piva and email.
    NVRisultato r;
    if (!visRiga(chiave, campi().mid(0, 10), 1, &r))
        return false;
    riempi(campi().mid(10), r, 12);
    return true;
}

void NVAzienda::mostraMenu(bool dopoInserimento)
{
    if (!finestra)
        return;
    if (dopoInserimento)
        finestra->bloccaMenu(false);
    finestra->mainMenu->show();
    if (!dopoInserimento)
        finestra->barra->mostraSezione(QString());
}
