#include "NVDialogIndirReso.h"

#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVFornitore.h"
#include "NVModale.h"
#include "NVSqlRecord.h"
#include "NVsql.h"

#include <QIcon>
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
    // An address whose save had lost its answer, found saved when the
    // dialog starts another one or saves: the supplier's list shows it.
    connect(sql, &NVsql::scritturaTrovata, this, &NVDialogIndirReso::aggiornaElenco);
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

void NVDialogIndirReso::preparaInserimento()
{
    setModo(0);
    setWindowTitle(tr("Aggiungi indirizzo per reso merce"));
    pulsante->setText(tr("Aggiungi"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/fornitori_add.png")));
}

void NVDialogIndirReso::preparaModifica(const QString& chiave)
{
    setModo(1);
    setIndirResoID(chiave);
    setWindowTitle(tr("Visualizza indirizzo per reso merce"));
    pulsante->setText(tr("Salva modifiche"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
}

// An address found saved by a save whose answer was lost, then changed
// since (from any workstation, this one too) or its corrections refused:
// the form shows it as stored, as an edit of it, and so does the supplier's
// list.
void NVDialogIndirReso::mostraSalvato(const QString& chiave)
{
    preparaModifica(chiave);
    visIndirReso(chiave);
    aggiornaElenco();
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

QStringList NVDialogIndirReso::colonne()
{
    return colonneIndirizzo() + QStringList{QStringLiteral("email")};
}

// The address is stored only while its supplier is: another workstation may
// have deleted the supplier, with its addresses, since the form opened it.
// An INSERT that found no supplier inserted nothing and recorded nothing.
bool NVDialogIndirReso::inserisci()
{
    static const QStringList colonneNuova = QStringList{QStringLiteral("fornitoreID")} + colonne();
    const QStringList valori = QStringList{fornitoreID} + testi(campi());
    const QString fornitore = QStringLiteral("SELECT 1 FROM fornitori WHERE fornitoreID=") + sqlValore(fornitoreID);
    const NuovaRiga nuova{
        NVSqlRecord::inserisciSe(tabella, QStringLiteral("0"), valori + NVSqlRecord::timbro(), fornitore), QString()};
    switch (inserisciRiga(colonneNuova, valori, tr("Indirizzo per il reso inserito"), nuova)) {
    case Inserimento::salvato:
        aggiornaElenco();
        return true;
    case Inserimento::nessunaRiga:
        NVModale::mostra(msgInfo, tr("Fornitore inesistente!"));
        return false;
    case Inserimento::nonSalvato:
        break;
    }
    return false;
}

bool NVDialogIndirReso::aggiorna()
{
    if (!aggiornaRiga(colonne(), testi(campi()), indirResoID, tr("Indirizzo per il reso inesistente!")))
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
