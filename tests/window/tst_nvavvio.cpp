#include "FintoModale.h"
#include "NVDialogSetup.h"
#include "NVFinestra.h"
#include "NVMainMenu.h"
#include "NVTestAiuti.h"
#include "NVTestDb.h"
#include "NVUtentePieno.h"
#include "NVsql.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

enum Guasto {
    NessunCreate,
    ScriptMancante,
    TabellaEliminata,
    MarchioEliminato,
    NomeVuoto,
    PortaNonNumerica,
    Bom,
    PasswordErrata,
    PortaChiusa,
    ServerSconosciuto,
    ConfigIlleggibile
};

const QByteArray utenteRidotto = "ridotto_" + QByteArray::number(QCoreApplication::applicationPid());

// Account statements, on the server alone.
void amministra(const QByteArray& istruzione)
{
    NVConnessione conn;
    QVERIFY2(conn.apri(NVTestDb::server(), false), qPrintable(conn.erroreServer()));
    QVERIFY2(conn.invia(istruzione), qPrintable(conn.erroreServer()));
}

void scriviConfig(const NVImpostazioni& imp, const QByteArray& prima = QByteArray())
{
    QFile config("config.cfg");
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(prima);
    imp.scrivi(config);
}

// A database ready for the program: tables, mark, the company record and a
// customer.
bool preparaDb(NVTestDb& db)
{
    return db.pronto() &&
           db.esegui("INSERT INTO clienti (nome, citta, note) VALUES ('Bianchi Ròsa', 'Forlì', 'prezzo 10 €')");
}

QStringList tabelle(NVTestDb& db)
{
    return db.righe("SELECT TABLE_NAME, TABLE_COLLATION FROM information_schema.TABLES WHERE TABLE_SCHEMA='" +
                    db.nome().toUtf8() + "' ORDER BY TABLE_NAME");
}

QStringList contenuto(NVTestDb& db)
{
    QStringList righe;
    for (const char* tabella : {"aziende", "clienti", "pref_varie", "db"})
        righe << db.righe(QByteArray("SELECT * FROM ") + tabella);
    righe << db.valore("SELECT COUNT(*) FROM cap").testo()
          << db.righe("SELECT * FROM cap WHERE capID IN (1, 100, 8570)");
    return righe;
}

// Answers the settings dialog: records why it came back, then saves the
// given settings or, without them, leaves the program.
FintoModale::Azione rispondi(QString& motivo, const NVImpostazioni* imp)
{
    return [&motivo, imp](QDialog* d) {
        auto* dialogo = qobject_cast<NVDialogSetup*>(d);
        if (!dialogo) {
            motivo = QStringLiteral("not the settings dialog: ") + d->metaObject()->className();
            return int(QDialog::Rejected);
        }
        motivo = dialogo->getMotivo();
        d->setResult(-1);
        d->show();
        if (!imp) {
            d->findChild<QPushButton*>("pulsanteEsci")->click();
            return d->result();
        }
        d->findChild<QLineEdit*>("editServerAddr")->setText(QString::fromLatin1(imp->serverAddr));
        d->findChild<QLineEdit*>("editServerPort")->setText(QString::fromLatin1(imp->serverPort));
        d->findChild<QLineEdit*>("editUserLog")->setText(QString::fromLatin1(imp->userLog));
        d->findChild<QLineEdit*>("editUserPwd")->setText(QString::fromLatin1(imp->userPwd));
        d->findChild<QLineEdit*>("editDbName")->setText(QString::fromLatin1(imp->dbName));
        d->findChild<QPushButton*>("pulsanteSalva")->click();
        return d->result();
    };
}

void tuttiRileggono(NVFinestra& finestra)
{
    for (NVsql* sql : finestra.findChildren<NVsql*>())
        sql->leggiConfig();
}

} // namespace

class TstNVAvvio : public QObject
{
    Q_OBJECT

private slots:
    void guasti_data();
    void guasti();
    void dialogoRifiuta_data();
    void dialogoRifiuta();
    void conversioneLatin1();
    void connessionePersa();
    void respintoAllAvvio_data();
    void respintoAllAvvio();
    void respintoDopoAvvio_data();
    void respintoDopoAvvio();
};

