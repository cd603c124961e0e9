/*
 * Lays out the customer form and supplies the parts of loading and saving that are particular to
 * customers, on top of the address fields and the save shared through NVModuloIndirizzo. A click
 * on the main button reaches addCliente(), which runs salva(); the inserisci() and aggiorna()
 * overrides pair colonne() with valori() by position. The mode and clienteID together say which
 * row the form stands for, so showing a saved customer sets both.
 */
#include "NVCliente.h"

#include "NVControlli.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVRisultato.h"

#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

NVCliente::NVCliente(QWidget* parent)
    : QWidget(parent), NVModuloIndirizzo(this, parent, QStringLiteral("clienti"), QStringLiteral("clienteID"))
{
    creaGruppo(tr("Inserisci nuovo cliente "));
    campoNome = creaCampo("campoNome", tr("Nome"), etichetta(10, 20), campo(80, 20, 550), 255);
    creaRigheIndirizzo({50, 80, 550, 310, 560, 42, 606, 150});
    campoPiva = creaCampo("campoPiva", tr("Partita IVA"), etichetta(10, 170), campo(80, 170, 230), 11);
    campoCf = creaCampo("campoCf", tr("Codice fiscale"), etichetta(320, 170), campo(400, 170, 230), 16);
    creaEtichetta(tr("<b>Dati internet:</b>"), etichetta(6, 200));
    campoEmail = creaCampo("campoEmail", tr("Email"), etichetta(10, 230, 150), campo(80, 230, 550), 255);
    campoSitoweb = creaCampo("campoSitoweb", tr("Sito web"), etichetta(10, 260, 150), campo(80, 260, 550), 255);
    creaEtichetta(tr("<b>Note:</b>"), etichetta(6, 290));
    campoNote = new QTextEdit(this);
    campoNote->setObjectName(QStringLiteral("campoNote"));
    // valori() saves plain text only, so formatting accepted here would be lost on saving.
    campoNote->setAcceptRichText(false);
    campoNote->setGeometry(10, 315, 620, 74);

    pulsante =
        creaPulsante("pulsante", QStringLiteral("pic/clienti_add.png"), tr("Inserisci"), QRect(543, 393, 106, 24));
    connect(pulsante, &QPushButton::clicked, this, &NVCliente::addCliente);
    connect(pulsanteProvincia, &QPushButton::clicked, this, &NVCliente::cercaProvincia);
    connect(pulsanteCAP, &QPushButton::clicked, this, &NVCliente::cercaCAP);
    setGeometry(0, 61, 680, 440);
    // A child hidden explicitly stays hidden when its parent is shown, so the form waits for its
    // own show().
    hide();
}

// The order is a contract: valori() and visCliente() use this list by position, so moving a field
// here means moving its column too.
QList<QLineEdit*> NVCliente::campi() const
{
    return {campoNome, campoIndirizzo, campoCap,  campoCitta, campoProvincia, campoNazione, campoTel,
            campoFax,  campoCell,      campoPiva, campoCf,    campoEmail,     campoSitoweb};
}

QStringList NVCliente::valori() const
{
    return testi(campi()) << campoNote->toPlainText();
}

// False means that no check objected. The checks stop at the first problem, so the user gets one
// warning at a time.
bool NVCliente::controllaDati()
{
    if (campoNome->text().isEmpty())
        return avvisa(tr("Devi inserire il nome del cliente"));
    const QString erroreCodici = NVControlli::erroreCodici(campoPiva->text(), campoCf->text(), tr("cliente"));
    if (!erroreCodici.isEmpty())
        return avvisa(erroreCodici);
    if (emailErrata())
        return avvisa(tr("Formato email errato"));
    // A QTextEdit has no maximum length of its own, so the limit is enforced here: a measured
    // length of 1000 passes, 1001 does not.
    if (NVControlli::lunghezzaSql(campoNote->toPlainText()) > 1000)
        return avvisa(tr("Campo note troppo lungo,\nmassimo 1000 caratteri."));
    return false;
}

void NVCliente::addCliente()
{
    // The mode is read after the save, so a change of mode made by salva() counts.
    if (salva() && isModo(1))
        tornaAllaLista();
}

const QStringList& NVCliente::colonne()
{
    // valori() gives 13 line edits and then the notes, 14 values. The five names here match the
    // last five, so colonneIndirizzo() has to supply the first nine, up to campoCell.
    static const QStringList nomi =
        colonneIndirizzo() + QStringList{QStringLiteral("piva"), QStringLiteral("cf"), QStringLiteral("email"),
                                         QStringLiteral("sitoweb"), QStringLiteral("note")};
    return nomi;
}

bool NVCliente::inserisci()
{
    return inserisciRiga(colonne(), valori(), tr("Nuovo cliente inserito")) == Inserimento::salvato;
}

bool NVCliente::aggiorna()
{
    if (!aggiornaRiga(colonne(), valori(), clienteID, tr("Cliente inesistente!")))
        return false;
    NVModale::mostra(msgAvviso, tr("Cliente modificato e salvato!") + notaRipresa);
    return true;
}

bool NVCliente::visCliente(const QString& chiave)
{
    NVRisultato r;
    if (!visRiga(chiave, campi(), 1, &r))
        return false;
    // The 13 line edits start at column 1 and take columns 1 to 13, which puts the notes at 14.
    // Another field in campi() would shift this index.
    campoNote->setPlainText(r.campo(14));
    return true;
}

void NVCliente::preparaInserimento()
{
    pulsante->setText(tr("Inserisci"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/clienti_add.png")));
    gruppo->setTitle(tr("Inserisci nuovo cliente "));
}

void NVCliente::preparaModifica()
{
    pulsante->setText(tr("Salva modifiche"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    gruppo->setTitle(tr("Visualizza cliente "));
}

void NVCliente::mostraSalvato(const QString& chiave)
{
    setModo(1);
    // visCliente() does not set the key, and aggiorna() writes to the row named by clienteID.
    setClienteID(chiave);
    preparaModifica();
    visCliente(chiave);
}

void NVCliente::mostraNuovo()
{
    setModo(0);
    preparaInserimento();
}

void NVCliente::pulisciCampi()
{
    NVModuloIndirizzo::pulisciCampi();
    campoNote->clear();
}

void NVCliente::tornaAllaLista()
{
    if (finestra)
        finestra->visClienti();
}
