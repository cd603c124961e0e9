// Fills a new database from query/resetDB.sql the way the start-up check
// does, once per run: the figure that says how long a shop's first start
// waits. Settings come from config.cfg in the working directory; the
// database named there is dropped and made again first.
#include "NVBench.h"
#include "NVConnessione.h"
#include "NVEscape.h"
#include "NVsql.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int errori = 0;
    NVBench::nessunDialogo(errori);
    NVsql sql(nullptr);
    NVConnessione server;
    if (!server.apri(sql.getImpostazioni(), false) ||
        !server.invia(("DROP DATABASE IF EXISTS " + sqlIdentificatore(sql.getDbName())).toLatin1())) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.erroreServer()));
        return 1;
    }
    sql.creaDb();
    sql.resetDb();
    if (errori > 0 || sql.dbVuoto()) {
        std::fprintf(stderr, "%d statement(s) failed\n", errori);
        return 1;
    }
    return 0;
}
