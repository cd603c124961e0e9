/*
 * Builds, as text, the SQL that moves pieces of articoli between in stock, sold and returned, and
 * on and off their documents; nothing is run here. A document takes a piece in two steps: prenota
 * raises the flag (bolla or fatturato), then colloca writes the key (bollaID or fatturaID). Until
 * the key is written, lascia undoes the reservation; afterwards libera lowers the flag and esci
 * clears the pieces left with a key but no flag. Moves of a single piece test its starting state
 * in the WHERE, so a piece changed meanwhile matches no row.
 */
#include "NVPezzi.h"

#include "NVEscape.h"
#include "NVEsito.h"

namespace NVPezzi {

namespace {

QString numero(int valore)
{
    return sqlValore(QString::number(valore));
}

// "colonna='valore'" pairs joined by ", ", every value escaped.
QString assegna(const QStringList& colonne, const QStringList& valori)
{
    // Pairs by position and stops at the shorter list.
    QStringList coppie;
    for (int i = 0; i < colonne.size() && i < valori.size(); ++i)
        coppie << colonne.at(i) + QLatin1Char('=') + sqlValore(valori.at(i));
    return coppie.join(QStringLiteral(", "));
}

QString momentoSr(const QStringList& momento)
{
    // momento holds its three values in this column order, the same order momentoZero returns.
    return assegna({QStringLiteral("data_sr"), QStringLiteral("ora_sr"), QStringLiteral("ts_sr")}, momento);
}

QString momentoFat(const QStringList& momento)
{
    return assegna({QStringLiteral("data_fat"), QStringLiteral("ora_fat"), QStringLiteral("ts_fat")}, momento);
}

// Off every document, both flags down.
QString fuoriDocumenti()
{
    return QStringLiteral("bolla='0', bollaID='0', fatturato='0', fatturaID='0'");
}

QString aggiorna(const QString& assegnazioni, const QString& condizione)
{
    return QStringLiteral("UPDATE articoli SET ") + assegnazioni + QStringLiteral(" WHERE ") + condizione;
}

QString pezzo(const QString& chiave)
{
    return QStringLiteral("articoloID=") + sqlValore(chiave);
}

QString conMarca(const QString& marca)
{
    // The comma comes with marca, because a SET list must not end in one when marca is empty.
    return marca.isEmpty() ? QString() : QStringLiteral(", ") + marca;
}

// Off its D.D.T., back in stock, nothing left of its return.
QString fuoriDaBolla()
{
    return QStringLiteral("bollaID='0', stato=") + numero(inMagazzino) + QStringLiteral(", bolla='0', ") +
           momentoSr(momentoZero()) + QStringLiteral(", fatturato='0', fatturaID='0', ") + momentoFat(momentoZero());
}

// Off its invoice, sold as before, nothing left of its invoicing.
QString fuoriDaFattura()
{
    return QStringLiteral("fatturaID='0', fatturato='0', ") + momentoFat(momentoZero()) +
           QStringLiteral(", bolla='0', bollaID='0'");
}

// A piece on the document `cancellato` of `tabella` (its key `colonna`),
// which is not there.
QString suCancellato(const QString& tabella, const QString& colonna, const QString& cancellato)
{
    const QString chiave = sqlValore(cancellato);
    // Inside the subquery the bare column name means the document table's own column, so the key
    // is repeated as a literal. NOT EXISTS keeps the pieces of a document that is still there from
    // being released.
    return colonna + QLatin1Char('=') + chiave + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + tabella +
           QStringLiteral(" WHERE ") + colonna + QLatin1Char('=') + chiave + QLatin1Char(')');
}

// `assegnazioni` for the pieces in `stato` on a document of `tabella` that is
// not there: the one `cancellato`, or any when empty. Any is found from the
// documents the pieces name, read off the index of `colonna` (a few thousand
// keys, however many pieces years of stock hold), not piece by piece, so the
// start and the forms' realignment take no longer with the years.
QString esciDaCancellati(const QString& assegnazioni, int stato, const QString& tabella, const QString& colonna,
                         const QString& cancellato)
{
    const QString inStato = QStringLiteral("stato=") + numero(stato);
    if (!cancellato.isEmpty())
        return aggiorna(assegnazioni, inStato + QStringLiteral(" AND ") + suCancellato(tabella, colonna, cancellato));
    // GROUP BY leaves each document key once. It also makes the server build the list as a
    // temporary result, which lets the UPDATE below read the table it is changing.
    const QString nominati = QStringLiteral("SELECT ") + colonna + QStringLiteral(" FROM articoli WHERE ") + colonna +
                             QStringLiteral("!='0' GROUP BY ") + colonna;
    // The key is renamed cancellato in the joined list so that the bare column names in
    // assegnazioni and in the WHERE can only mean those of articoli.
    return QStringLiteral("UPDATE articoli JOIN (SELECT nominati.") + colonna +
           QStringLiteral(" AS cancellato FROM (") + nominati +
           QStringLiteral(") nominati WHERE NOT EXISTS (SELECT 1 FROM ") + tabella + QStringLiteral(" WHERE ") +
           tabella + QLatin1Char('.') + colonna + QStringLiteral("=nominati.") + colonna +
           QStringLiteral(")) cancellati ON articoli.") + colonna + QStringLiteral("=cancellati.cancellato SET ") +
           assegnazioni + QStringLiteral(" WHERE ") + inStato;
}

} // namespace

QStringList momentoZero()
{
    return {dataZero, oraZero, tsZero};
}

// Sells a piece that is in stock and free of both documents; a second sale of the same piece finds
// stato changed and matches nothing. The list price goes into prezzo_lis beside the price actually
// charged, and resoCliente relies on it to restore prezzo_pub. marca, when given, must be a
// ready-made assignment.
QString vendita(const QString& chiave, const QString& clienteID, const QString& prezzoVendita,
                const QString& prezzoListino, const QString& sconto, const QStringList& momento, const QString& marca)
{
    return aggiorna(
        QStringLiteral("clienteID=") + sqlValore(clienteID) + QStringLiteral(", ") + fuoriDocumenti() +
            QStringLiteral(", stato=") + numero(venduto) + QStringLiteral(", ") +
            assegna({QStringLiteral("prezzo_pub"), QStringLiteral("prezzo_lis"), QStringLiteral("sconto")},
                    {prezzoVendita, prezzoListino, sconto}) +
            QStringLiteral(", ") + momentoSr(momento) + QStringLiteral(", ") + momentoFat(momentoZero()) +
            (marca.isEmpty() ? QString() : QStringLiteral(", ") + marca),
        pezzo(chiave) +
            QStringLiteral(" AND fatturaID='0' AND fatturato='0' AND bolla='0' AND bollaID='0' AND stato=") +
            numero(inMagazzino));
}

// Puts a sold piece back in stock, taking its public price from prezzo_lis as vendita stored it. A
// piece on a D.D.T. or reserved for one is left alone.
QString resoCliente(const QString& chiave)
{
    return aggiorna(QStringLiteral("stato=") + numero(inMagazzino) +
                        QStringLiteral(", prezzo_pub=prezzo_lis, clienteID='0', ") + fuoriDocumenti() +
                        QStringLiteral(", ") + momentoSr(momentoZero()) + QStringLiteral(", ") +
                        momentoFat(momentoZero()),
                    pezzo(chiave) + QStringLiteral(" AND bolla='0' AND bollaID='0' AND stato=") + numero(venduto));
}

// Undoes a return for a piece already placed on a D.D.T.: both the flag and the key must be set,
// so a mere reservation does not match. Customer and prices are not touched.
QString annullaResoFornitore(const QString& chiave)
{
    return aggiorna(
        QStringLiteral("stato=") + numero(inMagazzino) + QStringLiteral(", ") + fuoriDocumenti() +
            QStringLiteral(", ") + momentoSr(momentoZero()) + QStringLiteral(", ") + momentoFat(momentoZero()),
        pezzo(chiave) +
            QStringLiteral(" AND bolla='1' AND bollaID!='0' AND fatturato='0' AND fatturaID='0' AND stato=") +
            numero(reso));
}

// Gives a row only when the piece is on a D.D.T.; a reservation alone, with bollaID still '0',
// gives none.
QString controlloBolla(const QString& chiave)
{
    return QStringLiteral("SELECT bollaID FROM articoli WHERE bollaID!='0' AND ") + pezzo(chiave);
}

QString controlloVenduto(const QString& chiave)
{
    return QStringLiteral("SELECT bollaID FROM articoli WHERE stato=") + numero(venduto) + QStringLiteral(" AND ") +
           pezzo(chiave);
}

// A raised flag with its key still '0' marks a piece reserved for a document but not yet placed on
// it; either kind of document gives a row.
QString controlloPrenotato(const QString& chiave)
{
    return QStringLiteral("SELECT bolla FROM articoli WHERE ((bolla='1' AND bollaID='0') OR (fatturato='1' AND "
                          "fatturaID='0')) AND ") +
           pezzo(chiave);
}

// Both keys and both flags must be down, so a piece merely reserved for a document cannot be
// deleted under it, nor can a sold one.
QString cancellazione(const QString& chiave)
{
    return QStringLiteral("DELETE FROM articoli WHERE ") + pezzo(chiave) +
           QStringLiteral(" AND bollaID='0' AND bolla='0' AND fatturaID='0' AND fatturato='0' AND stato!=") +
           numero(venduto);
}

// Starts with a space because it is appended to an UPDATE. It tests the document keys but not the
// flags, so a piece that is only reserved can still be edited.
QString condizioneModifica(const QString& chiave)
{
    return QStringLiteral(" WHERE ") + pezzo(chiave) + QStringLiteral(" AND stato=") + numero(inMagazzino) +
           QStringLiteral(" AND fatturaID='0' AND bollaID='0'");
}

// Needs at least one column with its value, or the SET list would be empty.
QString modifica(const QString& chiave, const QStringList& colonne, const QStringList& valori)
{
    return QStringLiteral("UPDATE articoli SET ") + assegna(colonne, valori) + condizioneModifica(chiave);
}

// Brings the text copy kept in the pieces into line with an option's description, for example
// colore for the pieces whose coloreID is the given key. No state is tested, so sold pieces follow
// too.
QString testoOpzione(const QString& colonnaTesto, const QString& colonnaChiave, const QString& chiave,
                     const QString& descrizione)
{
    return aggiorna(assegna({colonnaTesto}, {descrizione}), colonnaChiave + QLatin1Char('=') + sqlValore(chiave));
}

QString riferimenti(const QString& colonna, const QString& chiave)
{
    return QStringLiteral("SELECT articoloID FROM articoli WHERE ") + colonna + QLatin1Char('=') + sqlValore(chiave);
}

// A condition, not a statement: joined to another statement's WHERE, it makes the check and the
// change one step, with no gap for a new reference to appear.
QString nessunRiferimento(const QString& colonna, const QString& chiave)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM articoli WHERE ") + colonna + QLatin1Char('=') +
           sqlValore(chiave) + QLatin1Char(')');
}

