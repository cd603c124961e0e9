#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

// The start-up reminder of one payment deadline: description, amount, due
// date with the days left or past, and notes. Each button records its choice
// and closes the dialog; the caller reads the choice afterwards.
class NVDialogScadenza : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogScadenza(QWidget* parent);

    void setScadenzaID(const QString& id) { scadenzaID = id; }
    QString getScadenzaID() const { return scadenzaID; }
    void setDescrizione(const QString& testo);
    void setSomma(const QString& somma);
    void setData(const QString& data);
    void setNote(const QString& testo);

    bool isIgnoraUno() const { return ignora; }
    bool isIgnoraTutti() const { return ignoraTutte; }
    bool isPagato() const { return pagato; }

    // The rich text of the due-date label for a "yyyy-MM-dd" date, with the
    // days counted from the given day.
    static QString testoData(const QString& data, const QDate& oggi);

public slots:
    void settaPagato();
    void ignoraUno();
    void ignoraTutti();

protected:
    // Every showing starts with no choice recorded.
    void showEvent(QShowEvent* evento) override;

private:
    void scegli(bool uno, bool tutte, bool paga);
    QLabel* creaEtichetta(const QString& testo, const QRect& posto);
    QPushButton* creaPulsante(const char* nome, const char* icona, const QString& testo, const QRect& posto);

    QPushButton* pulsantePagata;
    QPushButton* pulsanteIgnora;
    QPushButton* pulsanteIgnoraTutte;
    bool ignora = false;
    bool ignoraTutte = false;
    bool pagato = false;
    QLabel* labelSomma;
    QLabel* labelData;
    QLabel* labelDescrizione;
    QTextEdit* editNote;
    QString scadenzaID;
};
