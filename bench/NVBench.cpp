#include "NVBench.h"

#include "NVConnessione.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace NVBench {

MYSQL* apri(const NVImpostazioni& imp)
{
    MYSQL* m = mysql_init(nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(m, imp.serverAddr.constData(), imp.userLog.constData(), imp.userPwd.constData(),
                            imp.dbName.constData(), imp.serverPort.toUInt(), nullptr, 0)) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        std::exit(1);
    }
    return m;
}

bool esegui(MYSQL* m, const QByteArray& istruzione)
{
    if (mysql_real_query(m, istruzione.constData(), static_cast<unsigned long>(istruzione.size())) != 0) {
        std::fprintf(stderr, "%s\n", mysql_error(m));
        return false;
    }
    if (MYSQL_RES* r = mysql_store_result(m)) {
        while (mysql_fetch_row(r)) {
        }
        mysql_free_result(r);
    }
    return true;
}

bool esegui(NVConnessione& conn, const QByteArray& istruzione)
{
    if (conn.invia(istruzione)) {
        conn.scartaRisultato();
        return true;
    }
    std::fprintf(stderr, "%s\n", qPrintable(conn.erroreServer()));
    return false;
}

double ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

bool preparazione(int argc, char** argv)
{
    return argc > 1 && QByteArray(argv[1]) == "prepara";
}

void rispondi(int& errori, const NVModale::Gestore& risposta)
{
    NVModale::impostaGestore([&errori, risposta](QDialog* d) {
        if (auto* box = qobject_cast<QMessageBox*>(d); box && box->icon() == QMessageBox::Critical)
            ++errori;
        return risposta(d);
    });
}

void nessunDialogo(int& errori)
{
    NVModale::impostaGestore([&errori](QDialog*) {
        ++errori;
        return int(QDialog::Accepted);
    });
}

} // namespace NVBench
