#include "NVEsito.h"

#include "NVEscape.h"
#include "NVSqlRecord.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {

QString tradotto(const char* testo)
{
    return QCoreApplication::translate("NVEsito", testo);
}

// 32 hexadecimal digits from the system's random source.
QString gettoneNuovo()
{
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1%2").arg(a, 16, 16, QLatin1Char('0')).arg(b, 16, 16, QLatin1Char('0'));
}

// The tables whose writes are recorded, as the values of an IN list.
QString tabelleElencate()
{
    QStringList nomi;
    for (const QString& t : NVEsito::tabelle())
        nomi << sqlValore(t);
    return nomi.join(QLatin1Char(','));
}

} // namespace

QString NVEsito::tabellaRegistro(Registro registro)
{
    return tabelleRegistro().at(registro == Registro::blocchi ? 1 : 0);
}

QString NVEsito::bloccoRegistro()
{
    return sqlIdentificatore(tabellaRegistro(Registro::blocchi)) + QStringLiteral(" WRITE");
}

const QStringList& NVEsito::tabelleRegistro()
{
    static const QStringList elenco = {QStringLiteral("esiti"), QStringLiteral("esiti_blocchi")};
    return elenco;
}

QString NVEsito::creazioneRegistro(const QString& tabella)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + sqlIdentificatore(tabella) +
           QStringLiteral(" (gettone VARCHAR(32) NOT NULL, tabella VARCHAR(64) NOT NULL DEFAULT '', chiave "
                          "VARCHAR(64) NOT NULL DEFAULT '', quando DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP, "
                          "PRIMARY KEY (gettone), KEY quando (quando)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
}

// Of a database holding tables whose writes are recorded: a new one gets
// them from the creation script.
QString NVEsito::istruzioneRegistroMancante()
{
    QStringList registri;
    for (const QString& t : tabelleRegistro())
        registri << QStringLiteral("SELECT ") + sqlValore(t) + QStringLiteral(" AS nome");
    return QStringLiteral("SELECT r.nome FROM (") + registri.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") r WHERE EXISTS (SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                          "AND TABLE_NAME IN (") +
           tabelleElencate() +
           QStringLiteral(")) AND NOT EXISTS (SELECT 1 FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                          "DATABASE() AND TABLE_NAME = r.nome)");
}

QString NVEsito::puliziaRegistro(const QString& tabella)
{
    return QStringLiteral("DELETE FROM ") + sqlIdentificatore(tabella) +
           QStringLiteral(" WHERE quando < NOW() - INTERVAL ") + sqlValore(giorniRegistro) + QStringLiteral(" DAY");
}

QString NVEsito::letturaRegistro(const QString& gettone, Registro registro)
{
    return QStringLiteral("SELECT chiave FROM ") + sqlIdentificatore(tabellaRegistro(registro)) +
           QStringLiteral(" WHERE gettone=") + sqlValore(gettone);
}

QString NVEsito::colonna()
{
    return QStringLiteral("esito");
}

const QStringList& NVEsito::tabelle()
{
    static const QStringList elenco = {
        QStringLiteral("aziende"),        QStringLiteral("clienti"), QStringLiteral("fornitori"),
        QStringLiteral("indirizzi_reso"), QStringLiteral("servizi"), QStringLiteral("articoli"),
        QStringLiteral("fatture"),        QStringLiteral("bolle"),   QStringLiteral("scadenze")};
    return elenco;
}

// The inner select names the schema itself: matched only through t's, the
// server would read the columns of every database it holds.
QString NVEsito::istruzioneColonneMancanti()
{
    return QStringLiteral("SELECT t.TABLE_NAME FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA = DATABASE() "
                          "AND t.TABLE_NAME IN (") +
           tabelleElencate() +
           QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM information_schema.COLUMNS c WHERE c.TABLE_SCHEMA = "
                          "DATABASE() AND c.TABLE_NAME = t.TABLE_NAME AND c.COLUMN_NAME = ") +
           sqlValore(colonna()) + QLatin1Char(')');
}

QString NVEsito::istruzioneAggiunta(const QString& tabella)
{
    return QStringLiteral("ALTER TABLE ") + sqlIdentificatore(tabella) + QStringLiteral(" ADD COLUMN IF NOT EXISTS ") +
           sqlIdentificatore(colonna()) + QStringLiteral(" varchar(32) NOT NULL DEFAULT '' INVISIBLE");
}