// Of two workstations reserving the same piece, the second finds bolla already '1' and changes
// nothing. A returned piece is admitted so that one released by liberaBolla, still holding its
// bollaID, can be taken again.
QString prenotaBolla(const QString& chiave, const QString& marca)
{
    return aggiorna(QStringLiteral("bolla='1'") + conMarca(marca),
                    pezzo(chiave) + QStringLiteral(" AND bolla='0' AND (stato=") + numero(inMagazzino) +
                        QStringLiteral(" OR stato=") + numero(reso) + QLatin1Char(')'));
}

// Lowers the flag whether or not the piece is placed. If it is, bollaID stays as the trace by
// which esciDaBolla finds it.
QString liberaBolla(const QString& chiave)
{
    return aggiorna(QStringLiteral("bolla='0'"), pezzo(chiave) + QStringLiteral(" AND bolla='1'"));
}

// Unlike liberaBolla, touches only a piece not yet placed, so a document already saved keeps its
// flag.
QString lasciaBolla(const QString& chiave)
{
    return aggiorna(QStringLiteral("bolla='0'"), pezzo(chiave) + QStringLiteral(" AND bolla='1' AND bollaID='0'"));
}

// Requires the reservation made by prenotaBolla. Accepting the document's own bollaID as well as
// '0' lets the same D.D.T. be saved again, while a piece placed on another one is refused.
QString collocaInBolla(const QString& chiave, const QString& bollaID, const QStringList& momento)
{
    return aggiorna(QStringLiteral("bollaID=") + sqlValore(bollaID) + QStringLiteral(", bolla='1', stato=") +
                        numero(reso) + QStringLiteral(", fatturato='0', fatturaID='0', ") + momentoSr(momento) +
                        QStringLiteral(", ") + momentoFat(momentoZero()),
                    pezzo(chiave) + QStringLiteral(" AND bolla='1' AND (bollaID='0' OR bollaID=") + sqlValore(bollaID) +
                        QStringLiteral(") AND stato!=") + numero(venduto));
}

