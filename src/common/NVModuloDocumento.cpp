#include "NVModuloDocumento.h"

#include "NVDialogNumero.h"
#include "NVDialogPezzi.h"
#include "NVElenco.h"
#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVOrdinamentoSospeso.h"
#include "NVSqlRecord.h"
#include "NVTabella.h"
#include "NVTempo.h"
#include "NVTransazione.h"
#include "NVsql.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHideEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <utility>

NVModuloDocumento::NVModuloDocumento(QWidget* parent, const Documento& documento)
    : QWidget(parent), finestra(qobject_cast<NVFinestra*>(parent)), documento(documento),
      scrittura(documento.tabella, documento.chiave, NVEsito::Registro::blocchi)
{
    sql = new NVsql(this);
    dialogNumero = new NVDialogNumero(this);
    dialogNumero->setObjectName(QStringLiteral("dialogNumero"));
    msgInfo = NVModale::creaInfo(this);
    msgAvviso = NVModale::creaAvviso(this);
    msgScegli = NVModale::creaScegli(this);
    msgErrore = NVModale::creaErrore(this);
    gruppo = new QGroupBox(documento.titoloNuovo, this);
    gruppo->setObjectName(QStringLiteral("gruppo"));
    gruppo->setGeometry(2, 0, 798, 489);
    setGeometry(0, 61, 800, 489);
    hide();
}

// --- building ----------------------------------------------------------------

QLineEdit* NVModuloDocumento::creaCampo(QWidget* parent, const char* nome, const QRect& geometria, int massimo)
{
    auto* campo = new QLineEdit(parent);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(geometria);
    if (massimo > 0)
        campo->setMaxLength(massimo);
    return campo;
}

QLabel* NVModuloDocumento::etichetta(QWidget* parent, const QString& testo, const QRect& geometria, const char* nome)
{
    auto* l = new QLabel(testo, parent);
    l->setGeometry(geometria);
    if (nome)
        l->setObjectName(QLatin1String(nome));
    return l;
}

QTableWidgetItem* NVModuloDocumento::creaItem(const QString& testo, Qt::Alignment allineamento)
{
    auto* item = new QTableWidgetItem(testo);
    item->setTextAlignment(allineamento | Qt::AlignVCenter);
    return item;
}

// The save buttons, "Aggiungi articoli", "Escludi articolo" and today's date.
void NVModuloDocumento::creaPulsanti(const QRect& geometriaOggi)
{
    auto crea = [this](const char* nome, const QString& icona, const QString& testo) {
        auto* p = new QPushButton(QIcon(icona), testo, this);
        p->setObjectName(QLatin1String(nome));
        return p;
    };
    pulsante = crea("pulsante", documento.icona, documento.inserisci);
    pulsanteInserisciStampa = crea("pulsanteInserisciStampa", documento.icona, documento.inserisciStampa);
    pulsanteEscludi = crea("pulsanteEscludi", QStringLiteral("pic/cls.png"), tr(" Escludi articolo"));
    pulsanteEscludi->setIconSize(QSize(32, 32));
    pulsanteAggiungi = crea("pulsanteAggiungi", documento.icona, tr(" Aggiungi articoli"));
    pulsanteAggiungi->setIconSize(QSize(32, 32));
    pulsanteOggi = crea("pulsanteOggi", QStringLiteral("pic/calendar.png"), QString());
    pulsanteOggi->setGeometry(geometriaOggi);
    connect(pulsanteAggiungi, &QPushButton::clicked, this, &NVModuloDocumento::addRighe);
    connect(pulsanteEscludi, &QPushButton::clicked, this, &NVModuloDocumento::clearRiga);
    connect(pulsante, &QPushButton::clicked, this, [this] { salva(); });
    connect(pulsanteOggi, &QPushButton::clicked, this, &NVModuloDocumento::settaOggi);
}

// The customer's or supplier's label and choice, changing which empties the rows.
void NVModuloDocumento::creaSoggetto(const char* nome, const QString& testo, int xCombo)
{
    etichetta(this, testo, QRect(10, 20, 120, 24));
    comboSoggetto = new QComboBox(this);
    comboSoggetto->setObjectName(QLatin1String(nome));
    comboSoggetto->setGeometry(xCombo, 20, 430, 24);
    connect(comboSoggetto, &QComboBox::currentIndexChanged, this, &NVModuloDocumento::updFornitore);
}

