#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class NVsql;
class QComboBox;

// Stand-in for the goods-loading screen until that screen is built.
class NVCarico : public QWidget
{
    Q_OBJECT

public:
    explicit NVCarico(QWidget* parent);

    // The size labels, option-field names and the `tipi_articolo` columns
    // that the article-type screens are set up with.
    QStringList getMisure() const { return misure; }
    QStringList getOpzioni() const { return opzioni; }
    int getColonnaIva() const { return colonnaIva; }
    int getColonnaOpzioni() const { return colonnaOpzioni; }
    int ultimaColonna() const { return primaColonnaMisure + numMisure + 5; }
    bool caricaFornitori();
    bool caricaTipi();
    void resetGriglia() {}
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QComboBox* comboFornitori;

private:
    // Fills the lists once, before the grid is built; returns the number of
    // size labels.
    int creaMisure();

    NVsql* sql;
    QStringList misure;
    QStringList opzioni;
    QStringList intestazioni;
    int numMisure = 0;
    int numOpzioni = 0;
    int primaColonnaMisure;
    int colonnaOpzioni;
    int colonnaIva;
    int colonnaSconto;
};
