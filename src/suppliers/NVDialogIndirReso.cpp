#include "NVDialogIndirReso.h"

#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVFornitore.h"
#include "NVModale.h"
#include "NVSqlRecord.h"
#include "NVsql.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

const QString tabella = QStringLiteral("indirizzi_reso");
const QString colonnaChiave = QStringLiteral("indir_resoID");

} // namespace

NVDialogIndirReso::NVDialogIndirReso(QWidget* parent) : QDialog(parent), NVModuloIndirizzo(this, parent)
{
    setObjectName(QStringLiteral("dialogIndirReso"));
    campoNome = creaCampo("campoNome", tr("Nome"), etichetta(10, 10), campo(80, 10, 460), 255);
    campoIndirizzo = creaCampo("campoIndirizzo", tr("Indirizzo"), etichetta(10, 40), campo(80, 40, 460), 255);
    creaRigaCitta(70, 80, 185, 222, 470, 42, 517);
    campoNazione = creaCampo("campoNazione", tr("Nazione"), etichetta(10, 100), campo(80, 100, 460), 255);
    campoNazione->setText(tr("Italia"));
    campoTel = creaCampo("campoTel", tr("Telefono"), etichetta(10, 130), campo(80, 130, 120), 50);
    campoFax = creaCampo("campoFax", tr("Fax"), etichetta(210, 130), campo(240, 130, 120), 50);
    campoCell = creaCampo("campoCell", tr("Cellulare"), etichetta(370, 130), campo(420, 130, 120), 50);
    campoEmail = creaCampo("campoEmail", tr("Email"), etichetta(10, 160), campo(80, 160, 460), 255);
    pulsante =
        creaPulsante("pulsante", QStringLiteral("pic/fornitori_add.png"), tr("Aggiungi"), QRect(8, 190, 106, 30));
    pulsanteAnnulla =
        creaPulsante("pulsanteAnnulla", QStringLiteral("pic/exit.png"), tr("Annulla"), QRect(118, 190, 106, 30));
    connect(pulsanteAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(pulsante, &QPushButton::clicked, this, &NVDialogIndirReso::addIndirReso);
    connect(pulsanteProvincia, &QPushButton::clicked, this, &NVDialogIndirReso::cercaProvincia);
    connect(pulsanteCAP, &QPushButton::clicked, this, &NVDialogIndirReso::cercaCAP);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);
    setGeometry(160, 160, 550, 230);
    setWindowTitle(tr("Aggiungi indirizzo per reso merce"));
}

QList<QLineEdit*> NVDialogIndirReso::campi() const
{
    return {campoNome,    campoIndirizzo, campoCap, campoCitta, campoProvincia,
            campoNazione, campoTel,       campoFax, campoCell,  campoEmail};
}

void NVDialogIndirReso::pulisciCampi()
{
    svuota(campi());
}

bool NVDialogIndirReso::visIndirReso(const QString& chiave)
{
    NVRisultato r = sql->query(NVSqlRecord::leggi(tabella, colonnaChiave, chiave));
    if (!r || r.numRighe() != 1 || !r.prossima())
        return false;
    campoNome->setFocus();
    riempi(campi(), r, 2);
    return true;
}

bool NVDialogIndirReso::controllaDati()
{
    if (campoIndirizzo->text().isEmpty())
        return avvisa(tr("Devi inserire l'indirizzo per il reso"));
    if (emailErrata())
        return avvisa(tr("Formato email errato"));
    return false;
}

void NVDialogIndirReso::addIndirReso()
{
    if ((!isModo(0) && !isModo(1)) || controllaDati())
        return;
    if (isModo(0) ? inserisci() : aggiorna())
        reject();
}

// The address is stored only while its supplier is: another workstation may
// have deleted the supplier, with its addresses, since the form opened it.
bool NVDialogIndirReso::inserisci()
{
    const QStringList valori = QStringList{fornitoreID} + testi(campi()) + NVSqlRecord::timbro();
    const QString fornitore = QStringLiteral("SELECT 1 FROM fornitori WHERE fornitoreID=") + sqlValore(fornitoreID);
    if (!sql->esegui(NVSqlRecord::inserisciSe(tabella, QStringLiteral("0"), valori, fornitore)))
        return false;
    if (sql->getRighe() == 0) {
        NVModale::mostra(msgInfo, tr("Fornitore inesistente!"));
        return false;
    }
    aggiornaElenco();
    NVModale::mostra(msgInfo, tr("Indirizzo per il reso inserito"));
    pulisciCampi();
    return true;
}

bool NVDialogIndirReso::aggiorna()
{
    static const QStringList colonne{QStringLiteral("nome"),  QStringLiteral("indirizzo"), QStringLiteral("cap"),
                                     QStringLiteral("citta"), QStringLiteral("provincia"), QStringLiteral("nazione"),
                                     QStringLiteral("tel"),   QStringLiteral("fax"),       QStringLiteral("cell"),
                                     QStringLiteral("email")};
    if (!aggiornaRiga(NVSqlRecord::aggiorna(tabella, colonne, testi(campi()), colonnaChiave, indirResoID),
                      NVSqlRecord::leggi(tabella, colonnaChiave, indirResoID),
                      tr("Indirizzo per il reso inesistente!")))
        return false;
    aggiornaElenco();
    NVModale::mostra(msgAvviso, tr("Indirizzo per il reso modificato e salvato!"));
    return true;
}

void NVDialogIndirReso::aggiornaElenco()
{
    if (finestra)
        finestra->getNVFornitoreP()->visIndirizziReso();
}