void NVModuloDocumento::creaData(const QRect& geometria)
{
    editData = new NVCampoData(NVTempo::oggi(), gruppo);
    editData->setObjectName(QStringLiteral("editData"));
    editData->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    editData->setGeometry(geometria);
    connect(editData, &QDateEdit::dateChanged, this, &NVModuloDocumento::cambiaAnno);
}

void NVModuloDocumento::creaTabellaRighe(const QStringList& titoli, const QList<int>& larghezze)
{
    numColonne = static_cast<int>(titoli.size());
    tabellaRighe = new QTableWidget(0, numColonne, this);
    tabellaRighe->setObjectName(QStringLiteral("tabellaRighe"));
    tabellaRighe->setGeometry(10, 120, 784, 200);
    tabellaRighe->setHorizontalHeaderLabels(titoli);
    for (int c = 0; c < numColonne; ++c)
        tabellaRighe->setColumnWidth(c, larghezze.at(c));
    tabellaRighe->setAlternatingRowColors(true);
    tabellaRighe->setSelectionMode(QAbstractItemView::SingleSelection);
    tabellaRighe->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabellaRighe->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tabellaRighe->setSortingEnabled(true);
    NVTabella::adatta(tabellaRighe, {{0, {QStringLiteral("9999999999")}}});
}

void NVModuloDocumento::ridimensiona(int w, int h)
{
    setGeometry(0, 61, w, h - 111);
    gruppo->setGeometry(2, 0, w - 2, h - 111);
    tabellaRighe->setGeometry(10, 120, w - 16, h - 354);
    pulsanteAggiungi->setGeometry(w - 261, h - 206, 128, 39);
    pulsanteEscludi->setGeometry(w - 131, h - 206, 128, 39);
    pulsanteInserisciStampa->setGeometry(w - 261, h - 164, 258, 24);
    pulsante->setGeometry(w - 261, h - 138, 258, 24);
}

// --- modes -------------------------------------------------------------------

void NVModuloDocumento::preparaInserimento()
{
    mostraInserimento();
    // A new document: a save of the one shown before that is still pending
    // is settled on its own.
    scrittura.nuovoRecord();
    sql->regola(scrittura);
    proponiNumero(true);
}

void NVModuloDocumento::mostraInserimento()
{
    pulsante->setText(documento.inserisci);
    pulsante->setIcon(QIcon(documento.icona));
    pulsanteInserisciStampa->setText(documento.inserisciStampa);
    pulsanteInserisciStampa->setIcon(QIcon(documento.icona));
    gruppo->setTitle(documento.titoloNuovo);
    comboSoggetto->setEnabled(true);
    apriIntervalloDate();
    annoDocumento = QDate(editData->date().year(), 1, 1);
}

void NVModuloDocumento::preparaModifica()
{
    pulsante->setText(tr("Salva modifiche"));
    pulsante->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    pulsanteInserisciStampa->setText(tr("Salva modifiche e stampa"));
    pulsanteInserisciStampa->setIcon(QIcon(QStringLiteral("pic/floppy.png")));
    gruppo->setTitle(documento.titoloVisualizza);
    comboSoggetto->setEnabled(false);
    const int anno = editData->date().year();
    annoDocumento = QDate(anno, 1, 1);
    editData->setDateRange(QDate(anno, 1, 1), QDate(anno, 12, 31));
}

void NVModuloDocumento::apriIntervalloDate()
{
    editData->setDateRange(QDate(1752, 9, 29), QDate(7999, 12, 31));
}

void NVModuloDocumento::impostaData(const QDate& data)
{
    {
        const QSignalBlocker blocco(editData);
        apriIntervalloDate();
        editData->setDate(data);
    }
    annoDocumento = QDate(editData->date().year(), 1, 1);
}

// --- numbering -------------------------------------------------------------------

QString NVModuloDocumento::prossimoNumero(const QString& anno)
{
    NVRisultato r = sql->query(NVNumerazione::istruzioneProssimo(documento.tabella, anno));
    return NVNumerazione::prossimo(static_cast<bool>(r), r ? r.primoCampo() : QString());
}

