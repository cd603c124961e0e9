/*
 * Turns the rows of a delivery into the SQL texts that store it, one articoli tuple for each
 * physical piece, and runs none of them itself. NVSalvaCarico::salva() uses the texts in a fixed
 * order: the table lock, the option descriptions read into the rows, then the multi-row INSERTs
 * built from those rows. Tuples built before the descriptions are read would store them empty.
 */
#include "NVRigaCarico.h"

#include "NVEscape.h"
#include "NVEsito.h"
#include "NVMisure.h"
#include "NVPezzi.h"

int NVRigaCarico::pezzi() const
{
    int totale = 0;
    for (const auto& [etichetta, quanti] : quantita)
        totale += quanti;
    return totale;
}

namespace NVCaricoSql {

QString bloccaTabelle()
{
    // One statement names every table, because in MySQL a second LOCK TABLES releases the locks of
    // the first.
    return QStringLiteral("LOCK TABLES articoli WRITE, colori WRITE, fondi WRITE, tacchi WRITE, stagioni WRITE, ") +
           NVEsito::bloccoRegistro();
}

QString leggiOpzione(int campo, const QString& chiave)
{
    const NVMisure::Opzione& opzione = NVMisure::campiOpzione().at(campo);
    return QStringLiteral("SELECT descrizione FROM %1 WHERE %2=%3")
        .arg(opzione.tabella, opzione.campoID, sqlValore(chiave));
}

// The INSERT names no columns, so the values must follow the column order of articoli exactly; a
// column added to the table needs its value here at the same place. The leading 0 lets the server
// assign the key.
QString valoriPezzo(const NVRigaCarico& riga, const QString& fornitoreID, const QString& tipoID,
                    const QString& etichetta)
{
    QStringList valori{QStringLiteral("0"), fornitoreID, NVPezzi::nessuno, tipoID,          NVPezzi::nessuno,
                       NVPezzi::nessuno,    riga.codice, QString(),        riga.descrizione};
    for (int k = 0; k < NVMisure::numOpzioni; ++k)
        valori << riga.opzioniID.at(k) << riga.opzioni.at(k);
    valori << riga.prezzo << riga.prezzoPub << riga.prezzoPub << riga.iva << riga.sconto
           << NVMisure::misuraPezzo(etichetta) << QString::number(NVPezzi::inMagazzino)
           << QString::number(NVPezzi::flagSpento) << QString::number(NVPezzi::flagSpento);
    valori << NVPezzi::momentoZero() << NVPezzi::momentoZero() << riga.momento;
    QStringList quotati;
    quotati.reserve(valori.size());
    for (const QString& valore : valori)
        quotati << sqlValore(valore);
    return QLatin1Char('(') + quotati.join(QLatin1Char(',')) + QLatin1Char(')');
}

QStringList inserimenti(const QList<NVRigaCarico>& righe, const QString& fornitoreID, const QString& tipoID,
                        int perIstruzione)
{
    QStringList istruzioni;
    QStringList gruppo;
    // Closes the statement being filled; an empty group adds none, so a total that is an exact
    // multiple leaves no bare INSERT at the end.
    const auto chiudi = [&] {
        if (!gruppo.isEmpty())
            istruzioni << QStringLiteral("INSERT INTO articoli VALUES") + gruppo.join(QLatin1Char(','));
        gruppo.clear();
    };
    for (const NVRigaCarico& riga : righe) {
        for (const auto& [etichetta, quanti] : riga.quantita) {
            const QString valori = valoriPezzo(riga, fornitoreID, tipoID, etichetta);
            // Pieces of one size share the same tuple, and groups run on across sizes and rows:
            // 1200 pieces at 500 per statement give 500, 500 and 200.
            for (int i = 0; i < quanti; ++i) {
                gruppo << valori;
                if (gruppo.size() >= perIstruzione)
                    chiudi();
            }
        }
    }
    chiudi();
    return istruzioni;
}

QString impronta(const QList<NVRigaCarico>& righe, const QString& fornitoreID, const QString& tipoID)
{
    QStringList parti{fornitoreID, tipoID};
    for (const NVRigaCarico& riga : righe) {
        parti << riga.codice << riga.descrizione << riga.opzioniID << riga.prezzo << riga.prezzoPub << riga.iva
              << riga.sconto;
        for (const auto& [etichetta, quanti] : riga.quantita)
            parti << etichetta << QString::number(quanti);
        // The empty part marks where a row ends, since rows can have different numbers of sizes.
        parti << QString();
    }
    // A separator no typed text holds.
    return parti.join(QChar(0x1f));
}

int pezzi(const QList<NVRigaCarico>& righe)
{
    int n = 0;
    for (const NVRigaCarico& riga : righe)
        n += riga.pezzi();
    return n;
}

} // namespace NVCaricoSql
