#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class NVTabellaMagazzino;
class QTableWidget;

// Stand-in for the print engine until that screen is built.
class NVStampante : public QWidget
{
    Q_OBJECT

public:
    explicit NVStampante(QWidget* parent);

    void stampaEtichette(const QStringList& chiavi) { Q_UNUSED(chiavi) }
    void stampaMagazzino(NVTabellaMagazzino* tabella) { Q_UNUSED(tabella) }
    void stampaIntestAzi(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaIntestFor(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaIntestCli(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaFornitori(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaServizi(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaClienti() {}
    void stampaFattura(const QString& id) { Q_UNUSED(id) }
    void stampaBolla(const QString& id) { Q_UNUSED(id) }
};