// The number of the date's year on the form. A year without documents shows
// its confirmed first number; `chiedi` asks it when there is none, else the
// field stays empty and the save asks.
void NVModuloDocumento::proponiNumero(bool chiedi)
{
    const QString anno = editData->date().toString(QStringLiteral("yyyy"));
    const QString n = prossimoNumero(anno);
    if (n != QLatin1String("1"))
        editNumero->setText(n);
    else if (annoPrimo == anno && primoNumero)
        editNumero->setText(QString::number(*primoNumero));
    else if (!chiedi || !numeroPrimoConfermato(anno))
        editNumero->clear();
}

bool NVModuloDocumento::numeroPrimoConfermato(const QString& anno)
{
    const std::optional<qint64> n = dialogNumero->chiedi(anno);
    if (!n)
        return false;
    annoPrimo = anno;
    primoNumero = n;
    editNumero->setText(QString::number(*n));
    return true;
}

void NVModuloDocumento::cambiaAnno(const QDate& data)
{
    const int vecchio = annoDocumento.isNull() ? -1 : annoDocumento.year();
    annoDocumento = QDate(data.year(), 1, 1);
    if (data.year() == vecchio)
        return;
    const QString anno = data.toString(QStringLiteral("yyyy"));
    const QString n = prossimoNumero(anno);
    if (n != QLatin1String("1"))
        editNumero->setText(n);
    else if (annoPrimo == anno && primoNumero)
        editNumero->setText(QString::number(*primoNumero));
    else
        numeroPrimoConfermato(anno); // Escape keeps the number shown
}

void NVModuloDocumento::settaOggi()
{
    editData->setDate(NVTempo::oggi());
}

// --- customer or supplier ------------------------------------------------------------

NVRisultato NVModuloDocumento::leggiDocumento(const QString& id)
{
    NVRisultato r = sql->query(NVEsito::selezioneConVersione(documento.tabella, documento.chiave, id));
    if (r && r.numRighe() == 1 && r.prossima()) {
        scrittura.nuovoRecord(id, r.campo(r.numColonne() - 1));
        return r;
    }
    return NVRisultato();
}

bool NVModuloDocumento::caricaSoggetti(const QString& istruzione, const QString& id)
{
    NVRisultato r = sql->query(istruzione);
    int scelto = 0;
    {
        const QSignalBlocker blocco(comboSoggetto);
        comboSoggetto->clear();
        while (r && r.prossima()) {
            if (r.campo(0) == id)
                scelto = comboSoggetto->count();
            comboSoggetto->addItem(r.campo(1), r.campo(0));
        }
        comboSoggetto->setCurrentIndex(comboSoggetto->count() ? scelto : -1);
    }
    updFornitore(comboSoggetto->currentIndex());
    return comboSoggetto->count() > 0;
}

QString NVModuloDocumento::getSoggettoID() const
{
    return comboSoggetto->currentData().toString();
}

void NVModuloDocumento::updFornitore(int indice)
{
    Q_UNUSED(indice)
    svuotaRighe();
}

// --- rows ---------------------------------------------------------------------------

// The pieces of rows dropped unsaved go back to the stock. The form was
// opened on pieces in line with the saved documents (NVFinestra realigns
// them under the section lock), so with no row and no removed piece there is
// nothing to give back: the removed rows are only forgotten, no statement
// is sent.
void NVModuloDocumento::svuotaRighe()
{
    regolaPrenotazioni(true);
    allineaArticoli(tabellaRighe->rowCount() > 0 || !pezziRimossi.isEmpty() ? 0 : 1);
    tabellaRighe->setRowCount(0);
    pezziSalvati.clear();
}

void NVModuloDocumento::aggiungiRiga(const QList<QTableWidgetItem*>& celle)
{
    const NVOrdinamentoSospeso fermo(tabellaRighe);
    const int riga = tabellaRighe->rowCount();
    tabellaRighe->insertRow(riga);
    tabellaRighe->setRowHeight(riga, 18);
    for (int c = 0; c < celle.size(); ++c)
        tabellaRighe->setItem(riga, c, celle.at(c));
}

QString NVModuloDocumento::getCella(int riga, int colonna, const QString& predefinito) const
{
    const QTableWidgetItem* item = tabellaRighe->item(riga, colonna);
    return item ? item->text() : predefinito;
}

