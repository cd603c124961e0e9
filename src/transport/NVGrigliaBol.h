#pragma once

#include "NVGriglia.h"

class QComboBox;

// The list of stored D.D.T.s, filtered by supplier, reason, carriage and
// carrier, newest first. Viewing and printing belong to the main window; a
// D.D.T. is never deleted, so the grid offers no deletion.
class NVGrigliaBol : public NVGriglia
{
    Q_OBJECT

public:
    explicit NVGrigliaBol(QWidget* parent);

    void caricaFornitori(const QString& id);
    void ridimensiona(int w, int h) override;

    QComboBox* comboFornitori;
    QComboBox* comboMezzo;
    QComboBox* comboPorto;
    QLineEdit* editCausale;
    QLineEdit* editAspetto;
    QLineEdit* editColli;
    QLineEdit* editPeso;
    QLineEdit* editVettore;

public slots:
    void visBolle(int indice);
    void visBolle();
    void resRicerca() override;

protected:
    void cerca() override { visBolle(); }
    void cancella() override {}

private:
    QString istruzioneRicerca() const;
    QComboBox* creaCombo(const char* nome, const QString& etichetta, const QRect& geometriaEtichetta,
                         const QRect& geometria);
};
