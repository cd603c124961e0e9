/*
 * Defines the fixed lists behind the loading grid: the size labels, the four option fields and the
 * column headings, along with the conversions from a size label to a column name and to the size
 * of a piece. The headings are put together from the other two lists, so a size or option added
 * there also moves every column after it.
 */
#include "NVMisure.h"

namespace NVMisure {

namespace {

// The accented letter is given by its code point, so it does not depend on the encoding of the
// source. Being a global, it must not be needed during the static initialisation of other files.
const QString qta = QStringLiteral("Q.t") + QChar(0x00E0);

// Whole sizes from `da` to `a`, each followed by its half size when `mezze`.
void aggiungi(QStringList& elenco, int da, int a, bool mezze)
{
    for (int n = da; n <= a; ++n) {
        elenco << QString::number(n);
        if (mezze)
            elenco << QString::number(n) + QChar(mezzo);
    }
}

} // namespace

// The order is the column order in the grid. There are 105 labels: 95 numeric ones, with half
// sizes for 1 to 31 and 34 to 47 only, then nine letter sizes and the plain quantity.
QStringList misure()
{
    QStringList elenco;
    aggiungi(elenco, 1, 31, true);
    aggiungi(elenco, 32, 33, false);
    aggiungi(elenco, 34, 47, true);
    aggiungi(elenco, 48, 50, false);
    elenco << QStringLiteral("XXXS") << QStringLiteral("XXS") << QStringLiteral("XS") << QStringLiteral("S")
           << QStringLiteral("M") << QStringLiteral("L") << QStringLiteral("XL") << QStringLiteral("XXL")
           << QStringLiteral("XXXL") << qta;
    return elenco;
}

QStringList opzioni()
{
    QStringList nomi;
    for (const Opzione& o : campiOpzione())
        nomi << o.nome;
    return nomi;
}

// 117 headings in all, counting from 0: options at 2 to 5, sizes at 6 to 110 and the closing six
// at 111 to 116.
QStringList intestazioni()
{
    return QStringList{QStringLiteral("Art."), QStringLiteral("Descrizione")} + opzioni() + misure() +
           QStringList{QStringLiteral("Prezzo"), QStringLiteral("IVA"),    QStringLiteral("Pr. pub."),
                       QStringLiteral("Sconto"), QStringLiteral("Totale"), QStringLiteral("Pezzi")};
}

// 38 becomes _38, its half size _38m and XL becomes _XL. The underscore keeps a whole size from
// being a bare number, which SQL would not take as a column name.
QString colonnaMisura(const QString& etichetta)
{
    if (etichetta == qta)
        return QStringLiteral("_QTA");
    QString nome = etichetta;
    if (nome.endsWith(QChar(mezzo)))
        nome.replace(nome.size() - 1, 1, QLatin1Char('m'));
    return QLatin1Char('_') + nome;
}

// A piece counted only by quantity has no size and gets a dash.
QString misuraPezzo(const QString& etichetta)
{
    return etichetta == qta ? QStringLiteral("-") : etichetta;
}

// The position in the list is also the offset added to both column bases, so entries have to stay
// in this order. The list is built at the first call and shared by reference.
const QList<Opzione>& campiOpzione()
{
    static const QList<Opzione> campi{
        {QStringLiteral("Colore"), QStringLiteral("colori"), QStringLiteral("coloreID"), QStringLiteral("colore"),
         QStringLiteral("colore"), colonnaOpzioni, primaColonnaOpzioniGriglia},
        {QStringLiteral("Fondo"), QStringLiteral("fondi"), QStringLiteral("fondoID"), QStringLiteral("fondo"),
         QStringLiteral("fondo"), colonnaOpzioni + 1, primaColonnaOpzioniGriglia + 1},
        {QStringLiteral("Tacco"), QStringLiteral("tacchi"), QStringLiteral("taccoID"), QStringLiteral("tacco"),
         QStringLiteral("tacco"), colonnaOpzioni + 2, primaColonnaOpzioniGriglia + 2},
        {QStringLiteral("Stagione"), QStringLiteral("stagioni"), QStringLiteral("stagioneID"),
         QStringLiteral("stagione"), QStringLiteral("stagione"), colonnaOpzioni + 3, primaColonnaOpzioniGriglia + 3}};
    return campi;
}

// Gives the position in campiOpzione(), or -1 for a table that holds no option, which must be
// ruled out before using it as an index.
int indiceTabella(const QString& tabella)
{
    const QList<Opzione>& campi = campiOpzione();
    for (int k = 0; k < campi.size(); ++k) {
        if (campi.at(k).tabella == tabella)
            return k;
    }
    return -1;
}

} // namespace NVMisure