// Pressing the button again is the way to learn the outcome of a lost
// answer: a piece given back already is found so, and its row goes.
bool NVModuloDocumento::lasciaPezzo(const QString& istruzione)
{
    sql->rawEsegui(istruzione.toUtf8().toStdString(), false);
    return sql->riportaErrore(
        tr("Il server del database ha ricevuto l'esclusione dell'articolo ma non ha risposto: non si sa ancora se "
           "l'articolo è stato rimesso a disposizione.\nLa riga resta nel documento: quando il server risponde di "
           "nuovo, premi ancora Escludi articolo."));
}

bool NVModuloDocumento::allineaArticoli(int modo)
{
    bool riuscito = true;
    if (modo == 0) {
        const QStringList istruzioni = documento.riallinea();
        for (qsizetype i = 0; i < istruzioni.size() && riuscito; ++i)
            riuscito = sql->esegui(istruzioni.at(i));
    }
    if (modo == 0 || modo == 1)
        pezziRimossi.clear();
    return riuscito;
}

void NVModuloDocumento::hideCampi(int mostra)
{
    for (int c = colonnaOpzioni; c < colonnaOpzioni + 4 && c < numColonne; ++c)
        tabellaRighe->setColumnHidden(c, mostra == 0);
}

// A piece whose reservation by the picker was left without an answer is
// settled before the rows are saved or dropped, and when the form is left:
// a form left or cleared gives it back, as it gives back its rows.
void NVModuloDocumento::regolaPrenotazioni(bool chiusura)
{
    if (auto* selettore = findChild<NVDialogPezzi*>(QString(), Qt::FindDirectChildrenOnly))
        selettore->regolaPrenotazioni(chiusura);
}

QStringList NVModuloDocumento::lasciaPrenotazioni()
{
    auto* selettore = findChild<NVDialogPezzi*>(QString(), Qt::FindDirectChildrenOnly);
    return selettore ? selettore->regolaPrenotazioni(true) : QStringList();
}

void NVModuloDocumento::hideEvent(QHideEvent* evento)
{
    if (!evento->spontaneous())
        regolaPrenotazioni(true);
    QWidget::hideEvent(evento);
}

// --- saving -------------------------------------------------------------------------------

bool NVModuloDocumento::salva()
{
    regolaPrenotazioni(false);
    if (isModo(0))
        return inserisci();
    if (isModo(1))
        return modifica();
    return false;
}

NVsql* NVModuloDocumento::connessione() const
{
    return finestra ? finestra->sqlLock : sql;
}

void NVModuloDocumento::mostraErrore(const QString& testo)
{
    NVModale::mostra(msgErrore, documento.nonSalvato + testo);
}

// A piece picked on this form, placed on the document `chiave` with the
// moment of this save; pieces already on it keep theirs. One that is no
// longer available is noted, and the rows go on, so that the save names
// every such piece at once.
void NVModuloDocumento::scriviRiga(NVTransazione& t, int riga, const QString& chiave, const QStringList& timbro)
{
    const QString c0 = getCella(riga, colonnaChiave, QString());
    if (!pezziSalvati.contains(c0) && !t.eseguiSeUna(documento.colloca(c0, chiave, timbro)) && t.ok())
        pezziRifiutati << c0;
}

void NVModuloDocumento::scriviRighe(NVTransazione& t, const QString& chiave, const QStringList& timbro)
{
    pezziRifiutati.clear();
    for (int r = 0; r < tabellaRighe->rowCount() && t.ok(); ++r)
        scriviRiga(t, r, chiave, timbro);
    if (!pezziRifiutati.isEmpty())
        t.fallisci(nonDisponibili());
}

QString NVModuloDocumento::nonDisponibili() const
{
    return (pezziRifiutati.size() == 1 ? documento.pezzoNonDisponibile : documento.pezziNonDisponibili)
        .arg(NVElenco::unisci(pezziRifiutati));
}

// Only over the version loaded, and over a save found done only while the
// header still holds what it sent (NVRigaModulo): a document that anyone
// changed meanwhile is left as it was changed.
void NVModuloDocumento::aggiornaTestata(NVTransazione& t)
{
    t.eseguiUna(NVRigaModulo::istruzione(testata(), *esitoInviato), NVEsito::messaggioModificatoAltrove());
}

NVRigaModulo::Riga NVModuloDocumento::testata() const
{
    return {documento.tabella, documento.chiave, documento.colonneTestata, datiTestata(), QString(), QString()};
}