QString NVEsito::selezioneConVersione(const QString& tabella, const QString& colonnaChiave, const QString& chiave)
{
    return QStringLiteral("SELECT *, ") + colonna() + QStringLiteral(" FROM ") + sqlIdentificatore(tabella) +
           QStringLiteral(" WHERE ") + sqlIdentificatore(colonnaChiave) + QLatin1Char('=') + sqlValore(chiave);
}

QString NVEsito::selezioneVersione(const QString& tabella, const QString& colonnaChiave, const QString& chiave,
                                   const QString& contenuto)
{
    return QStringLiteral("SELECT ") + colonna() + QStringLiteral(", ") +
           (contenuto.isEmpty() ? QStringLiteral("1") : QStringLiteral("(") + contenuto + QLatin1Char(')')) +
           QStringLiteral(" FROM ") + sqlIdentificatore(tabella) + QStringLiteral(" WHERE ") +
           sqlIdentificatore(colonnaChiave) + QLatin1Char('=') + sqlValore(chiave);
}

// The text compared byte by byte, whatever the column's collation (a
// case-insensitive one would take "neri" for "Neri"). A number or a date
// column compares by value: the collation does not apply to it. A NULL
// another writer stored makes `<=>` 0 and `=` NULL: either fails the
// UPDATE's WHERE and reads as a change in NVScrittura::statoRiga, and
// sqlValore never sends NULL, so the two agree here.
QString NVEsito::condizioneContenuto(const QStringList& colonne, const QStringList& valori)
{
    QStringList condizioni;
    for (int i = 0; i < colonne.size() && i < valori.size(); ++i)
        condizioni << sqlIdentificatore(colonne.at(i)) + QStringLiteral(" <=> ") + sqlValore(valori.at(i)) +
                          QStringLiteral(" COLLATE utf8mb4_nopad_bin");
    return condizioni.join(QStringLiteral(" AND "));
}

QString NVEsito::aggiornamento(const QString& tabella, const QString& colonnaChiave, const QString& chiave,
                               const QStringList& colonne, const QStringList& valori, const QString& gettone)
{
    return NVSqlRecord::aggiorna(tabella, colonne + QStringList{colonna()}, valori + QStringList{gettone},
                                 colonnaChiave, chiave);
}

// Written unless the row holds `valori` already: under NOT, `<=>` (not
// `=`) takes a NULL there for a difference, and writes over it.
QString NVEsito::cambio(const QString& tabella, const QString& colonnaChiave, const QString& chiave,
                        const QStringList& colonne, const QStringList& valori)
{
    return aggiornamento(tabella, colonnaChiave, chiave, colonne, valori, gettoneNuovo()) +
           QStringLiteral(" AND NOT (") + condizioneContenuto(colonne, valori) + QLatin1Char(')');
}

NVEsito::NVEsito(const QString& tabella, const QString& colonnaChiave, Registro registro)
    : tabella(tabella), colonnaChiave(colonnaChiave), dove(registro), valore(gettoneNuovo())
{
}

void NVEsito::setRiga(const QString& chiave, const QString& versione, bool ripresaTrovata, const QString& contenuto)
{
    chiaveRiga = chiave;
    versioneRiga = versione;
    ripresa = ripresaTrovata;
    contenutoRiga = ripresaTrovata ? contenuto : QString();
}

QString NVEsito::condizioneVersione() const
{
    const QString versione = QStringLiteral(" AND ") + colonna() + QLatin1Char('=') + sqlValore(versioneRiga);
    return contenutoRiga.isEmpty() ? versione : versione + QStringLiteral(" AND ") + contenutoRiga;
}

QString NVEsito::assegnazione() const
{
    return colonna() + QLatin1Char('=') + sqlValore(valore);
}

QString NVEsito::marca(const QString& riga) const
{
    const QString dove = riga.isEmpty() ? QStringLiteral("LAST_INSERT_ID()") : sqlValore(riga);
    return QStringLiteral("UPDATE ") + sqlIdentificatore(tabella) + QStringLiteral(" SET ") + assegnazione() +
           QStringLiteral(" WHERE ") + sqlIdentificatore(colonnaChiave) + QLatin1Char('=') + dove;
}

