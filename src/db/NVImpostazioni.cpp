/*
 * Keeps the connection settings in a text file of key and value lines and checks them before use.
 * Reading and writing share one table that ties each key to its member, so the two cannot disagree
 * on a name. Loading fills the object from the file, or records why it could not, and difetto
 * reports that reason ahead of its own checks. Saving and first creation take the shared file's
 * lock before they write, and both end in the same owner-only rewrite.
 */
#include "NVImpostazioni.h"

#include "NVFileCondiviso.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace {

// Ties a key's text to the member that holds its value, through a pointer to member, so one loop
// can serve every setting.
struct Chiave {
    const char* nome;
    QByteArray NVImpostazioni::*campo;
};

// The order here is the order of the lines scrivi writes. A setting added to the table is read and
// written with no other change.
const Chiave chiavi[] = {
    {"SERVER_ADDR", &NVImpostazioni::serverAddr}, {"SERVER_PORT", &NVImpostazioni::serverPort},
    {"USER_LOG", &NVImpostazioni::userLog},       {"USER_PWD", &NVImpostazioni::userPwd},
    {"DB_NAME", &NVImpostazioni::dbName},
};

// The line feed goes first, as it hides the carriage return: "root\r\n" becomes "root\n" without
// it, and then "root". A last line with no ending comes back unchanged.
QByteArray senzaFineRiga(QByteArray riga)
{
    if (riga.endsWith('\n'))
        riga.chop(1);
    if (riga.endsWith('\r'))
        riga.chop(1);
    return riga;
}

// The match is exact, case and spaces included: "[DB_NAME]" and "DB_NAME" are found, "db_name" is
// not. The pointer returned is into the static table, so it stays valid.
const Chiave* cercaChiave(const QByteArray& riga)
{
    for (const Chiave& chiave : chiavi) {
        const QByteArray nome(chiave.nome);
        if (riga == nome || riga == '[' + nome + ']')
            return &chiave;
    }
    return nullptr;
}

// Returns a reference, so the same function serves to read the port and to replace it.
QByteArray& portaPredefinita()
{
    static QByteArray porta;
    return porta;
}

// The file holds the database password: no one else may read it, not even
// for a moment.
bool salvaSu(NVFileCondiviso& file, const NVImpostazioni& imp)
{
    // The text is composed in memory first, so that the shared file receives it in a single write.
    QBuffer testo;
    testo.open(QIODevice::WriteOnly);
    imp.scrivi(testo);
    return file.scrivi(testo.data(), QFile::ReadOwner | QFile::WriteOwner);
}

// Opens for reading a file that is there; the reason, naming it, when it
// cannot be opened, which is logged.
QString apriInLettura(QFile& file)
{
    if (file.open(QIODevice::ReadOnly))
        return QString();
    const QFileInfo info(file.fileName());
    qWarning().noquote() << QStringLiteral("Norvel: file delle impostazioni %1 non leggibile: %2")
                                .arg(info.absoluteFilePath(), file.errorString());
    return QCoreApplication::translate("NVImpostazioni",
                                       "Il file delle impostazioni %1 nella cartella %2 non si può leggere: %3. "
                                       "Deve essere un file leggibile e scrivibile dall'utente che avvia il "
                                       "programma.")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), file.errorString());
}

// A name that a dangling link takes is not free either.
bool presente(const QString& percorso)
{
    // exists() follows a link and is false when its target is gone, hence the second test.
    const QFileInfo info(percorso);
    return info.exists() || info.isSymLink();
}

} // namespace

void NVImpostazioni::impostaPortaPredefinita(const QByteArray& porta)
{
    portaPredefinita() = porta;
}

NVImpostazioni NVImpostazioni::predefinite()
{
    NVImpostazioni imp;
    imp.serverAddr = taglia(QSysInfo::machineHostName().toLatin1());
    imp.serverPort = portaPredefinita().isEmpty() ? QByteArray("3306") : portaPredefinita();
    imp.userLog = "root";
    imp.dbName = "norvel";
    return imp;
}

