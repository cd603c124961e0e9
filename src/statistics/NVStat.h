#pragma once

#include "NVPeriodi.h"
#include "NVRiepilogo.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <array>
#include <optional>

class NVFinestra;
class NVGrafico;
class NVsql;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTextDocument;
class QTextEdit;

// The statistics screen: the summary of the archive and the stock, the
// profit by year, month or day, and the profit by customer, supplier or
// article type. Every visit (mostraTab) reads the database afresh, once per
// page and only for the page the user looks at; a resize or a change of
// choice redraws from what was read. The figures that show purchase prices
// or profit need the purchase-price password, whose one state the main
// window keeps. Each page prints through the print engine, as every other
// document does.
class NVStat : public QWidget
{
    Q_OBJECT

public:
    explicit NVStat(QWidget* parent);

    // A new visit on the given page: 0 "Riepilogo", 1 "Andamenti", 2 "Statistiche".
    bool mostraTab(int pagina);
    void ridimensiona(int w, int h);

    void mostraRiepilogo();
    void mostraAndamenti();
    void mostraStatistiche();
    // The purchase-price state has changed: the button and the page shown
    // follow it at once.
    void aggiornaPrezzi();

    QGroupBox* gruppoAndamenti;
    QGroupBox* gruppoStatistiche;
    QPushButton* pulsanteRiepilogo;
    QPushButton* pulsanteAndamenti;
    QPushButton* pulsanteStatistiche;
    QPushButton* pulsantePrezzi;
    QTextDocument* docRiepilogo;
    QTextEdit* testoRiepilogo;
    QComboBox* comboAndamenti;
    QComboBox* comboStatistiche;
    QComboBox* comboPeriodo;
    NVGrafico* graficoAndamenti;
    NVGrafico* graficoStatistiche;
    QScrollArea* areaAndamenti;
    QScrollArea* areaStatistiche;
    QTabWidget* tab;

    // Beyond this many periods, neighbouring periods share a bar.
    static constexpr int massimoBarre = 4000;

public slots:
    void cambiaTab(int indice);

private:
    struct Voci {
        QStringList nomi;
        QVector<double> valori;
    };

    void creaRiepilogo();
    void creaAndamenti();
    void creaStatistiche();
    QPushButton* creaStampa(QWidget* pagina, const char* nome);
    QLabel* creaEtichetta(QWidget* gruppo, const QString& testo, const char* nome, int x);
    QScrollArea* creaArea(QWidget* pagina, NVGrafico* grafico, const char* nome);
    NVFinestra* principale() const;
    bool prezziVisibili() const;
    void cambiaPrezzi(bool mostra);
    void aggiornaPagina();
    void adattaGrafici();

    NVRiepilogo::Cifre caricaRiepilogo();
    QList<NVPeriodi::Giorno> caricaAndamenti();
    Voci caricaStatistiche(int ripartizione);
    void stampaRiepilogo();
    void stampaGrafico(NVGrafico* grafico, const QString& cosa);

    QWidget* finestra;
    NVsql* sql;
    QLabel* labelMostraAndamenti;
    QLabel* labelMostraStatistiche;
    QLabel* labelPer;
    QWidget* paginaRiepilogo;
    QWidget* paginaAndamenti;
    QWidget* paginaStatistiche;

    // What this visit has read so far.
    std::optional<NVRiepilogo::Cifre> cifre;
    QDateTime momento;
    std::optional<QList<NVPeriodi::Giorno>> giorni;
    std::array<std::optional<Voci>, 3> voci;
};
