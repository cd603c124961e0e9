#pragma once

#include <QString>
#include <QStringList>

// One sheet layout as stored: pref_stampante_et for the article labels,
// pref_stampante_in for the address headers. The values stay as the
// database gives them; the readers below say how each one counts.
struct NVLayoutStampa {
    enum Tipo { Etichette = 0, Intestazioni = 1 };

    QString margineDestro;       // m_destro: offset of the first column from the LEFT edge
    QString margineAlto;         // m_alto: offset of the first row from the top edge
    QString margineSinistro;     // m_sinistro: room left on the RIGHT of the last column
    QString margineBasso;        // m_basso: room left below the last row
    QString rientroOriz;         // r_oriz: gap before the first column and between columns
    QString rientroVert;         // r_vert: gap before the first row and between rows
    QString numRighe;            // num_r: rows of labels on a sheet
    QString numColonne;          // num_c: labels in a row
    QString barcodePiccolo;      // bcodesmall: "0" large bar code, anything else small
    unsigned altezzaBarcode = 0; // bcodealt: bar height in pixels
    unsigned campiVisibili = 0;  // campi_vis: optional label lines
    QString titoloClienti;       // title_cli
    QString titoloFornitori;     // title_for

    static constexpr int massimoCelle = 100;

    // Name of the table that holds a layout of the given kind.
    static QString tabella(Tipo tipo);
    // A layout from the fields of its row, in column order (SELECT *).
    static NVLayoutStampa daRiga(Tipo tipo, const QStringList& campi);

    // The two counts read as whole numbers; 0 when not a number.
    int righe() const;
    int colonne() const;
    // Both counts between 1 and 100: anything else cannot be laid out.
    bool valido() const;
    bool barcodeGrande() const { return barcodePiccolo == QLatin1String("0"); }
};
