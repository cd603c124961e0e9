#pragma once

#include <QCoreApplication>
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
class NVAttesaStampa
{
    Q_DECLARE_TR_FUNCTIONS(NVAttesaStampa)

public:
    enum class Esito { stampato, annullato, fallito };

    // `nome` says what is printed.
    NVAttesaStampa(QWidget* finestra, const QString& nome);

    // Stopped by "Annulla", the page open when it was heard is marked as
    // the last of an incomplete document before the device is closed; a
    // device that could not start or end gives `fallito`.
    Esito stampa(QPagedPaintDevice* dispositivo, NVPagine& pagine);

    // How long a job goes before its busy window shows.
    static constexpr int millisecondiPrimaDiMostrare = 500;

private:
    Esito disegnaTutte(QPainter& pittore, QPagedPaintDevice* dispositivo, NVPagine& pagine);
    void avanza(const NVPagine& pagine);
    void giraCiclo();
    static void segnaIncompleta(QPainter& pittore);

    QProgressDialog attesa;
    QString nome;
};
