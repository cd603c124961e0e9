#include "NVUtentePieno.h"

#include "NVTestAiuti.h"
#include "NVTestDb.h"

#include <QCoreApplication>
#include <QTest>

namespace {

const QByteArray password = "pieno";

void amministra(const QByteArray& istruzione)
{
    NVConnessione conn;
    QVERIFY2(conn.apri(NVTestDb::server(), false), qPrintable(conn.erroreServer()));
    QVERIFY2(conn.invia(istruzione), qPrintable(conn.erroreServer()));
    conn.scartaRisultato();
}

} // namespace

NVUtentePieno::NVUtentePieno() : nome("pieno_" + QByteArray::number(QCoreApplication::applicationPid()))
{
    amministra("DROP USER IF EXISTS '" + nome + "'@'127.0.0.1'");
    amministra("CREATE USER '" + nome + "'@'127.0.0.1' IDENTIFIED BY '" + password + "' WITH MAX_USER_CONNECTIONS 1");
    amministra("GRANT ALL ON *.* TO '" + nome + "'@'127.0.0.1'");
}

NVUtentePieno::~NVUtentePieno()
{
    libera();
    amministra("DROP USER IF EXISTS '" + nome + "'@'127.0.0.1'");
}

NVImpostazioni NVUtentePieno::impostazioni(const NVTestDb& db) const
{
    NVImpostazioni imp = db.impostazioni();
    imp.userLog = nome;
    imp.userPwd = password;
    return imp;
}

bool NVUtentePieno::occupa(const NVTestDb& db)
{
    occupante = std::make_unique<NVConnessione>();
    if (occupante->apri(impostazioni(db)) && occupante->invia("SELECT CONNECTION_ID()")) {
        idOccupante = occupante->risultato().primoCampo().toLatin1();
        return true;
    }
    QTest::qFail(qPrintable(occupante->erroreServer()), __FILE__, __LINE__);
    return false;
}

void NVUtentePieno::libera()
{
    if (!occupante)
        return;
    occupante.reset();
    NVConnessione conn;
    QVERIFY2(conn.apri(NVTestDb::server(), false), qPrintable(conn.erroreServer()));
    // The server ends a closed connection a moment after the client.
    QTRY_VERIFY_WITH_TIMEOUT(
        conn.invia("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + idOccupante) &&
            conn.risultato().primoCampo() == QLatin1String("0"),
        NVTest::limiteEvento);
}

void NVUtentePieno::limita(int connessioni)
{
    libera();
    NVConnessione conn;
    QVERIFY2(conn.apri(NVTestDb::server(), false), qPrintable(conn.erroreServer()));
    // The server counts a killed connection out only once it has ended it,
    // and the program may open its ready connections meanwhile (it does so
    // when it next waits for the user): each try ends whatever is there.
    const auto nessuna = [&] {
        if (!conn.invia("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = '" + nome + "'"))
            return false;
        NVRisultato aperte = conn.risultato();
        if (aperte.numRighe() == 0)
            return true;
        while (aperte.prossima())
            conn.invia("KILL " + aperte.campo(0).toLatin1());
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(nessuna(), NVTest::limiteEvento);
    amministra("ALTER USER '" + nome + "'@'127.0.0.1' WITH MAX_USER_CONNECTIONS " + QByteArray::number(connessioni));
}
