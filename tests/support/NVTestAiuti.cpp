#include "NVTestAiuti.h"

#include <QTableWidget>

namespace NVTest {

void segnalaMancante(const char* classe, const QString& nome)
{
    QTest::qFail(qPrintable(QStringLiteral("no %1 named \"%2\"").arg(QLatin1String(classe), nome)), __FILE__, __LINE__);
}

QLineEdit* campo(QObject* genitore, const QString& nome)
{
    return figlio<QLineEdit>(genitore, nome);
}

void clicca(QObject* genitore, const QString& nome)
{
    figlio<QPushButton>(genitore, nome)->click();
}

QStringList colonna(const QTableWidget* tabella, int c)
{
    QStringList testi;
    for (int r = 0; r < tabella->rowCount(); ++r) {
        const QTableWidgetItem* cella = tabella->item(r, c);
        testi << (cella ? cella->text() : QStringLiteral("<vuota>"));
    }
    return testi;
}

} // namespace NVTest
