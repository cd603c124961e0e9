/*
 * Builds the frame of a picker dialog from steps that the derived class calls one by one. The
 * constructor makes only the database object and the message box; the widget pointers stay null
 * until their step has run. The search box must therefore exist before its fields and buttons, and
 * the heading before a name is shown. The geometry is fixed, for a window 775 wide and 400 high.
 */
#include "NVDialogScelta.h"

#include "NVModale.h"
#include "NVTabella.h"
#include "NVsql.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

NVDialogScelta::NVDialogScelta(QWidget* parent, const char* nome) : QDialog(parent)
{
    setObjectName(QLatin1String(nome));
    sql = new NVsql(this);
    msgInfo = NVModale::creaInfo(this);
}

// Needs the heading, which creates the label. That label renders rich text, so the name is
// escaped: an "&" or "<" in it shows as typed instead of being read as markup.
void NVDialogScelta::mostraNome(const QString& nome)
{
    labelNome->setText(QStringLiteral("<b>") + nome.toHtmlEscaped() + QStringLiteral("</b>"));
}

void NVDialogScelta::creaIntestazione(const QString& titolo, const char* nomeEtichetta)
{
    labelTitolo = new QLabel(titolo, this);
    labelTitolo->setGeometry(5, 0, labelTitolo->sizeHint().width(), 24);
    labelNome = new QLabel(this);
    labelNome->setObjectName(QLatin1String(nomeEtichetta));
    // The name takes the width the title leaves: with a title 120 wide, x is 5 + 120 + 5 = 130 and
    // the label gets 775 - 130 - 5 = 640.
    const int x = labelTitolo->x() + labelTitolo->width() + 5;
    labelNome->setGeometry(x, 0, larghezza - x - 5, 24);
    labelNome->setTextFormat(Qt::RichText);
}

void NVDialogScelta::creaTabella(const QStringList& titoli, const QList<int>& larghezze)
{
    tabella = new QTableWidget(this);
    tabella->setObjectName(QStringLiteral("tabella"));
    tabella->setGeometry(0, 33, larghezza, 256);
    NVTabella::configura(tabella, titoli, larghezze);
}

void NVDialogScelta::creaGruppo(const QString& titolo)
{
    gruppoRicerca = new QGroupBox(titolo, this);
    gruppoRicerca->setGeometry(0, 291, 598, 109);
}

QLineEdit* NVDialogScelta::campoRicerca(const char* nome, const QString& etichetta, const QRect& geometriaEtichetta,
                                        const QRect& geometria, int massimo)
{
    auto* l = new QLabel(etichetta, gruppoRicerca);
    l->setGeometry(geometriaEtichetta);
    auto* campo = new QLineEdit(gruppoRicerca);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(geometria);
    // Zero keeps Qt's own length limit.
    if (massimo > 0)
        campo->setMaxLength(massimo);
    return campo;
}

void NVDialogScelta::creaPulsantiRicerca()
{
    // Return in a search field searches and presses no working button.
    pulsanteInvio = new QPushButton(gruppoRicerca);
    pulsanteInvio->setObjectName(QStringLiteral("pulsanteInvio"));
    pulsanteInvio->setGeometry(0, 0, 0, 0);
    pulsanteInvio->setDefault(true);
    pulsanteAzzera = creaPulsante(gruppoRicerca, "pulsanteAzzera", QStringLiteral("pic/no_search.png"), tr("Azzera"),
                                  QRect(402, 83, 96, 24));
    pulsanteCerca = creaPulsante(gruppoRicerca, "pulsanteCerca", QStringLiteral("pic/search.png"), tr("Cerca"),
                                 QRect(500, 83, 96, 24));
}

QPushButton* NVDialogScelta::creaPulsante(QWidget* parent, const char* nome, const QString& icona, const QString& testo,
                                          const QRect& geometria)
{
    auto* p = new QPushButton(QIcon(icona), testo, parent);
    p->setObjectName(QLatin1String(nome));
    p->setGeometry(geometria);
    // Qt makes the buttons of a dialog auto-default, so one holding the focus would take Return
    // away from the hidden default button.
    p->setAutoDefault(false);
    return p;
}

QPushButton* NVDialogScelta::pulsanteLaterale(const char* nome, const QString& icona, const QString& testo, int y)
{
    QPushButton* p = creaPulsante(this, nome, icona, testo, QRect(600, y, 175, 34));
    p->setIconSize(QSize(26, 26));
    return p;
}

void NVDialogScelta::creaChiudi()
{
    // 366 plus the height of 34 ends at 400, the bottom edge of the window.
    pulsanteChiudi = pulsanteLaterale("pulsanteChiudi", QStringLiteral("pic/exit.png"), tr(" Chiudi"), 366);
    connect(pulsanteChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

void NVDialogScelta::impostaFinestra(const QString& titolo)
{
    setWindowTitle(titolo);
    // Replaces the whole set of flags, and Qt hides a window whose flags change, so this belongs
    // before the dialog is shown.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    resize(larghezza, 400);
}
