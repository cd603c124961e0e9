#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QMessageBox;
class QPushButton;
class QScrollArea;
class QSlider;
class QSpinBox;

// "Anteprima di stampa": the pages of a sheet print job, one at a time, at a
// chosen zoom. The print engine paints each page into `immaginePagina` and
// answers the printer, settings, page and start-cell controls; the dialog
// holds the page, its number within the job's page count and the zoom, and
// ends accepted (" Avvia stampa") or rejected (nothing is printed).
class NVDialogAnteprima : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogAnteprima(QWidget* parent);

    // A new white page of that size in pixels, in place of the old one.
    void creaPagina(int larghezza, int altezza);
    // Shows the page at the current zoom with its number.
    void aggiornaAnteprima();
    // Pages of the job; page numbers stay between 1 and this count.
    void setNumeroPagine(int pagine);
    int getNumeroPagine() const { return numeroPagine; }
    float getZoom() const { return fattoreZoom; }

    QPushButton* pulsanteAvvia;
    QPushButton* pulsanteAnnulla;
    QPushButton* pulsanteStampante;
    QPushButton* pulsanteStampe;
    QPushButton* pulsanteZoomPiu;
    QPushButton* pulsanteZoomMeno;
    QPushButton* pulsanteZoom100;
    QPushButton* pulsantePrec;
    QPushButton* pulsanteSucc;
    QPushButton* pulsantePrima;
    QSpinBox* spinRiga;
    QSpinBox* spinColonna;
    QImage immaginePagina;

public slots:
    void zoomBarra(int percento);
    void zoom100();
    void zoomPiu();
    void zoomMeno();
    int getPagina() const { return numeroPagina; }
    void setPagina(int pagina);
    void addPagina(int passo);

private:
    QPushButton* pulsante(const QString& icona, const QString& testo, const QRect& geometria, const char* nome);
    QLabel* didascalia(const QString& testo, const QRect& geometria);
    QSpinBox* spin(const QRect& geometria, const char* nome, const QString& rifiuto);

    int numeroPagina = 1;
    int numeroPagine = 1;
    float fattoreZoom = 1.0F;
    QSlider* barraZoom;
    QScrollArea* scrollPagina;
    QLabel* etichettaPagina;
    QLabel* etichettaNumero;
    QMessageBox* msgAvviso;
};
