#pragma once

#include <QString>
#include <memory>

struct st_mysql_res;

// A stored result set with every row already on the client. It owns the
// client library's result and frees it when it goes; it stays valid after
// the connection that produced it is closed. An empty NVRisultato stands for
// "no result" (a failed statement).
class NVRisultato
{
public:
    NVRisultato() = default;
    explicit NVRisultato(st_mysql_res* risultato);

    explicit operator bool() const { return static_cast<bool>(res); }
    qint64 numRighe() const;
    int numColonne() const;

    // Moves to the next row; false past the last one.
    bool prossima();
    // Column of the current row as text (the connection speaks UTF-8); NULL gives "".
    QString campo(int colonna) const;
    bool isNull(int colonna) const;

    // First column of the first row, "" when there is no row or it is NULL.
    QString primoCampo();

private:
    struct Libera {
        void operator()(st_mysql_res* r) const;
    };
    std::unique_ptr<st_mysql_res, Libera> res;
    char** riga = nullptr;
    unsigned long* lunghezze = nullptr;
};
