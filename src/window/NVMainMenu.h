#pragma once

#include <QWidget>

class QGroupBox;
class QPushButton;

// The start screen: ten large buttons in three groups leading to the main
// sections. The main window wires the buttons and shows or hides the panel.
class NVMainMenu : public QWidget
{
    Q_OBJECT

public:
    explicit NVMainMenu(QWidget* parent);

    QGroupBox* gruppoArchivio;
    QGroupBox* gruppoMagazzino;
    QGroupBox* gruppoDocumenti;
    QPushButton* pulsanteFornitori;
    QPushButton* pulsanteClienti;
    QPushButton* pulsanteAzienda;
    QPushButton* pulsanteMagazzino;
    QPushButton* pulsanteCarico;
    QPushButton* pulsanteCassaRapida;
    QPushButton* pulsanteFatture;
    QPushButton* pulsanteDocumentiTrasporto;
    QPushButton* pulsanteScadenze;
    QPushButton* pulsanteStatistiche;

private:
    QGroupBox* creaGruppo(const char* nome, const QString& titolo, int x);
    QPushButton* creaPulsante(QGroupBox* gruppo, const char* nome, const QString& testo, const char* icona, int y);
};
