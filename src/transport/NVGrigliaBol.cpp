/*
 * Lists the stored D.D.T.s that match the search fields. visBolle is the centre: it reloads the
 * suppliers, asks istruzioneRicerca for the SELECT built from the fields, and turns each result
 * row into the texts of a table row. The column order of that SELECT, the field numbers in
 * visBolle and the headings set in the constructor depend on one another and have to be changed
 * together.
 */
#include "NVGrigliaBol.h"

#include "NVEscape.h"
#include "NVTabella.h"
#include "NVsql.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

NVGrigliaBol::NVGrigliaBol(QWidget* parent)
    : NVGriglia(parent, tr("Ricerca documento di trasporto "), tr("il D.D.T. selezionato"))
{
    comboFornitori = creaCombo("comboFornitori", tr("Destinatario"), QRect(6, 15, 80, 24), QRect(70, 15, 220, 24));
    editCausale = campoRicerca("editCausale", tr("Causale"), 295, 15, 340, 160, 255);
    comboMezzo = creaCombo("comboMezzo", tr("A mezzo"), QRect(508, 15, 80, 24), QRect(555, 15, 134, 24));
    // Code "0" stands for no filter and is the first entry, which is why resRicerca can go back to
    // it with index 0.
    comboMezzo->addItem(tr("TUTTI I MEZZI"), QStringLiteral("0"));
    comboMezzo->addItem(tr("Mittente"), QStringLiteral("1"));
    comboMezzo->addItem(tr("Vettore"), QStringLiteral("2"));
    comboMezzo->addItem(tr("Destinatario"), QStringLiteral("3"));
    editAspetto = campoRicerca("editAspetto", tr("Aspetto beni"), 6, 45, 70, 168, 255);
    editColli = campoRicerca("editColli", tr("N. colli"), 248, 45, 288, 70, 255);
    editPeso = campoRicerca("editPeso", tr("Peso kg."), 368, 45, 415, 85, 255);
    comboPorto = creaCombo("comboPorto", tr("Porto"), QRect(508, 45, 80, 24), QRect(555, 45, 134, 24));
    comboPorto->addItem(tr("TUTTI"), QStringLiteral("0"));
    comboPorto->addItem(tr("Franco"), QStringLiteral("1"));
    comboPorto->addItem(tr("Assegnato"), QStringLiteral("2"));
    editVettore = campoRicerca("editVettore", tr("Vettore"), 6, 75, 70, 180, 255);
    // Twelve headings and twelve widths, in the order of the texts visBolle returns for a row.
    configuraTabella({QStringLiteral("ID"), QStringLiteral("Numero"), QStringLiteral("Del"),
                      QStringLiteral("Destinatario"), QStringLiteral("A mezzo"), QStringLiteral("Causale"),
                      QStringLiteral("Aspetto beni"), QStringLiteral("N. colli"), QStringLiteral("Peso"),
                      QStringLiteral("Porto"), QStringLiteral("Vettore"), QStringLiteral("Note")},
                     {20, 55, 70, 220, 70, 130, 130, 50, 50, 70, 120, 200});
    // Column 2 is declared as a date in the very format visBolle writes there; the two formats
    // have to stay equal.
    NVTabella::adatta(tabella, {{2, NVTabella::date(QStringLiteral("dd-MMM-yyyy"))}});
    // A D.D.T. is never deleted.
    pulsanteCancella->hide();
    // Hiding the button is not enough: the action is taken off the menu and disabled too, because
    // a disabled action no longer answers to a shortcut.
    menu.removeAll(azioneCancella);
    azioneCancella->setEnabled(false);
    // `activated` comes only from a choice by the user. visBolle refills the supplier combo
    // itself, and with a signal sent on changes made by code it would start itself again.
    for (QComboBox* combo : {comboFornitori, comboMezzo, comboPorto})
        connect(combo, &QComboBox::activated, this, qOverload<int>(&NVGrigliaBol::visBolle));
}

QComboBox* NVGrigliaBol::creaCombo(const char* nome, const QString& etichetta, const QRect& geometriaEtichetta,
                                   const QRect& geometria)
{
    auto* label = new QLabel(etichetta, gruppoRicerca);
    label->setGeometry(geometriaEtichetta);
    auto* combo = new QComboBox(gruppoRicerca);
    combo->setObjectName(QLatin1String(nome));
    combo->setGeometry(geometria);
    return combo;
}

void NVGrigliaBol::ridimensiona(int w, int h)
{
    NVGriglia::ridimensiona(w, h);
    pulsanteStampa->setGeometry(704, h - 188, 96, 48);
}

