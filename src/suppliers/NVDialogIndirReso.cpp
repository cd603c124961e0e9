#include "NVDialogIndirReso.h"

#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVFornitore.h"
#include "NVModale.h"
#include "NVSqlRecord.h"
#include "NVsql.h"

#include <QLineEdit>
#include <QPushButton>

NVDialogIndirReso::NVDialogIndirReso(QWidget* parent)
    : QDialog(parent), NVModuloIndirizzo(this, parent, QStringLiteral("indirizzi_reso"), QStringLiteral("indir_resoID"))
{
    setObjectName(QStringLiteral("dialogIndirReso"));
    campoNome = creaCampo("campoNome", tr("Nome"), etichetta(10, 10), campo(80, 10, 460), 255);
    creaRigheIndirizzo({40, 80, 460, 222, 470, 42, 517, 120});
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
    resize(550, 230);
    setWindowTitle(tr("Aggiungi indirizzo per reso merce"));
}

QList<QLineEdit*> NVDialogIndirReso::campi() const
{
    return {campoNome,    campoIndirizzo, campoCap, campoCitta, campoProvincia,
            campoNazione, campoTel,       campoFax, campoCell,  campoEmail};
}

bool NVDialogIndirReso::visIndirReso(const QString& chiave)
{
    return visRiga(chiave, campi(), 2);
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
    if (salva())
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
    static const QStringList colonne = colonneIndirizzo() + QStringList{QStringLiteral("email")};
    if (!aggiornaRiga(colonne, testi(campi()), indirResoID, tr("Indirizzo per il reso inesistente!")))
        return false;
    aggiornaElenco();
    NVModale::mostra(msgAvviso, tr("Indirizzo per il reso modificato e salvato!") + notaRipresa);
    return true;
}

void NVDialogIndirReso::aggiornaElenco()
{
    if (finestra)
        finestra->getNVFornitoreP()->visIndirizziReso();
}