// The rows removed on the form go back now.
void NVModuloDocumento::togliPezziRimossi(NVTransazione& t)
{
    for (const QString& p : std::as_const(pezziRimossi))
        t.eseguiUna(documento.libera(p), documento.pezzoTolto.arg(p));
    if (!pezziRimossi.isEmpty())
        t.esegui(documento.esci());
}

// The number shown, or the first one of its year confirmed now.
bool NVModuloDocumento::numeroPronto(const QString& anno)
{
    const QString proposto = prossimoNumero(anno);
    if (proposto == QLatin1String("0"))
        return false;
    return proposto != QLatin1String("1") || (annoPrimo == anno && primoNumero) || numeroPrimoConfermato(anno);
}

NVNumerazione::Esito NVModuloDocumento::numeroDaSalvare(NVTransazione& t, const QString& anno,
                                                        const std::optional<qint64>& primo)
{
    NVRisultato r = t.query(NVNumerazione::istruzioneProssimo(documento.tabella, anno));
    const NVNumerazione::Esito numero = NVNumerazione::daSalvare(
        NVNumerazione::prossimo(static_cast<bool>(r), r ? r.primoCampo() : QString()), editNumero->text(), primo);
    if (numero.numero == 0)
        t.fallisci(documento.numeroNonDisponibile);
    return numero;
}

// A typed date that names no day of the document's range is refused before
// anything else, so the document never takes another date unseen.
bool NVModuloDocumento::dataSbagliata()
{
    const QString errore = editData->erroreData();
    if (errore.isEmpty())
        return false;
    NVModale::mostra(msgAvviso, errore);
    editData->setFocus();
    return true;
}

bool NVModuloDocumento::sezioneTenuta() const
{
    return !finestra || finestra->confermaSezione();
}

NVScrittura::Descrizione NVModuloDocumento::descrizione() const
{
    return {documento.descritto.arg(editNumero->text(), editData->date().toString(QStringLiteral("dd/MM/yyyy"))),
            documento.femminile};
}

// Nothing is sent while the outcome of the document's earlier save, left
// without an answer, is unknown: not even the section is asked for. A new
// document typed again as such a save of another sent it is that document
// (NVScrittura::riconosci).
bool NVModuloDocumento::inAttesa()
{
    if (!scrittura.inAttesa(sql->getImpostazioni(), contenuto()))
        return false;
    NVModale::mostra(msgAvviso, NVEsito::messaggioNonInviato());
    return true;
}

bool NVModuloDocumento::inserisci()
{
    if (dataSbagliata() || controllaDati() || inAttesa() || !sezioneTenuta() ||
        NVModale::mostra(msgScegli, documento.confermaInserimento) != QMessageBox::Yes)
        return false;
    sql->regola(scrittura, contenuto());
    const QString anno = editData->date().toString(QStringLiteral("yyyy"));
    if (!numeroPronto(anno))
        return false;
    const std::optional<qint64> primo = annoPrimo == anno ? primoNumero : std::nullopt;
    const QStringList timbro = NVSqlRecord::timbro();
    NVNumerazione::Esito numero{};
    QString errore;
    const NVScrittura::Verdetto v = scrittura.scrivi(
        sql->getImpostazioni(), descrizione(),
        [&](const NVEsito& esito) {
            if (!esito.isNuova())
                return inviaModifica(esito, timbro, errore);
            NVTransazione t(connessione(), documento.blocco);
            numero = numeroDaSalvare(t, anno, primo);
            riprendiPezzi(t, scrittura.cancellata());
            QStringList testata = testataNuova();
            testata << QStringLiteral("00:00:00") << QStringLiteral("0") << QString::number(numero.numero) << anno;
            t.esegui(NVSqlRecord::inserisci(documento.tabella, QStringLiteral("0"), testata + timbro), true);
            const QString chiave = t.getLastId();
            t.esegui(esito.marca(chiave));
            scriviRighe(t, chiave, timbro);
            t.chiudi(esito.registrazione(chiave));
            errore = t.getErrore();
            return t.invio(chiave);
        },
        contenuto(), NVRigaModulo::inviato(testata()));
    if (v == NVScrittura::Verdetto::scritta) {
        nuovoSalvato(scrittura.chiaveScritta(), numero, primo);
        return true;
    }
    // Written by the earlier attempt, and the corrections over it, if any.
    if (NVScrittura::isScritta(v)) {
        ultimoID = scrittura.chiaveScritta();
        NVModale::mostra(msgInfo, scrittura.messaggioInserimento(v, documento.inserito));
        scrittura.nuovoRecord();
        pulisciCampi();
        proponiNumero(false);
        return true;
    }
    mostraFallito(v, errore);
    return false;
}