void TstNVAvvio::guasti_data()
{
    QTest::addColumn<int>("guasto");
    QTest::addColumn<QString>("motivo");   // the start of the dialog's reason; empty: no dialog
    QTest::addColumn<bool>("ripara");      // the dialog is answered with working settings
    QTest::addColumn<QString>("registro"); // the server's own text, in the log alone
    QTest::newRow("no CREATE right") << int(NessunCreate)
                                     << "Impossibile creare il database: l'utente \"" +
                                            QString::fromLatin1(utenteRidotto) + "\" non ha i permessi sul database \""
                                     << false << "";
    QTest::newRow("script file missing")
        << int(ScriptMancante)
        << "Impossibile riempire il database: Impossibile leggere il file resetDB.sql nella "
           "cartella "
        << false << "";
    QTest::newRow("table dropped, mark present") << int(TabellaEliminata) << "" << false << "";
    QTest::newRow("mark deleted") << int(MarchioEliminato) << "" << false << "";
    QTest::newRow("empty database name") << int(NomeVuoto) << "Nome del database mancante." << true << "";
    QTest::newRow("non-numeric port") << int(PortaNonNumerica) << "Porta del server non valida: \"33o6\"." << true
                                      << "";
    QTest::newRow("byte-order mark") << int(Bom) << "" << false << "";
    QTest::newRow("wrong password") << int(PasswordErrata)
                                    << "Collegamento al database non riuscito: il server rifiuta l'utente \"" +
                                           QString::fromLatin1(NVTestDb::server().userLog) +
                                           "\" con questa password: controlla utente e password."
                                    << true << "Access denied for user";
    QTest::newRow("refused port") << int(PortaChiusa)
                                  << "Collegamento al database non riuscito: il server 127.0.0.1 rifiuta il "
                                     "collegamento sulla porta 1: controlla la porta e che il server del database "
                                     "sia avviato."
                                  << true << "Can't connect";
    QTest::newRow("unknown host") << int(ServerSconosciuto)
                                  << "Collegamento al database non riuscito: l'indirizzo del server "
                                     "\"norvel.invalid\" non esiste: controlla di averlo scritto bene."
                                  << true << "Unknown server host";
    // A folder of that name, which no user can read, not even root: no
    // server is tried, as it would be without a file.
    QTest::newRow("settings file unreadable")
        << int(ConfigIlleggibile)
        << "Il file delle impostazioni config.cfg nella cartella <lavoro> non si può leggere: " << false << "";
}

