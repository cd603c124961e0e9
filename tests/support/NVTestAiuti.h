#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <type_traits>

class QTableWidget;

// Look-ups shared by the widget tests. A missing widget fails the running
// test through QtTest with the name it was looked up by; the test then goes
// on with a throw-away widget of the same type and ends cleanly instead of
// crashing the whole program.
namespace NVTest {

void segnalaMancante(const char* classe, const QString& nome);

// The child of `genitore` of type T named `nome`. For a type without a
// default constructor a missing child gives null: QVERIFY such a pointer.
template <class T> T* figlio(QObject* genitore, const QString& nome)
{
    if (T* trovato = genitore->findChild<T*>(nome))
        return trovato;
    segnalaMancante(T::staticMetaObject.className(), nome);
    if constexpr (std::is_default_constructible_v<T>) {
        T* sostituto = new T;
        if constexpr (std::is_base_of_v<QWidget, T>)
            sostituto->setParent(qobject_cast<QWidget*>(genitore));
        else
            sostituto->setParent(genitore);
        return sostituto;
    } else {
        return nullptr;
    }
}

template <class T> T* figlio(QObject* genitore, const char* nome)
{
    return figlio<T>(genitore, QLatin1String(nome));
}

// The line edit named `nome`.
QLineEdit* campo(QObject* genitore, const QString& nome);

// Clicks the push button named `nome`.
void clicca(QObject* genitore, const QString& nome);

// The texts of column `c`, top to bottom; an empty cell reads "<vuota>".
QStringList colonna(const QTableWidget* tabella, int c);

} // namespace NVTest
