/*
 * Builds the buttons of every section once, all as children of the bar, then switches between
 * sections by hiding and showing them. One lookup turns a section name into its two buttons, and
 * the section switch uses that result both to judge whether the name is known and to choose the
 * width of the bar. The toolbar is handed in separately and is moved only during a section switch,
 * so it has to be set before the first switch to be placed by it.
 */
#include "NVBarra.h"

#include <QIcon>
#include <QPushButton>
#include <QToolBar>

namespace {

constexpr int larghezzaPulsante = 100;
constexpr int altezzaPulsante = 40;
// Equals the height of 20 that the main window gives its menu bar, so the strip starts right below
// it; the two have to change together.
constexpr int yBarra = 20;

} // namespace

NVBarra::NVBarra(QWidget* parent) : QWidget(parent)
{
    // The buttons get no hide call here, so they would all appear along with the bar:
    // mostraSezione has to run before the bar is first seen.
    setObjectName(QStringLiteral("barra"));
    pulsanteNuovoFornitore = crea("pulsanteNuovoFornitore", tr("Nuovo\nfornitore"), "fornitori_add");
    pulsanteVisualizzaFornitori = crea("pulsanteVisualizzaFornitori", tr("Visualizza\nfornitori"), "fornitori_vis");
    pulsanteNuovoCliente = crea("pulsanteNuovoCliente", tr("Nuovo\ncliente"), "clienti_add");
    pulsanteVisualizzaClienti = crea("pulsanteVisualizzaClienti", tr("Visualizza\nclienti"), "clienti_vis");
    pulsanteCaricoMerce = crea("pulsanteCaricoMerce", tr("Carico\nmerce"), "magazzino_add");
    pulsanteVisualizzaMagazzino = crea("pulsanteVisualizzaMagazzino", tr("Visualizza\nmagazzino"), "magazzino");
    pulsanteNuovoDdt = crea("pulsanteNuovoDdt", tr("Nuovo\nD.D.T."), "ddt_add");
    pulsanteVisualizzaDdt = crea("pulsanteVisualizzaDdt", tr("Visualizza\nD.D.T."), "ddt_vis");
    pulsanteNuovaTipologia = crea("pulsanteNuovaTipologia", tr("Nuova\ntipologia"), "tipi_add");
    pulsanteVisualizzaTipologie = crea("pulsanteVisualizzaTipologie", tr("Visualizza\ntipologie"), "tipi_vis");
    pulsanteNuovoServizio = crea("pulsanteNuovoServizio", tr("Nuovo\nservizio"), "servizi_add");
    pulsanteVisualizzaServizi = crea("pulsanteVisualizzaServizi", tr("Visualizza\nservizi"), "servizi_vis");
    pulsanteNuovoColore = crea("pulsanteNuovoColore", tr("Nuovo\ncolore"), "colori_add");
    pulsanteVisualizzaColori = crea("pulsanteVisualizzaColori", tr("Visualizza\ncolori"), "colori_vis");
    pulsanteNuovoFondo = crea("pulsanteNuovoFondo", tr("Nuovo\nfondo"), "fondi_add");
    pulsanteVisualizzaFondi = crea("pulsanteVisualizzaFondi", tr("Visualizza\nfondi"), "fondi_vis");
    pulsanteNuovoTacco = crea("pulsanteNuovoTacco", tr("Nuovo\ntacco"), "tacchi_add");
    pulsanteVisualizzaTacchi = crea("pulsanteVisualizzaTacchi", tr("Visualizza\ntacchi"), "tacchi_vis");
    pulsanteNuovaStagione = crea("pulsanteNuovaStagione", tr("Nuova\nstagione"), "stagioni_add");
    pulsanteVisualizzaStagioni = crea("pulsanteVisualizzaStagioni", tr("Visualizza\nstagioni"), "stagioni_vis");
    pulsanteNuovaFattura = crea("pulsanteNuovaFattura", tr("Nuova\nfattura"), "fatture_add");
    pulsanteVisualizzaFatture = crea("pulsanteVisualizzaFatture", tr("Visualizza\nfatture"), "fatture_vis");
    pulsanteNuovaScadenza = crea("pulsanteNuovaScadenza", tr("Nuova\nscadenza"), "scadenze_add");
    pulsanteVisualizzaScadenze = crea("pulsanteVisualizzaScadenze", tr("Visualizza\nscadenze"), "scadenze_vis");
    pulsanteMenuPrincipale = crea("pulsanteMenuPrincipale", tr("Menu\nprincipale"), "indietro");
    pulsanteEsci = crea("pulsanteEsci", tr("Esci dal\nprogramma"), "exit");
    pulsanteMenuPrincipale->setGeometry(400, 0, larghezzaPulsante, altezzaPulsante);
    // This placing counts: mostraSezione only shows the exit button and never positions it, unlike
    // the other buttons, which get their place from mostraIn.
    pulsanteEsci->setGeometry(0, 0, larghezzaPulsante, altezzaPulsante);
}

