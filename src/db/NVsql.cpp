#include "NVsql.h"

#include "NVEscape.h"
#include "NVModale.h"
#include "NVScriptSql.h"
#include "NVTempo.h"

#include <QFile>
#include <QSaveFile>

namespace {

const char* const fileConfig = "config.cfg";
const char* const scriptCreazione = "query/resetDB.sql";
constexpr unsigned int erroreTabellaInesistente = 1146;

QByteArray latin1(const std::string& testo)
{
    return QByteArray(testo.data(), static_cast<qsizetype>(testo.size()));
}

void soloProprietario(const QString& percorso)
{
    QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

NVsql::NVsql(QWidget* parent) : QWidget(parent), lastId(QStringLiteral("0"))
{
    // Owned by its parent so its open connection closes with it, but never
    // shown.
    setVisible(false);
    msgInfo = NVModale::creaInfo(parent);
    msgAvviso = NVModale::creaAvviso(parent);
    msgErrore = NVModale::creaErrore(parent);
    leggiConfig();
}

// --- connection -----------------------------------------------------------

bool NVsql::connetti()
{
    errore = 0;
    if (!mysql.apri(imp)) {
        errore = 1;
        erroreServer = mysql.erroreServer();
        mostraErrore(tr("Errore di connessione al database!"));
        connesso = false;
        return false;
    }
    connesso = true;
    return true;
}

void NVsql::disconnetti()
{
    connesso = false;
    mysql.chiudi();
}

// --- silent forms -----------------------------------------------------------

NVRisultato NVsql::selezione(const QByteArray& istruzione, bool suConnessione)
{
    NVConnessione propria;
    NVConnessione& conn = suConnessione ? mysql : propria;
    errore = 0;
    if (suConnessione ? !connesso : !propria.apri(imp)) {
        errore = 1;
        erroreServer = conn.erroreServer();
        return NVRisultato();
    }
    NVRisultato risultato = conn.invia(istruzione) ? conn.risultato() : NVRisultato();
    if (!risultato) {
        errore = 2;
        erroreServer = conn.erroreServer();
    }
    return risultato;
}

void NVsql::eseguiSu(NVConnessione& conn, const QByteArray& istruzione, bool id)
{
    if (!conn.invia(istruzione)) {
        errore = 2;
        erroreServer = conn.erroreServer();
    }
    conn.scartaRisultato();
    if (id && errore == 0) {
        lastId = QStringLiteral("0");
        if (conn.invia("SELECT LAST_INSERT_ID()")) {
            NVRisultato chiave = conn.risultato();
            if (chiave && chiave.prossima())
                lastId = chiave.campo(0);
        }
    }
    righe = static_cast<int>(conn.righeToccate());
}

void NVsql::esecuzione(const QByteArray& istruzione, bool id, bool suConnessione)
{
    errore = 0;
    if (suConnessione) {
        if (!connesso) {
            errore = 1;
            return;
        }
        eseguiSu(mysql, istruzione, id);
        return;
    }
    NVConnessione propria;
    if (!propria.apri(imp)) {
        errore = 1;
        erroreServer = propria.erroreServer();
        return;
    }
    eseguiSu(propria, istruzione, id);
}

NVRisultato NVsql::rawQuery(const char* istruzione)
{
    return selezione(istruzione, false);
}

NVRisultato NVsql::rawQuery(const std::string& istruzione)
{
    return selezione(latin1(istruzione), false);
}

NVRisultato NVsql::rawQueryConn(const char* istruzione)
{
    return selezione(istruzione, true);
}

NVRisultato NVsql::rawQueryConn(const std::string& istruzione)
{
    return selezione(latin1(istruzione), true);
}

NVRisultato NVsql::rawQueryConn(const QString& istruzione)
{
    return rawQueryConn(istruzione.toLatin1().toStdString());
}

void NVsql::rawEsegui(const char* istruzione, bool id)
{
    esecuzione(istruzione, id, false);
}

void NVsql::rawEsegui(const std::string& istruzione, bool id)
{
    esecuzione(latin1(istruzione), id, false);
}

void NVsql::rawEseguiConn(const char* istruzione, bool id)
{
    esecuzione(istruzione, id, true);
}

void NVsql::rawEseguiConn(const std::string& istruzione, bool id)
{
    esecuzione(latin1(istruzione), id, true);
}

void NVsql::rawEseguiConn(const QString& istruzione, bool id)
{
    rawEseguiConn(istruzione.toLatin1().toStdString(), id);
}

// --- reporting forms --------------------------------------------------------

void NVsql::mostraErrore(const QString& testo)
{
    NVModale::mostra(msgErrore, testo);
}

NVRisultato NVsql::riporta(NVRisultato risultato, const QByteArray& istruzione)
{
    if (!risultato)
        riportaEsito(istruzione);
    return risultato;
}

bool NVsql::riportaEsito(const QByteArray& dettaglio)
{
    if (errore == 1)
        mostraErrore(tr("Errore di connessione al database!"));
    else if (errore == 2)
        mostraErrore(tr("Query errata!\n") + QString::fromLatin1(dettaglio));
    return errore == 0;
}

NVRisultato NVsql::query(const char* istruzione)
{
    return riporta(rawQuery(istruzione), istruzione);
}

NVRisultato NVsql::query(const std::string& istruzione)
{
    return riporta(rawQuery(istruzione), latin1(istruzione));
}

NVRisultato NVsql::query(const QString& istruzione)
{
    return query(istruzione.toLatin1().toStdString());
}

NVRisultato NVsql::queryConn(const char* istruzione)
{
    return riporta(rawQueryConn(istruzione), istruzione);
}

NVRisultato NVsql::queryConn(const std::string& istruzione)
{
    return riporta(rawQueryConn(istruzione), latin1(istruzione));
}

NVRisultato NVsql::queryConn(const QString& istruzione)
{
    return queryConn(istruzione.toLatin1().toStdString());
}

bool NVsql::esegui(const char* istruzione, bool id)
{
    rawEsegui(istruzione, id);
    return riportaEsito(istruzione);
}

bool NVsql::esegui(const std::string& istruzione, bool id)
{
    rawEsegui(istruzione, id);
    return riportaEsito(latin1(istruzione));
}

bool NVsql::esegui(const QString& istruzione, bool id)
{
    return esegui(istruzione.toLatin1().toStdString(), id);
}

bool NVsql::eseguiConn(const char* istruzione, bool id)
{
    rawEseguiConn(istruzione, id);
    return riportaEsito(istruzione);
}

bool NVsql::eseguiConn(const std::string& istruzione, bool id)
{
    rawEseguiConn(istruzione, id);
    return riportaEsito(latin1(istruzione));
}

bool NVsql::eseguiConn(const QString& istruzione, bool id)
{
    return eseguiConn(istruzione.toLatin1().toStdString(), id);
}

bool NVsql::eseguiRiservato(const QString& istruzione)
{
    rawEsegui(istruzione.toLatin1().toStdString(), false);
    return riportaEsito(erroreServer.toLatin1());
}

// --- locks and single values ------------------------------------------------

bool NVsql::lock(const QString& istruzione)
{
    NVRisultato risultato = queryConn(istruzione);
    return risultato && risultato.primoCampo() == QLatin1String("1");
}

bool NVsql::isFreeLock(const QString& nome)
{
    return lock(QStringLiteral("SELECT IS_FREE_LOCK(") + sqlValore(nome) + QLatin1Char(')'));
}

bool NVsql::getLock(const QString& nome, const QString& timeout)
{
    return lock(QStringLiteral("SELECT GET_LOCK(") + sqlValore(nome) + QLatin1Char(',') + sqlValore(timeout) +
                QLatin1Char(')'));
}

QString NVsql::getCampo(int indice, const QString& tabella)
{
    NVRisultato risultato = query(QStringLiteral("SELECT * FROM ") + sqlIdentificatore(tabella));
    return risultato && risultato.prossima() ? risultato.campo(indice) : QString();
}

QString NVsql::getPassword()
{
    NVRisultato risultato = query("SELECT password FROM pref_varie");
    return risultato ? risultato.primoCampo() : QString();
}

// --- time stamps --------------------------------------------------------------

QString NVsql::timestamp()
{
    return NVTempo::timestamp();
}

QString NVsql::dataDaTimestamp(const QString& ts, bool iso)
{
    return NVTempo::dataDaTimestamp(ts, iso);
}

QString NVsql::oraDaTimestamp(const QString& ts)
{
    return NVTempo::oraDaTimestamp(ts);
}

QString NVsql::dataOraDaTimestamp(const QString& ts)
{
    return NVTempo::dataOraDaTimestamp(ts);
}

// --- config.cfg ---------------------------------------------------------------

void NVsql::leggiConfig()
{
    const QString percorso = QString::fromLatin1(fileConfig);
    if (!QFile::exists(percorso)) {
        QFile nuovo(percorso);
        if (nuovo.open(QIODevice::WriteOnly)) {
            soloProprietario(percorso);
            NVImpostazioni::predefinite().scrivi(nuovo);
        }
    }
    QFile file(percorso);
    if (file.open(QIODevice::ReadOnly))
        imp.leggi(file);
}

void NVsql::scriviConfig(const QString& addr, const QString& port, const QString& user, const QString& pwd,
                         const QString& db)
{
    NVImpostazioni nuove;
    nuove.serverAddr = addr.toLatin1();
    nuove.serverPort = port.toLatin1();
    nuove.userLog = user.toLatin1();
    nuove.userPwd = pwd.toLatin1();
    nuove.dbName = db.toLatin1();
    const QString percorso = QString::fromLatin1(fileConfig);
    QSaveFile file(percorso);
    if (file.open(QIODevice::WriteOnly)) {
        nuove.scrivi(file);
        if (file.commit())
            soloProprietario(percorso);
    }
    leggiConfig();
}

// --- database set-up ------------------------------------------------------------

bool NVsql::testServer()
{
    NVConnessione prova;
    return prova.apri(imp, false);
}

bool NVsql::testDb()
{
    NVConnessione prova;
    return prova.apri(imp, true);
}

void NVsql::creaDb()
{
    errore = 0;
    NVConnessione server;
    if (!server.apri(imp, false)) {
        errore = 1;
        erroreServer = server.erroreServer();
        return;
    }
    const QString istruzione =
        QStringLiteral("CREATE DATABASE ") + sqlIdentificatore(getDbName()) + QStringLiteral(" CHARACTER SET latin1");
    if (!server.invia(istruzione.toLatin1())) {
        errore = 2;
        erroreServer = server.erroreServer();
    }
}

bool NVsql::dbVuoto()
{
    const char* istruzione = "SELECT norvel from db";
    NVConnessione conn;
    errore = 0;
    if (!conn.apri(imp)) {
        errore = 1;
        erroreServer = conn.erroreServer();
        riportaEsito(istruzione);
        return false;
    }
    if (!conn.invia(istruzione)) {
        errore = 2;
        erroreServer = conn.erroreServer();
        if (conn.codiceErrore() == erroreTabellaInesistente)
            return true;
        riportaEsito(istruzione);
        return false;
    }
    NVRisultato risultato = conn.risultato();
    return !risultato.prossima() || risultato.campo(0) != QLatin1String("Norvel!");
}

void NVsql::resetDb()
{
    QFile file(QString::fromLatin1(scriptCreazione));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> istruzioni = NVScriptSql::istruzioni(file);
    for (const QByteArray& istruzione : istruzioni)
        esegui(istruzione.toStdString());
}

double NVsql::getVersioneDb()
{
    NVRisultato risultato = query("SELECT ver FROM db");
    const QString testo = risultato && risultato.prossima() ? risultato.campo(0) : QStringLiteral("0.0");
    bool ok = false;
    const double versione = testo.trimmed().toDouble(&ok);
    return ok ? versione : 0.0;
}

bool NVsql::dbPiuRecente()
{
    return QString::fromLatin1(versioneProgramma).toDouble() < getVersioneDb();
}