// Takes a piece back as reserved, whether it still names the missing D.D.T. or has already been
// released to stock. Either way it ends with bolla '1' and bollaID '0', which is what
// collocaInBolla asks for.
QString riprendiPerBolla(const QString& chiave, const QString& cancellata)
{
    return aggiorna(QStringLiteral("bolla='1', bollaID='0', stato=") + numero(inMagazzino),
                    pezzo(chiave) + QStringLiteral(" AND ((stato=") + numero(reso) + QStringLiteral(" AND ") +
                        suCancellato(QStringLiteral("bolle"), QStringLiteral("bollaID"), cancellata) +
                        QStringLiteral(") OR (bolla='0' AND bollaID='0' AND stato=") + numero(inMagazzino) +
                        QStringLiteral("))"));
}

// Names no document: it takes every returned piece whose key is set and flag is down, the state
// liberaBolla leaves behind.
QString esciDaBolla()
{
    return aggiorna(fuoriDaBolla(),
                    QStringLiteral("bollaID!='0' AND stato=") + numero(reso) + QStringLiteral(" AND bolla='0'"));
}

QString esciDaBolleCancellate(const QString& cancellata)
{
    return esciDaCancellati(fuoriDaBolla(), reso, QStringLiteral("bolle"), QStringLiteral("bollaID"), cancellata);
}