void NVGrigliaBol::caricaFornitori(const QString& id)
{
    caricaScelta(comboFornitori, tr("TUTTI I FORNITORI"),
                 QStringLiteral("SELECT fornitoreID,nome FROM fornitori ORDER BY nome"), id);
}

QString NVGrigliaBol::istruzioneRicerca() const
{
    QStringList condizioni;
    // An empty field adds no condition; otherwise the typed text is escaped and may be found
    // anywhere in the column.
    auto like = [&](const char* colonna, const QLineEdit* campo) {
        if (!campo->text().isEmpty())
            condizioni << QLatin1String(colonna) + QStringLiteral(" LIKE '%") + escapeLike(campo->text()) +
                              QStringLiteral("%'");
    };
    auto codice = [&](const char* colonna, const QComboBox* combo) {
        const QString v = combo->currentData().toString();
        // Both "0" and an entry without data, such as that of a combo still empty, mean no filter.
        if (v != QLatin1String("0") && !v.isEmpty())
            condizioni << QLatin1String(colonna) + QLatin1Char('=') + sqlValore(v);
    };
    codice("bolle.fornitoreID", comboFornitori);
    like("causale", editCausale);
    codice("mezzo", comboMezzo);
    like("aspetto", editAspetto);
    like("colli", editColli);
    like("peso_kg", editPeso);
    codice("porto", comboPorto);
    if (!editVettore->text().isEmpty()) {
        const QString v = escapeLike(editVettore->text());
        // One field searches the three carrier columns. The brackets are needed because the
        // conditions are joined with AND, which binds tighter than OR.
        condizioni << QStringLiteral("(vettore1 LIKE '%") + v + QStringLiteral("%' OR vettore2 LIKE '%") + v +
                          QStringLiteral("%' OR vettore3 LIKE '%") + v + QStringLiteral("%')");
    }
    // The join is added whatever the fields hold, so the WHERE is never left empty, even with no
    // filter set.
    condizioni << QStringLiteral("bolle.fornitoreID=fornitori.fornitoreID");
    return QStringLiteral("SELECT bolle.bollaID,bolle.fornitoreID,bolle.indir_resoID,bolle.data_bolla,bolle.mezzo,"
                          "bolle.causale,bolle.aspetto,bolle.colli,bolle.peso_kg,bolle.porto,bolle.vettore1,"
                          "bolle.vettore2,bolle.vettore3,bolle.note,bolle.numero,fornitori.nome FROM bolle,fornitori "
                          "WHERE ") +
           condizioni.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY bolle.bollaID DESC");
}

void NVGrigliaBol::visBolle()
{
    // Done before the SELECT is built, with the current choice passed in so that it survives the
    // reload.
    caricaFornitori(comboFornitori->currentData().toString());
    const QStringList mezzi{QString(), tr("Mittente"), tr("Vettore"), tr("Destinatario")};
    const QStringList porti{QString(), tr("Franco"), tr("Assegnato")};
    auto nome = [](const QStringList& nomi, const QString& codice) {
        const int i = codice.toInt();
        // A code is replaced by its name only if it is written exactly as a number in the list:
        // "2" becomes "Vettore", while "0", "02" or "7" are shown as stored. The empty first entry
        // of each list only makes the codes start from 1.
        return i > 0 && i < nomi.size() && QString::number(i) == codice ? nomi.at(i) : codice;
    };
    elenca(
        istruzioneRicerca(),
        [&](const NVRisultato& r) {
            const QDate data = QDate::fromString(r.campo(3), QStringLiteral("yyyy-MM-dd"));
            return QStringList{r.campo(0),
                               r.campo(14),
                               data.isValid() ? QLocale().toString(data, QStringLiteral("dd-MMM-yyyy")) : QString(),
                               r.campo(15),
                               nome(mezzi, r.campo(4)),
                               r.campo(5),
                               r.campo(6),
                               r.campo(7),
                               r.campo(8),
                               nome(porti, r.campo(9)),
                               r.campo(10) + QLatin1Char(' ') + r.campo(11) + QLatin1Char(' ') + r.campo(12),
                               r.campo(13)};
        },
        tr("Nessun documento di trasporto trovato!"));
}

// Receives the combos' signal. The index is not needed, because the search reads the choice from
// the combos themselves.
void NVGrigliaBol::visBolle(int indice)
{
    Q_UNUSED(indice)
    visBolle();
}

void NVGrigliaBol::resRicerca()
{
    // Setting the index by code doesn't send `activated`, so these three lines start no search of
    // their own; the base class then completes the reset.
    comboFornitori->setCurrentIndex(0);
    comboMezzo->setCurrentIndex(0);
    comboPorto->setCurrentIndex(0);
    NVGriglia::resRicerca();
}