// A save whose outcome is unknown, or found not done after a lost answer,
// is told as such, not as a refused save; one found done and then changed
// or deleted by another save, or whose corrections were refused, is told
// with the document as it is stored, which the form shows.
void NVModuloDocumento::mostraFallito(NVScrittura::Verdetto verdetto, const QString& errore)
{
    if (NVScrittura::isDopoRipresa(verdetto))
        mostraSalvato(verdetto, errore);
    else if (verdetto != NVScrittura::Verdetto::rifiutata)
        NVModale::mostra(msgErrore, scrittura.messaggio(verdetto, descrizione()));
    else if (errore == NVEsito::messaggioModificatoAltrove())
        NVModale::mostra(msgAvviso, errore);
    else
        mostraErrore(errore + togliPezziRifiutati(errore));
}

// A piece that is no longer free for the document (given back by another
// workstation's repair, sold, placed elsewhere) holds no reservation of this
// form: its row goes, with no statement, so the document can be saved
// without it, and the picker lists the piece again if it is free. Once no
// piece is left, no save takes back the pieces of a deleted document it
// was to be written again for: they go now.
QString NVModuloDocumento::togliPezziRifiutati(const QString& errore)
{
    if (pezziRifiutati.isEmpty() || errore != nonDisponibili()) {
        pezziRifiutati.clear();
        return QString();
    }
    const QStringList chiavi = std::exchange(pezziRifiutati, QStringList());
    for (int r = tabellaRighe->rowCount() - 1; r >= 0; --r)
        if (isPezzo(r) && chiavi.contains(getCella(r, colonnaChiave, QString())))
            tabellaRighe->removeRow(r);
    righeAggiornate();
    if (pezziNelModulo().isEmpty() && !scrittura.cancellata().isEmpty())
        sql->esegui(documento.esciDaCancellato(scrittura.cancellata()));
    return chiavi.size() == 1 ? tr("\nÈ stato tolto dal documento: se serve, aggiungilo di nuovo.")
                              : tr("\nSono stati tolti dal documento: se servono, aggiungili di nuovo.");
}

// Gone: the form keeps what it holds as a new document. Otherwise it shows
// the document as stored, by the number and date it is stored with.
void NVModuloDocumento::mostraSalvato(NVScrittura::Verdetto verdetto, const QString& errore)
{
    if (verdetto == NVScrittura::Verdetto::cancellataDopo) {
        const QString testo = scrittura.messaggio(verdetto, descrizione());
        tieniComeNuovo();
        NVModale::mostra(msgErrore, testo);
        return;
    }
    const bool correzioni = scrittura.conCorrezioni(); // the stored document shown is another record
    apriSalvato(scrittura.chiave());
    NVModale::mostra(msgErrore, verdetto == NVScrittura::Verdetto::modificataDopo
                                    ? NVScrittura::messaggioModificataDopo(descrizione(), correzioni)
                                    : NVScrittura::messaggioCorrezioneRifiutata(descrizione(), errore));
}

// The stored document `id`, header and rows as they are now, as an edit of
// it: the rows the form held go back first.
void NVModuloDocumento::apriSalvato(const QString& id)
{
    svuotaRighe();
    setModo(1);
    documentoID = id;
    if (mostraDocumento(id))
        preparaModifica();
}

void NVModuloDocumento::apriNuovo()
{
    setModo(0);
    pulisciCampi();
    preparaInserimento();
}

// Its rows are no document's pieces any more: the save takes them again.
void NVModuloDocumento::tieniComeNuovo()
{
    setModo(0);
    pezziSalvati.clear();
    pezziRimossi.clear();
    mostraInserimento();
}

// A piece in neither state is left alone here, and refused by its placing.
// A piece taken off the form meanwhile (before the deletion was found, or
// since) is still on the deleted document: it goes where a piece taken off
// a saved document goes, in this same transaction.
void NVModuloDocumento::riprendiPezzi(NVTransazione& t, const QString& cancellato)
{
    if (cancellato.isEmpty())
        return;
    for (int r = 0; r < tabellaRighe->rowCount() && t.ok(); ++r)
        if (isPezzo(r))
            t.esegui(documento.riprendiPezzo(getCella(r, colonnaChiave, QString()), cancellato));
    t.esegui(documento.esciDaCancellato(cancellato));
}

