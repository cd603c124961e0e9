#include "NVProgrammiEsterni.h"

#include <QStandardPaths>

const QStringList NVProgrammiEsterni::calcolatrici{QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                                   QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
                                                   QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};

const QStringList NVProgrammiEsterni::rubriche{QStringLiteral("gnome-contacts"), QStringLiteral("kaddressbook")};

QString NVProgrammiEsterni::trova(const QStringList& candidati)
{
    for (const QString& nome : candidati) {
        const QString percorso = QStandardPaths::findExecutable(nome);
        if (!percorso.isEmpty())
            return percorso;
    }
    return QString();
}

QString NVProgrammiEsterni::fileManuale(const QString& cartellaLavoro)
{
    return cartellaLavoro + QStringLiteral("/docs/it/index.html");
}

QUrl NVProgrammiEsterni::manuale(const QString& cartellaLavoro)
{
    return QUrl::fromLocalFile(fileManuale(cartellaLavoro));
}