// Once the pieces of missing documents are out, the flag is made to follow the key: up where
// bollaID is set, down where it is '0'. The last statement therefore drops reservations not yet
// placed as well.
QStringList riallineaBolle()
{
    return {esciDaBolleCancellate(),
            aggiorna(QStringLiteral("bolla='1'"), QStringLiteral("bollaID!='0' AND bolla='0'")),
            aggiorna(QStringLiteral("bolla='0'"), QStringLiteral("bollaID='0' AND bolla='1'"))};
}

// Narrower than riallineaBolle: a flag without a key is lowered only where stato is not 2, and a
// missing flag is raised only where it is 2.
QStringList riparaBolle()
{
    return {QStringLiteral("UPDATE articoli SET bolla=0 WHERE bollaID=0 AND bolla=1 AND stato!=2"),
            esciDaBolleCancellate(),
            QStringLiteral("UPDATE articoli SET bolla=1 WHERE bollaID!=0 AND bolla=0 AND stato=2")};
}

// Only a sold piece can be reserved for an invoice. fatturaID is not tested, so a piece just
// released by liberaFattura can be taken again.
QString prenotaFattura(const QString& chiave, const QString& marca)
{
    return aggiorna(QStringLiteral("fatturato='1'") + conMarca(marca),
                    pezzo(chiave) + QStringLiteral(" AND fatturato='0' AND stato=") + numero(venduto));
}

