#pragma once

#include <QWidget>

class QPushButton;
class QToolBar;

// The strip of large buttons under the menu bar: a section's "new" and "list"
// buttons and the way back to the start menu, or only the exit button while
// the start menu is up. It moves the toolbar so that it starts where the bar
// ends. The main window wires the buttons and names the section shown.
class NVBarra : public QWidget
{
    Q_OBJECT

public:
    explicit NVBarra(QWidget* parent);

    void setToolBar(QToolBar* barra);
    void nascondiPulsanti();
    void mostraSezione(const QString& sezione);

    QPushButton* pulsanteNuovoFornitore;
    QPushButton* pulsanteVisualizzaFornitori;
    QPushButton* pulsanteNuovoCliente;
    QPushButton* pulsanteVisualizzaClienti;
    QPushButton* pulsanteCaricoMerce;
    QPushButton* pulsanteVisualizzaMagazzino;
    QPushButton* pulsanteNuovoDdt;
    QPushButton* pulsanteVisualizzaDdt;
    QPushButton* pulsanteNuovaTipologia;
    QPushButton* pulsanteVisualizzaTipologie;
    QPushButton* pulsanteNuovoServizio;
    QPushButton* pulsanteVisualizzaServizi;
    QPushButton* pulsanteNuovoColore;
    QPushButton* pulsanteVisualizzaColori;
    QPushButton* pulsanteNuovoFondo;
    QPushButton* pulsanteVisualizzaFondi;
    QPushButton* pulsanteNuovoTacco;
    QPushButton* pulsanteVisualizzaTacchi;
    QPushButton* pulsanteNuovaStagione;
    QPushButton* pulsanteVisualizzaStagioni;
    QPushButton* pulsanteNuovaFattura;
    QPushButton* pulsanteVisualizzaFatture;
    QPushButton* pulsanteNuovaScadenza;
    QPushButton* pulsanteVisualizzaScadenze;
    QPushButton* pulsanteMenuPrincipale;
    QPushButton* pulsanteEsci;

private:
    QPushButton* crea(const char* nome, const QString& testo, const char* icona);
    // The "new" and "list" buttons of a section name; both null for the
    // names without them.
    QPair<QPushButton*, QPushButton*> pulsantiSezione(const QString& sezione) const;
    void mostraIn(QPushButton* pulsante, int x);

    QToolBar* toolBar = nullptr;
};