void NVModuloDocumento::nuovoSalvato(const QString& chiave, const NVNumerazione::Esito& numero,
                                     const std::optional<qint64>& primo)
{
    ultimoID = chiave;
    editNumero->setText(QString::number(numero.numero));
    if (numero.avviso)
        NVModale::mostra(msgAvviso, NVNumerazione::messaggioAggiornato(numero.numero));
    if (primo && numero.numero == *primo)
        primoNumero.reset();
    NVModale::mostra(msgInfo, scrittura.messaggioInserimento(NVScrittura::Verdetto::scritta, documento.inserito));
    scrittura.nuovoRecord();
    pulisciCampi();
    proponiNumero(false);
}

bool NVModuloDocumento::modifica()
{
    if (dataSbagliata() || controllaDati() || inAttesa() || !sezioneTenuta() ||
        NVModale::mostra(msgScegli, documento.confermaModifica) != QMessageBox::Yes)
        return false;
    sql->regola(scrittura);
    scrittura.modifica(documentoID);
    const QStringList timbro = NVSqlRecord::timbro();
    QString errore;
    const NVScrittura::Verdetto v = scrittura.scrivi(
        sql->getImpostazioni(), descrizione(),
        [&](const NVEsito& esito) { return inviaModifica(esito, timbro, errore); }, contenuto(),
        NVRigaModulo::inviato(testata()));
    if (!NVScrittura::isScritta(v)) {
        mostraFallito(v, errore);
        return false;
    }
    ultimoID = documentoID;
    allineaArticoli(1);
    NVModale::mostra(msgInfo, documento.modificato + NVScrittura::notaRipresa(v));
    if (finestra)
        mostraElenco();
    return true;
}

// The edit of the stored document esito.chiave(), over the version the
// record has. Over a save found written after its answer was lost, what
// that save stored is read first: the form's rows end up as it shows them.
NVScrittura::Invio NVModuloDocumento::inviaModifica(const NVEsito& esito, const QStringList& timbro, QString& errore)
{
    documentoID = esito.chiave();
    esitoInviato = esito;
    NVTransazione t(connessione(), documento.blocco);
    if (esito.isRipresa())
        riprendi(t);
    scriviModifica(t, timbro);
    t.chiudi(esito.registrazione(documentoID));
    esitoInviato.reset();
    errore = t.getErrore();
    return t.invio(documentoID);
}

// The pieces the stored document holds now: those no longer on the form go
// back, those still on it stay as they are, the others are placed by the
// save.
void NVModuloDocumento::riprendi(NVTransazione& t)
{
    NVRisultato r = t.query(QStringLiteral("SELECT articoloID FROM articoli WHERE ") +
                            sqlIdentificatore(documento.chiave) + QLatin1Char('=') + sqlValore(documentoID));
    const QSet<QString> nelModulo = pezziNelModulo();
    QSet<QString> salvati;
    while (t.ok() && r.prossima())
        salvati.insert(r.campo(0));
    for (const QString& p : std::as_const(salvati))
        if (!nelModulo.contains(p))
            t.esegui(documento.libera(p));
    t.esegui(documento.esci());
    pezziSalvati = salvati & nelModulo;
    pezziRimossi.clear();
}

QSet<QString> NVModuloDocumento::pezziNelModulo() const
{
    QSet<QString> pezzi;
    for (int r = 0; r < tabellaRighe->rowCount(); ++r)
        if (isPezzo(r))
            pezzi.insert(getCella(r, colonnaChiave, QString()));
    return pezzi;
}

// The header, the number and every row (in no particular order) as shown;
// a row of its own by what it says, not by its key.
QByteArray NVModuloDocumento::contenuto() const
{
    QStringList righe;
    for (int r = 0; r < tabellaRighe->rowCount(); ++r) {
        QStringList celle;
        for (int c = 0; c < tabellaRighe->columnCount(); ++c)
            celle << (c == colonnaChiave && !isPezzo(r) ? QString() : getCella(r, c, QString()));
        righe << QString::fromLatin1(NVScrittura::impronta(celle).toHex());
    }
    righe.sort();
    return NVScrittura::impronta(datiTestata() << editNumero->text() << righe);
}
