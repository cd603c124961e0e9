#pragma once

#include <QString>
#include <QWidget>

class QTableWidget;

// Stand-in for the print engine until that screen is built.
class NVStampante : public QWidget
{
    Q_OBJECT

public:
    explicit NVStampante(QWidget* parent);

    void stampaEtichette(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaMagazzino(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaIntestAzi(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaIntestFor(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaIntestCli(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaFornitori(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaServizi(QTableWidget* tabella) { Q_UNUSED(tabella) }
    void stampaClienti() {}
    void stampaFattura(const QString& id) { Q_UNUSED(id) }
    void stampaBolla(const QString& id) { Q_UNUSED(id) }
};