void TstNVAvvio::guasti()
{
    QFETCH(int, guasto);
    QFETCH(QString, motivo);
    QFETCH(bool, ripara);
    QFETCH(QString, registro);
    const bool nuovo = guasto == NessunCreate || guasto == ScriptMancante;
    NVTestDb db(!nuovo);
    db.installaFile();
    if (!nuovo)
        QVERIFY(preparaDb(db));
    // Taken before the fault: a deleted mark comes back as it was.
    const QStringList prima = nuovo ? QStringList() : contenuto(db);
    NVImpostazioni imp = db.impostazioni();
    QByteArray bom;
    switch (guasto) {
    case NessunCreate:
        amministra("DROP USER IF EXISTS '" + utenteRidotto + "'@'127.0.0.1'");
        amministra("CREATE USER '" + utenteRidotto + "'@'127.0.0.1' IDENTIFIED BY 'ridotto'");
        amministra("GRANT SELECT ON *.* TO '" + utenteRidotto + "'@'127.0.0.1'");
        imp.userLog = utenteRidotto;
        imp.userPwd = "ridotto";
        break;
    case ScriptMancante:
        QVERIFY(QFile::remove("query/resetDB.sql"));
        break;
    case TabellaEliminata:
        db.esegui("DROP TABLE colori");
        db.esegui("DROP TABLE scadenze");
        break;
    case MarchioEliminato:
        db.esegui("DELETE FROM db");
        break;
    case NomeVuoto:
        imp.dbName = "";
        break;
    case PortaNonNumerica:
        imp.serverPort = "33o6";
        break;
    case Bom:
        bom = "\xEF\xBB\xBF";
        break;
    case PasswordErrata:
        imp.userPwd = "sbagliata";
        break;
    case PortaChiusa:
        imp.serverAddr = "127.0.0.1";
        imp.serverPort = "1";
        break;
    case ServerSconosciuto:
        imp.serverAddr = "norvel.invalid";
        break;
    }
    scriviConfig(imp, bom);
    if (!registro.isEmpty())
        NVTest::attendiConnessioneNelRegistro(registro);
    motivo.replace("<lavoro>", QDir::currentPath());
    if (guasto == ConfigIlleggibile) {
        QVERIFY(QFile::remove("config.cfg"));
        QVERIFY(QDir().mkdir("config.cfg"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Norvel: file delle impostazioni " +
                                                QRegularExpression::escape(QDir::current().filePath("config.cfg")) +
                                                " non leggibile: "));
        QTest::failOnWarning(QRegularExpression("connessione non riuscita"));
    }

    FintoModale modale;
    QString mostrato;
    const NVImpostazioni buone = db.impostazioni();
    if (!motivo.isEmpty())
        modale.rispondi(rispondi(mostrato, ripara ? &buone : nullptr));
    {
        NVFinestra finestra;
        QCOMPARE(finestra.isAvviato(), motivo.isEmpty() || ripara);
        QVERIFY2(motivo.isEmpty() ? mostrato.isEmpty() : mostrato.startsWith(motivo), qPrintable(mostrato));
        QVERIFY2(registro.isEmpty() || !mostrato.contains(registro), qPrintable(mostrato));
        // The dialog is the one message: no box before or after it.
        QCOMPARE(modale.visti().size(), motivo.isEmpty() ? 0 : 1);
    }
    if (guasto == NessunCreate)
        amministra("DROP USER '" + utenteRidotto + "'@'127.0.0.1'");
    if (guasto == ScriptMancante)
        QVERIFY(mostrato.contains(QDir::current().absoluteFilePath("query")));
    if (nuovo)
        return;
    // Every table is there again, in utf8mb4, and no row was touched.
    QCOMPARE(tabelle(db).size(), 22);
    for (const QString& t : tabelle(db))
        QVERIFY2(t.endsWith("|utf8mb4_general_ci"), qPrintable(t));
    QCOMPARE(contenuto(db), prima);
}

void TstNVAvvio::dialogoRifiuta_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("empty database name") << "3306"
                                         << ""
                                         << "Nome del database mancante.";
    QTest::newRow("empty port") << ""
                                << "norvel"
                                << "Porta del server: manca il valore.";
    QTest::newRow("port 0") << "0"
                            << "norvel"
                            << "Porta del server: \"0\" è fuori dai limiti (da 1 a 65.535).";
    QTest::newRow("valid") << "3306"
                           << "norvel"
                           << "";
}

void TstNVAvvio::dialogoRifiuta()
{
    QFETCH(QString, porta);
    QFETCH(QString, nome);
    QFETCH(QString, motivo);
    NVDialogSetup d(nullptr);
    d.setServerAddr("localhost");
    d.setServerPort(porta);
    d.setDbName(nome);
    d.setResult(-1);
    d.show();
    d.findChild<QPushButton*>("pulsanteSalva")->click();
    QCOMPARE(d.result(), motivo.isEmpty() ? int(QDialog::Accepted) : -1);
    QCOMPARE(d.getMotivo(), motivo);
}