namespace {

// The record's values: the token, the table and the key (LAST_INSERT_ID()
// when empty).
QString valoriRegistro(const QString& gettone, const QString& tabella, const QString& chiave)
{
    return sqlValore(gettone) + QLatin1Char(',') + sqlValore(tabella) + QLatin1Char(',') +
           (chiave.isEmpty() ? QStringLiteral("LAST_INSERT_ID()") : sqlValore(chiave));
}

} // namespace

QString NVEsito::registrazione(const QString& chiave) const
{
    return QStringLiteral("INSERT INTO ") + sqlIdentificatore(tabellaRegistro(dove)) +
           QStringLiteral(" (gettone, tabella, chiave) VALUES (") + valoriRegistro(valore, tabella, chiave) +
           QLatin1Char(')');
}

// Recorded when the row carries this write's token, which only the
// statement just before it can have given it: ROW_COUNT() cannot tell, as
// the server answers -1 there once the connection that sent them is gone
// (the program gave up waiting while the statement waited for a lock or
// for a stopped server), and the write would be kept without its record.
QString NVEsito::registrazioneSeScritta(const QString& chiave) const
{
    return QStringLiteral("INSERT INTO ") + sqlIdentificatore(tabellaRegistro(dove)) +
           QStringLiteral(" (gettone, tabella, chiave) SELECT ") + valoriRegistro(valore, tabella, chiave) +
           QStringLiteral(" FROM ") + sqlIdentificatore(tabella) + QStringLiteral(" WHERE ") +
           sqlIdentificatore(colonnaChiave) + QLatin1Char('=') + sqlValore(chiave) + QStringLiteral(" AND ") +
           assegnazione();
}

QString NVEsito::messaggioIgnoto()
{
    return tradotto("Il server del database ha ricevuto il salvataggio ma non ha risposto: non si sa ancora se "
                    "è stato eseguito.\nQuando il server risponde di nuovo, salva ancora: il programma controlla "
                    "se il salvataggio precedente è avvenuto e in quel caso non lo ripete.");
}

QString NVEsito::messaggioVenditaIgnota()
{
    return tradotto("Il server del database ha ricevuto la vendita ma non ha risposto: non si sa ancora se "
                    "l'articolo è stato scaricato.\nQuando il server risponde di nuovo, cerca l'articolo in "
                    "magazzino o ripeti la vendita: se era già stato scaricato non verrà scaricato di nuovo.");
}

QString NVEsito::messaggioNonInviato()
{
    return tradotto("Il server del database non ha ancora detto se il salvataggio precedente, rimasto senza "
                    "risposta, è avvenuto: questo salvataggio non è stato inviato.\nQuando il server risponde di "
                    "nuovo, salva ancora: il programma controlla prima se il salvataggio precedente è avvenuto e in "
                    "quel caso non lo ripete.");
}

QString NVEsito::messaggioOperazioneIgnota()
{
    return tradotto("Il server del database ha ricevuto l'operazione ma non ha risposto: non si sa ancora se è "
                    "stata eseguita.\nQuando il server risponde di nuovo, controlla se è avvenuta prima di "
                    "ripeterla.");
}

QString NVEsito::messaggioNonFatta()
{
    return tradotto("Il server del database non ha risposto e l'operazione non è stata eseguita: nulla è stato "
                    "scritto.\nRiprova tra qualche istante.");
}

QString NVEsito::notaGiaFatta()
{
    return tradotto("Il salvataggio precedente, rimasto senza risposta, era già avvenuto: non è stato ripetuto.");
}

QString NVEsito::notaCorretta()
{
    return tradotto("Il salvataggio precedente, rimasto senza risposta, era già avvenuto: ora sono state salvate "
                    "anche le correzioni fatte dopo.");
}

QString NVEsito::messaggioModificatoAltrove()
{
    return tradotto("Un'altra postazione ha modificato e salvato questo documento dopo che lo hai aperto: le tue "
                    "modifiche non sono state salvate, per non cancellare le sue.\nQuanto hai scritto resta nel "
                    "modulo: riapri il documento dall'elenco per vedere la versione salvata.");
}

QString NVEsito::messaggioDatiModificatiAltrove()
{
    return tradotto("Un'altra postazione ha modificato e salvato questi dati dopo che li hai aperti: le tue "
                    "modifiche non sono state salvate, per non cancellare le sue.\nQuanto hai scritto resta nel "
                    "modulo: riaprili per vedere la versione salvata.");
}