QByteArray NVImpostazioni::taglia(const QByteArray& valore)
{
    return valore.left(lunghezzaMassima);
}

void NVImpostazioni::leggi(QIODevice& file)
{
    // Peeked at before it is skipped, so a file without the mark loses none of its first key.
    const QByteArray bom("\xEF\xBB\xBF");
    if (file.peek(bom.size()) == bom)
        file.skip(bom.size());
    while (!file.atEnd()) {
        const QByteArray chiave = senzaFineRiga(file.readLine());
        // A key on the last line has no value line and sets its member to empty. Lines are
        // consumed strictly in pairs, so a stray blank line counts as an unknown key and takes the
        // line after it as its value.
        const QByteArray valore = file.atEnd() ? QByteArray() : senzaFineRiga(file.readLine());
        if (const Chiave* trovata = cercaChiave(chiave))
            this->*(trovata->campo) = taglia(valore);
    }
}

bool NVImpostazioni::carica(const QString& percorso)
{
    // Cleared first, or the reason of an earlier failed load would still make difetto reject
    // settings that now read well.
    illeggibile.clear();
    if (!presente(percorso))
        return true;
    QFile file(percorso);
    illeggibile = apriInLettura(file);
    if (!illeggibile.isEmpty())
        return false;
    leggi(file);
    return true;
}

void NVImpostazioni::scrivi(QIODevice& file) const
{
    for (const Chiave& chiave : chiavi) {
        file.write('[' + QByteArray(chiave.nome) + "]\n");
        file.write(this->*(chiave.campo) + '\n');
    }
}

bool NVImpostazioni::salva(const QString& percorso) const
{
    NVFileCondiviso file(percorso);
    if (!file.blocca())
        return false;
    QFile vecchio(percorso);
    // Checked under the lock, before anything is written. A dangling link counts as present and
    // fails to open, so it too is refused.
    if (presente(percorso) && !apriInLettura(vecchio).isEmpty()) {
        qWarning().noquote()
            << QStringLiteral("Norvel: file %1 non aggiornato, resta com'era: non si può leggere").arg(percorso);
        return false;
    }
    return salvaSu(file, *this);
}

bool NVImpostazioni::creaSeManca(const QString& percorso)
{
    // A look without the lock, which spares the usual case, a file already there, any wait; the
    // answer is asked again once the lock is held.
    if (QFile::exists(percorso))
        return true;
    NVFileCondiviso file(percorso);
    if (!file.blocca())
        return false;
    // Another instance may have written it meanwhile.
    if (file.esiste())
        return true;
    return salvaSu(file, predefinite());
}

QString NVImpostazioni::difetto(bool conDb) const
{
    if (!illeggibile.isEmpty())
        return illeggibile;
    bool numero = false;
    // toUInt alone is not enough: "abc" and "-1" fail the conversion, while "0" and "70000"
    // convert and are caught by the range.
    const uint porta = serverPort.toUInt(&numero);
    if (!numero || porta == 0 || porta > 65535)
        return QCoreApplication::translate("NVImpostazioni", "Porta del server non valida: \"%1\".")
            .arg(QString::fromLatin1(serverPort));
    if (conDb && dbName.isEmpty())
        return QCoreApplication::translate("NVImpostazioni", "Nome del database mancante.");
    return QString();
}

NVImpostazioni::Accesso NVImpostazioni::rendiPrivato(const QString& percorso)
{
    constexpr QFile::Permissions altri =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // With mode 0644 the group and other read bits match the mask, so the file goes on to be
    // restricted; with 0600 nothing matches. A missing file fails isFile() and ends here too.
    if (!QFileInfo(percorso).isFile() || !(QFile::permissions(percorso) & altri))
        return Accesso::Privato;
    return QFile::setPermissions(percorso, QFile::ReadOwner | QFile::WriteOwner) ? Accesso::Ristretto
                                                                                 : Accesso::NonRistretto;
}