// Leaves fatturaID in place, so a piece already invoiced is then picked up by esciDaFattura.
QString liberaFattura(const QString& chiave)
{
    return aggiorna(QStringLiteral("fatturato='0'"),
                    pezzo(chiave) + QStringLiteral(" AND fatturato='1' AND stato=") + numero(venduto));
}

QString lasciaFattura(const QString& chiave)
{
    return aggiorna(QStringLiteral("fatturato='0'"),
                    pezzo(chiave) + QStringLiteral(" AND fatturato='1' AND fatturaID='0' AND stato=") +
                        numero(venduto));
}

// Requires the reservation, and accepts the invoice's own key so that it can be saved again. The
// moment of the sale is left as it was; only the invoicing columns receive momento.
QString collocaInFattura(const QString& chiave, const QString& fatturaID, const QStringList& momento)
{
    return aggiorna(QStringLiteral("fatturaID=") + sqlValore(fatturaID) + QStringLiteral(", fatturato='1', stato=") +
                        numero(venduto) + QStringLiteral(", bolla='0', bollaID='0', ") + momentoFat(momento),
                    pezzo(chiave) + QStringLiteral(" AND fatturato='1' AND (fatturaID='0' OR fatturaID=") +
                        sqlValore(fatturaID) + QStringLiteral(") AND stato=") + numero(venduto));
}

// The piece may still name the missing invoice or be free already; both end reserved with no key,
// ready for collocaInFattura. It must be sold in either case.
QString riprendiPerFattura(const QString& chiave, const QString& cancellata)
{
    return aggiorna(QStringLiteral("fatturato='1', fatturaID='0'"),
                    pezzo(chiave) + QStringLiteral(" AND stato=") + numero(venduto) + QStringLiteral(" AND ((") +
                        suCancellato(QStringLiteral("fatture"), QStringLiteral("fatturaID"), cancellata) +
                        QStringLiteral(") OR (fatturato='0' AND fatturaID='0'))"));
}

QString esciDaFattura()
{
    return aggiorna(fuoriDaFattura(), QStringLiteral("fatturaID!='0' AND stato=") + numero(venduto) +
                                          QStringLiteral(" AND fatturato='0'"));
}

QString esciDaFattureCancellate(const QString& cancellata)
{
    return esciDaCancellati(fuoriDaFattura(), venduto, QStringLiteral("fatture"), QStringLiteral("fatturaID"),
                            cancellata);
}

// Releases all the pieces of one invoice whatever their flag or state; stato is not written, so
// sold pieces remain sold.
QString cancellaFattura(const QString& fatturaID)
{
    return aggiorna(QStringLiteral("fatturaID='0', fatturato='0', ") + momentoFat(momentoZero()),
                    QStringLiteral("fatturaID=") + sqlValore(fatturaID));
}

// Same order as riallineaBolle: pieces of missing invoices first, then fatturato is raised or
// lowered to match fatturaID. Reservations not yet placed are dropped here too.
QStringList riallineaFatture()
{
    return {esciDaFattureCancellate(),
            aggiorna(QStringLiteral("fatturato='1'"), QStringLiteral("fatturaID!='0' AND fatturato='0'")),
            aggiorna(QStringLiteral("fatturato='0'"), QStringLiteral("fatturaID='0' AND fatturato='1'"))};
}

// Lowers a flag without a key in any state, but raises a missing one only where stato is 1.
QStringList riparaFatture()
{
    return {QStringLiteral("UPDATE articoli SET fatturato=0 WHERE fatturaID=0 AND fatturato=1"),
            esciDaFattureCancellate(),
            QStringLiteral("UPDATE articoli SET fatturato=1 WHERE fatturaID!=0 AND fatturato=0 AND stato=1")};
}

// Narrows a statement to rows carrying the token. istruzione must already end in a WHERE
// condition, and an OR in it must stand inside parentheses, or the added AND would bind to its
// last part alone.
QString seMarcato(const QString& istruzione, const QString& gettone)
{
    return istruzione + QStringLiteral(" AND ") + NVEsito::colonna() + QLatin1Char('=') + sqlValore(gettone);
}

} // namespace NVPezzi