// A database that an earlier version created in Latin-1 is converted at
// start-up, every row equal afterwards; texts outside Latin-1 fit then.
void TstNVAvvio::conversioneLatin1()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(preparaDb(db));
    db.esegui("ALTER DATABASE `" + db.nome().toUtf8() + "` CHARACTER SET latin1");
    for (const QString& t : tabelle(db))
        db.esegui("ALTER TABLE `" + t.section('|', 0, 0).toUtf8() + "` CONVERT TO CHARACTER SET latin1");
    QVERIFY(tabelle(db).first().endsWith("|latin1_swedish_ci"));
    const QStringList prima = contenuto(db);
    QVERIFY(prima.join("\n").contains("Forlì|"));
    QVERIFY(prima.join("\n").contains("prezzo 10 €"));

    FintoModale modale;
    NVFinestra finestra;
    QVERIFY(finestra.isAvviato());
    QVERIFY(modale.visti().isEmpty());
    QCOMPARE(contenuto(db), prima);
    QCOMPARE(tabelle(db).size(), 22);
    for (const QString& t : tabelle(db))
        QVERIFY2(t.endsWith("|utf8mb4_general_ci"), qPrintable(t));
    QCOMPARE(db.valore("SELECT DEFAULT_CHARACTER_SET_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='" +
                       db.nome().toUtf8() + "'"),
             QString("utf8mb4"));
    db.esegui("UPDATE clienti SET note='😀 Ελλάδα'");
    QCOMPARE(db.valore("SELECT note FROM clienti"), QString("😀 Ελλάδα"));
}

// The server goes away while the deadline section is held: each action says
// so once and nothing else; once the server is back the same window works.
void TstNVAvvio::connessionePersa()
{
    NVTestDb db;
    db.installaFile();
    QVERIFY(preparaDb(db));
    FintoModale modale;
    modale.attendiErrore(4);
    NVFinestra finestra;
    QVERIFY(finestra.isAvviato());
    finestra.addScadenza();
    QVERIFY(finestra.sqlLock->isConnesso());
    const QByteArray lock = "SELECT IS_USED_LOCK('" + db.nome().toUtf8() + ".scadenze')";
    const NVCampoLetto titolare = db.valore(lock);
    QVERIFY(titolare.isValore());
    QVERIFY(modale.visti().isEmpty());

    // The server stops: the lock connection is cut, and nothing answers.
    NVImpostazioni spento = db.impostazioni();
    spento.serverPort = "1";
    scriviConfig(spento);
    tuttiRileggono(finestra);
    db.esegui("KILL " + titolare.testo().toUtf8());
    QTRY_COMPARE_WITH_TIMEOUT(db.valore(lock), NVCampoLetto::nullo(), NVTest::limiteEvento);

    const QString persa = "Errore di connessione al database!";
    for (const char* azione : {"visAzienda", "visClienti", "addScadenza", "visFornitori"}) {
        modale.svuota();
        QVERIFY(QMetaObject::invokeMethod(&finestra, azione));
        QCOMPARE(modale.testi(), QStringList{persa});
        QCOMPARE(modale.ultimo().titolo, QString("Errore"));
        QCOMPARE(modale.ultimo().icona, QMessageBox::Critical);
        QCoreApplication::processEvents();
    }

    // The server is back.
    scriviConfig(db.impostazioni());
    tuttiRileggono(finestra);
    modale.svuota();
    finestra.addScadenza();
    QVERIFY(modale.visti().isEmpty());
    QVERIFY(finestra.sqlLock->isConnesso());
    QVERIFY(db.valore(lock).isValore());
    finestra.visAzienda();
    QVERIFY(modale.visti().isEmpty());
    QCOMPARE(db.valore(lock), NVCampoLetto::nullo());
}

void TstNVAvvio::respintoAllAvvio_data()
{
    QTest::addColumn<bool>("bloccato"); // the account locked, as a restore leaves it; else the server full
    QTest::addColumn<bool>("riprova");
    QTest::newRow("full: retry once a connection is free") << false << true;
    QTest::newRow("full: leave the program") << false << false;
    QTest::newRow("account locked: retry once unlocked") << true << true;
    QTest::newRow("account locked: leave the program") << true << false;
}

