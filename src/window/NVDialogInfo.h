#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;
class QTextDocument;
class QTextEdit;

// The about box: product, versions and developer, the development tools,
// and one of the licence, author and history texts of the working
// directory, read afresh at each button press.
class NVDialogInfo : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogInfo(QWidget* parent);

    // Replaces the text shown with the file's lines, each ended by "\n";
    // a missing or unreadable file shows nothing.
    void caricaTesto(const QString& nomeFile);

public slots:
    void setLic();
    void setAuth();
    void setHist();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QPushButton* pulsanteChiudi;
    QPushButton* pulsanteLicenza;
    QPushButton* pulsanteAutore;
    QPushButton* pulsanteStoria;
    QLabel* etichettaTitolo;
    QLabel* etichettaStrumenti;
    QTextDocument* documento;
    QTextEdit* vistaTesto;
    QPixmap loghi;
};
