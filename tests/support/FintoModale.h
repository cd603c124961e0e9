#pragma once

// The seam every test goes through for boxes and dialogs. Create one
// FintoModale at the start of a test (before anything may show a box):
//   - a box with only OK is answered OK by itself, unless it is an error
//     box (critical icon or title "Errore");
//   - an error box fails the test with its text unless the test declared it,
//     either with attendiErrore() (one call per expected box) or by queueing
//     an answer for it with rispondi();
//   - any other box or dialog needs a queued answer;
//   - answers and declared errors left unused fail the test too.
// Read what was shown with visti() / testi() / ultimo() and compare texts.

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <functional>

// Stands in for every modal box and dialog while a test runs. Each box is
// recorded as it would have been shown; answers come from a queue. A box
// that offers only OK is answered OK when nothing is queued; any other box
// or dialog without a queued answer, and answers left unused, fail the test.
class FintoModale
{
public:
    struct Box {
        QString classe;
        QString titolo;
        QString testo;
        QMessageBox::Icon icona = QMessageBox::NoIcon;
        QStringList pulsanti;
        Qt::WindowModality modalita = Qt::NonModal;
    };
    using Azione = std::function<int(QDialog*)>;

    FintoModale();
    ~FintoModale();

    // Queues a result code (e.g. QMessageBox::Yes, QDialog::Accepted).
    void rispondi(int risultato);
    // Queues an action that fills or inspects the dialog and returns its result.
    void rispondi(Azione azione);
    // Declares that the test expects an error box (answered OK); call once
    // per expected box.
    void attendiErrore(int quanti = 1) { erroriAttesi += quanti; }

    const QList<Box>& visti() const { return box; }
    QStringList testi() const;
    // The message boxes alone (no other dialog), each as "title: text".
    QStringList messaggi() const;
    const Box& ultimo() const { return box.last(); }
    int restanti() const { return static_cast<int>(risposte.size()); }
    void svuota() { box.clear(); }

private:
    int gestisci(QDialog* dialogo);
    static bool errore(const Box& visto);

    QList<Box> box;
    QList<Azione> risposte;
    QStringList inattesi;
    int erroriAttesi = 0;
};