QPushButton* NVBarra::crea(const char* nome, const QString& testo, const char* icona)
{
    // The icon path is relative, so it is looked up from the working directory; "ddt_add" becomes
    // pic/ddt_add.png. The bar is the parent, which makes it the owner of the button and lets
    // nascondiPulsanti find it.
    auto* pulsante = new QPushButton(QIcon(QStringLiteral("pic/%1.png").arg(QLatin1String(icona))), testo, this);
    pulsante->setObjectName(QLatin1String(nome));
    pulsante->setIconSize(QSize(32, 32));
    return pulsante;
}

void NVBarra::setToolBar(QToolBar* barra)
{
    // Keeps the pointer without moving the toolbar; the next mostraSezione that accepts its name
    // does that.
    toolBar = barra;
}

void NVBarra::nascondiPulsanti()
{
    // Walks the actual children rather than a list of members, so a button added through crea is
    // covered without a change here.
    for (QPushButton* pulsante : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        pulsante->hide();
}

QPair<QPushButton*, QPushButton*> NVBarra::pulsantiSezione(const QString& sezione) const
{
    // The names are the keys that mostraSezione receives, and they do not always match the member
    // names: "bolle" stands for the D.D.T. buttons and "magazzino" pairs the goods loading button
    // with the stock one. A new section needs its row here, otherwise mostraSezione ignores its
    // name.
    const QList<std::tuple<const char*, QPushButton*, QPushButton*>> sezioni = {
        {"fornitori", pulsanteNuovoFornitore, pulsanteVisualizzaFornitori},
        {"clienti", pulsanteNuovoCliente, pulsanteVisualizzaClienti},
        {"magazzino", pulsanteCaricoMerce, pulsanteVisualizzaMagazzino},
        {"bolle", pulsanteNuovoDdt, pulsanteVisualizzaDdt},
        {"tipologie", pulsanteNuovaTipologia, pulsanteVisualizzaTipologie},
        {"servizi", pulsanteNuovoServizio, pulsanteVisualizzaServizi},
        {"colori", pulsanteNuovoColore, pulsanteVisualizzaColori},
        {"fondi", pulsanteNuovoFondo, pulsanteVisualizzaFondi},
        {"tacchi", pulsanteNuovoTacco, pulsanteVisualizzaTacchi},
        {"stagioni", pulsanteNuovaStagione, pulsanteVisualizzaStagioni},
        {"fatture", pulsanteNuovaFattura, pulsanteVisualizzaFatture},
        {"scadenze", pulsanteNuovaScadenza, pulsanteVisualizzaScadenze},
    };
    for (const auto& [nome, nuovo, elenco] : sezioni) {
        if (sezione == QLatin1String(nome))
            return {nuovo, elenco};
    }
    // Also reached for the empty name, "azienda" and "statistiche", which mostraSezione tells
    // apart from unknown names by itself.
    return {nullptr, nullptr};
}

void NVBarra::mostraIn(QPushButton* pulsante, int x)
{
    pulsante->show();
    pulsante->setGeometry(x, 0, larghezzaPulsante, altezzaPulsante);
}

void NVBarra::mostraSezione(const QString& sezione)
{
    const bool soloRitorno = sezione == QLatin1String("azienda") || sezione == QLatin1String("statistiche");
    const auto [nuovo, elenco] = pulsantiSezione(sezione);
    // An unknown name leaves before anything is hidden or moved, so the bar keeps the section it
    // had.
    if (!sezione.isEmpty() && !soloRitorno && !nuovo)
        return;
    // With a section the buttons stand at 0, 100 and 400, each 100 wide, so the last one ends at
    // 500; with a single button 100 is enough. The same number is the x where the toolbar begins,
    // which keeps the two from overlapping.
    const int larghezza = nuovo ? 500 : 100;
    nascondiPulsanti();
    setGeometry(0, yBarra, larghezza, 60);
    // The pointer is null until setToolBar is called; the bar then lays itself out alone.
    if (toolBar)
        toolBar->setGeometry(larghezza, yBarra, 5000, altezzaPulsante);
    if (sezione.isEmpty()) {
        pulsanteEsci->show();
    } else if (soloRitorno) {
        mostraIn(pulsanteMenuPrincipale, 0);
    } else {
        mostraIn(nuovo, 0);
        mostraIn(elenco, 100);
        mostraIn(pulsanteMenuPrincipale, 400);
    }
}
