#pragma once

#include "NVCartella.h"

#include <QCoreApplication>
#include <QObject>
#include <QProgressDialog>

class NVPagine;
class QPagedPaintDevice;
class QPainter;

// Runs a print job (NVPagine) on its device a page at a time, under a busy
// window over `finestra` that appears once the job has lasted a moment:
// it says how far the job has gone ("Righe stampate: 3.200 di 100.000", or
// pages) and offers "Annulla". The window's event loop turns after every
// page, so the window lives while a long list prints (NVPolso) and
// "Annulla" is heard at the end of the page being drawn. Until the busy
// window shows, the user's clicks and keys wait, so that no other action
// starts meanwhile; once it shows, it keeps them from the window below.
//
// The same busy window waits for the calls on the folder a PDF goes to,
// which run apart (NVCartellaDocumenti): it says what is under way, and its
// "Annulla" stops them at any step.
class NVAttesaStampa : private QObject
{
    Q_DECLARE_TR_FUNCTIONS(NVAttesaStampa)

public:
    enum class Esito { stampato, annullato, fallito };

    // `nome` says what is printed; `oggetto` names the busy window, for
    // tests: "attesaStampa" while pages are drawn and saved, "attesaCartella"
    // while the folder of a PDF is prepared before the print dialog.
    NVAttesaStampa(QWidget* finestra, const QString& nome, const QString& oggetto = QStringLiteral("attesaStampa"));

    // Stopped by "Annulla", the page open when it was heard is marked as
    // the last of an incomplete document before the device is closed; a
    // device that could not start or end gives `fallito`.
    Esito stampa(QPagedPaintDevice* dispositivo, NVPagine& pagine);

    // What a work on a folder hears of this window: its "Annulla", and its
    // text while a write has waited for the folder longer than the bound;
    // the seams a test gives.
    NVCartella::Sorveglianza sorveglianza(const NVCartella::Varco& varco, const NVCartella::Scrittore& scrittore);
    // Says what the work on a folder does, `fatti` of `totale` (a busy bar
    // while `totale` is 0).
    void inCartella(const QString& testo, qint64 fatti, qint64 totale);

    // How long a job goes before its busy window shows.
    static constexpr int millisecondiPrimaDiMostrare = 500;

private:
    // Until the busy window shows, the user's clicks and keys go nowhere.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    Esito disegnaTutte(QPainter& pittore, QPagedPaintDevice* dispositivo, NVPagine& pagine);
    void avanza(const NVPagine& pagine);
    void giraCiclo();
    static void segnaIncompleta(QPainter& pittore);

    QProgressDialog attesa;
    QString nome;
};
