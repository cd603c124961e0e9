#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class NVFattura;
class NVFinestra;
struct NVImpostazioni;

// One workstation's counter at work while a benchmark weighs on the server:
// ten actions a second, a quick sale and a new invoice saved in turn, each
// started at a slot of the clock (every 100 ms, `fase` ms into it; with
// `fase` 50 the invoices fall where the other kind of workstation sells), so
// that two workstations' actions meet only when one of them runs late. A
// slot that passes while an action runs, or while the window's thread is
// busy elsewhere, is skipped, as a clerk waits for the screen.
class NVBanco : public QObject
{
public:
    struct Azione {
        qint64 inizio = 0; // ms since the epoch: one clock for every process
        double ms = 0;
        bool fattura = false;
        QString errore; // the box that said it did not go through; empty when it did
    };

    NVBanco(NVFinestra& finestra, const QStringList& pezzi, int fase);
    void avvia();
    void ferma();
    const std::vector<Azione>& azioni() const { return fatte; }

    // The suppliers and customers that the pieces of "bench_avvio prepara"
    // name, and an invoice of this year, so that the next number needs no
    // question; false when there is no such database.
    static bool prepara(const NVImpostazioni& imp);
    // Answers every dialog as a clerk at work would: every question yes,
    // the sale dialog accepted. A box other than a sale's or a save's
    // confirmation marks the action running then as failed, with its text.
    static void rispondiAiDialoghi();
    // Pieces in stock that a quick sale takes, the newest first, among those
    // whose key divided by two leaves `resto`: two workstations never sell
    // the same piece.
    static QStringList pezzi(const NVImpostazioni& imp, int quanti, int resto);
    // What the actions begun in [da, a) did, beside how many of each kind
    // were due in that time, and the boxes that said why some failed.
    static void stampa(const char* chi, const std::vector<Azione>& azioni, qint64 da, qint64 a);

private:
    void prossima();
    void agisci();
    bool salvaFattura();

    NVFinestra& finestra;
    NVFattura* fattura;
    QStringList restanti;
    int fase;
    qint64 turno = 0;
    bool attivo = false;
    std::vector<Azione> fatte;
};
