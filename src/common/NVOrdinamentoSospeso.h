#pragma once

class QTableWidget;

// Keeps a table's sorting off while a loop writes its cells, so that no row
// moves under the loop's row index, and switches it back on at the end of
// the scope, which sorts the rows again by the column the user chose.
class NVOrdinamentoSospeso
{
public:
    explicit NVOrdinamentoSospeso(QTableWidget* tabella);
    ~NVOrdinamentoSospeso();
    NVOrdinamentoSospeso(const NVOrdinamentoSospeso&) = delete;
    NVOrdinamentoSospeso& operator=(const NVOrdinamentoSospeso&) = delete;

private:
    QTableWidget* tabella;
    bool ordinata;
};