// A server with no connection left for the workstation, or the program's
// account locked while a backup is restored, has the right settings: the
// user is told so, and may try again or leave, never sent to the settings
// dialog; the server's own text goes to the log alone. Each try is one
// connection and the box again while the server still turns it away; the
// start goes on once it lets the workstation in.
void TstNVAvvio::respintoAllAvvio()
{
    QFETCH(bool, bloccato);
    QFETCH(bool, riprova);
    NVTestDb db;
    db.installaFile();
    QVERIFY(preparaDb(db));
    NVUtentePieno utente;
    scriviConfig(utente.impostazioni(db));
    QFile config("config.cfg");
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QByteArray scritta = config.readAll();
    config.close();
    if (bloccato)
        utente.limita(0); // unlocked, the account has room for every connection of the start
    QVERIFY(utente.respingi(db, bloccato));
    const QString motivo = bloccato ? "this account is locked" : "max_user_connections";
    FintoModale modale;
    if (riprova) {
        // the first try finds the server still turning the workstation away
        modale.rispondi([&](QDialog*) {
            NVTest::attendiConnessioneNelRegistro(motivo);
            return int(QMessageBox::Retry);
        });
        modale.rispondi([&](QDialog*) {
            if (bloccato)
                utente.sblocca();
            else
                utente.limita(0);
            return int(QMessageBox::Retry);
        });
    } else {
        modale.rispondi(QMessageBox::Close);
    }
    NVTest::attendiConnessioneNelRegistro(motivo);
    {
        NVFinestra finestra;
        QCOMPARE(finestra.isAvviato(), riprova);
    }
    QCOMPARE(modale.visti().size(), riprova ? 2 : 1);
    for (const FintoModale::Box& box : modale.visti()) {
        QCOMPARE(box.classe, QString("QMessageBox"));
        QCOMPARE(box.titolo, QString("Errore"));
        QCOMPARE(box.icona, QMessageBox::Critical);
        QCOMPARE(box.testo, bloccato ? NVTest::utenteBloccato : NVTest::serverPieno);
        QCOMPARE(box.pulsanti, (QStringList{"Riprova", "Esci dal programma"}));
    }
    QVERIFY(config.open(QIODevice::ReadOnly));
    QCOMPARE(config.readAll(), scritta);
}

void TstNVAvvio::respintoDopoAvvio_data()
{
    QTest::addColumn<bool>("bloccato"); // the account locked, as a restore leaves it; else the server full
    QTest::newRow("full") << false;
    QTest::newRow("account locked") << true;
}

// Once started, a full server, or the account locked by a restore that found
// the workstation without a connection, stops each action with its one
// message, and the same window works again when a connection is free or the
// account unlocked.
void TstNVAvvio::respintoDopoAvvio()
{
    QFETCH(bool, bloccato);
    NVTestDb db;
    db.installaFile();
    QVERIFY(preparaDb(db));
    NVUtentePieno utente;
    utente.limita(0);
    scriviConfig(utente.impostazioni(db));
    FintoModale modale;
    NVFinestra finestra;
    QVERIFY(finestra.isAvviato());
    QVERIFY(modale.visti().isEmpty());

    QVERIFY(utente.respingi(db, bloccato));
    for (const char* azione : {"visAzienda", "visClienti", "addScadenza", "visFornitori"}) {
        modale.svuota();
        modale.attendiErrore();
        NVTest::attendiConnessioneNelRegistro(bloccato ? "this account is locked" : "max_user_connections");
        QVERIFY(QMetaObject::invokeMethod(&finestra, azione));
        QCOMPARE(modale.testi(), QStringList{bloccato ? NVTest::utenteBloccato : NVTest::serverPieno});
        QCOMPARE(modale.ultimo().titolo, QString("Errore"));
        QCoreApplication::processEvents();
    }

    // room again on the server (the program keeps more than one connection),
    // or the account unlocked
    if (bloccato)
        utente.sblocca();
    else
        utente.limita(0);
    modale.svuota();
    finestra.addScadenza();
    QVERIFY(modale.visti().isEmpty());
    QVERIFY(finestra.sqlLock->isConnesso());
    finestra.visAzienda();
    QVERIFY(modale.visti().isEmpty());
}

QTEST_MAIN(TstNVAvvio)
#include "tst_nvavvio.moc"
