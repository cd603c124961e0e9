#pragma once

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

    const QList<Box>& visti() const { return box; }
    QStringList testi() const;
    const Box& ultimo() const { return box.last(); }
    int restanti() const { return static_cast<int>(risposte.size()); }
    void svuota() { box.clear(); }

private:
    int gestisci(QDialog* dialogo);

    QList<Box> box;
    QList<Azione> risposte;
    QStringList inattesi;
};
