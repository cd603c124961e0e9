#pragma once

#include <QString>
#include <QWidget>

class QAction;
class QComboBox;
class QPushButton;
class QTableWidget;

// Stand-in for the warehouse view until that screen is built.
class NVScarico : public QWidget
{
    Q_OBJECT

public:
    explicit NVScarico(QWidget* parent);

    void visMagazzino() {}
    void caricaFornitori(const QString& id) { Q_UNUSED(id) }
    int contaSelezionati(int colonna) const;
    int getRigaSelezionata(int colonna) const;
    void scaricaMerce(const QString& codice, bool rapida)
    {
        Q_UNUSED(codice)
        Q_UNUSED(rapida)
    }
    void hidePrezzo(bool mostra) { Q_UNUSED(mostra) }
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QTableWidget* tabella;
    QComboBox* comboStato;
    QPushButton* pulsanteVisualizza;
    QAction* azioneVisualizza;
    QAction* azioneEtichette;
    QAction* azioneStampa;
    // True while the purchase-price columns are hidden.
    bool prezziNascosti = true;
};
