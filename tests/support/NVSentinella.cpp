/*
 * Runs SQL over a raw MySQL connection, either directly or from a thread that repeats a query
 * until it yields a value and then runs an action. The connection and the first error are shared
 * without a lock, so between quando() and fine() they belong to that thread; fine() joins it
 * before reading the outcome.
 */
#include "NVSentinella.h"

#include "NVImpostazioni.h"

#include <QTest>
#include <mysql.h>

NVSentinella::NVSentinella(const NVImpostazioni& imp)
{
    mysql = mysql_init(nullptr);
    // A server that stops answering fails the statement rather than the run.
    const unsigned int risposta = 60;
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &risposta);
    mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &risposta);
    if (!mysql_real_connect(mysql, imp.serverAddr.constData(), imp.userLog.constData(), imp.userPwd.constData(),
                            imp.dbName.constData(), imp.serverPort.toUInt(), nullptr, 0)) {
        annota("connect");
        QTest::qFail(qPrintable(errore), __FILE__, __LINE__);
    }
}

NVSentinella::~NVSentinella()
{
    // Set before the join, or the thread could go on asking until its limit.
    basta = true;
    if (filo.joinable())
        filo.join();
    mysql_close(mysql);
}

void NVSentinella::annota(const QByteArray& istruzione)
{
    // mysql_error() describes the latest call only, so it is read right after the failure; later
    // errors do not replace the first.
    if (errore.isEmpty())
        errore = QStringLiteral("%1: %2").arg(QString::fromUtf8(istruzione), QString::fromUtf8(mysql_error(mysql)));
}

bool NVSentinella::invia(const QByteArray& istruzione)
{
    if (mysql_real_query(mysql, istruzione.constData(), istruzione.size()) != 0) {
        annota(istruzione);
        return false;
    }
    return true;
}

bool NVSentinella::esegui(const QByteArray& istruzione)
{
    if (!invia(istruzione))
        return false;
    // The result must be fetched even if unwanted, or the connection refuses the next statement.
    // One without rows gives null, which mysql_free_result() accepts.
    mysql_free_result(mysql_store_result(mysql));
    return true;
}

NVCampoLetto NVSentinella::leggi(const QByteArray& istruzione)
{
    if (!invia(istruzione))
        return NVCampoLetto::nessunaRiga(istruzione);
    MYSQL_RES* risultato = mysql_store_result(mysql);
    MYSQL_ROW riga = risultato ? mysql_fetch_row(risultato) : nullptr;
    // Tells apart no row, a NULL field and a text, which is converted before the result that holds
    // it is freed.
    NVCampoLetto campo = !riga      ? NVCampoLetto::nessunaRiga(istruzione)
                         : !riga[0] ? NVCampoLetto::nullo(istruzione)
                                    : NVCampoLetto::testo(QString::fromUtf8(riga[0]), istruzione);
    mysql_free_result(risultato);
    return campo;
}

void NVSentinella::quando(const QByteArray& domanda, Azione azione, std::chrono::milliseconds limite)
{
    domandaAttesa = domanda;
    filo = std::thread([this, domanda, azione = std::move(azione), limite] {
        const auto fine = std::chrono::steady_clock::now() + limite;
        while (!basta && std::chrono::steady_clock::now() < fine) {
            if (!invia(domanda))
                return;
            MYSQL_RES* risultato = mysql_store_result(mysql);
            MYSQL_ROW riga = risultato ? mysql_fetch_row(risultato) : nullptr;
            // Copied here because the row's memory goes with the result.
            const QByteArray campo = riga && riga[0] ? QByteArray(riga[0]) : QByteArray();
            const bool trovata = riga && riga[0];
            mysql_free_result(risultato);
            if (trovata) {
                azione(*this, campo);
                // Set after the action, so it also means that the action has finished.
                arrivata = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

bool NVSentinella::fine()
{
    basta = true;
    if (filo.joinable())
        filo.join();
    // A query that never gave a value is a failure too, unless an earlier error already explains
    // it.
    if (!domandaAttesa.isEmpty() && !arrivata && errore.isEmpty())
        errore = QStringLiteral("never answered with a row: %1").arg(QString::fromUtf8(domandaAttesa));
    if (errore.isEmpty())
        return true;
    QTest::qFail(qPrintable(errore), __FILE__, __LINE__);
    return false;
}
