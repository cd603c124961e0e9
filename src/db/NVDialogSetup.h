#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The five connection settings of config.cfg, asked at start-up while the
// server does not answer or the database cannot be made ready. It shows why
// it is back and refuses settings that could never connect (a port that is
// not a number, no database name); it writes nothing itself: the start-up
// check fills it, runs it and reads it back.
class NVDialogSetup : public QDialog
{
    Q_OBJECT

public:
    explicit NVDialogSetup(QWidget* parent);

    void setServerAddr(const QString& testo);
    void setServerPort(const QString& testo);
    void setUserLog(const QString& testo);
    void setUserPwd(const QString& testo);
    void setDbName(const QString& testo);

    QString getServerAddr() const;
    QString getServerPort() const;
    QString getUserLog() const;
    QString getUserPwd() const;
    QString getDbName() const;

    // Why the settings are asked: the last failure in the program's words.
    void setMotivo(const QString& testo);
    QString getMotivo() const;

public slots:
    void accept() override;

private:
    QLabel* creaEtichetta(const QString& testo, int y);
    QLineEdit* creaCampo(const char* nome, int y, int larghezza);

    QPushButton* pulsanteSalva;
    QPushButton* pulsanteEsci;
    QLabel* labelServerAddr;
    QLabel* labelServerPort;
    QLabel* labelUserLog;
    QLabel* labelUserPwd;
    QLabel* labelDbName;
    QLabel* labelMotivo;
    QLineEdit* editServerAddr;
    QLineEdit* editServerPort;
    QLineEdit* editUserLog;
    QLineEdit* editUserPwd;
    QLineEdit* editDbName;
    QString motivo;
};
