/*
 * Builds a panel of three group boxes side by side, each holding its own buttons, at fixed pixel
 * positions with no layout. The constructor makes the groups first, because each button takes its
 * group as Qt parent, and keeps the pointers in public members so that other code can connect
 * them. The parent chain owns every widget, so nothing is deleted by hand.
 */
#include "NVMainMenu.h"

#include <QGroupBox>
#include <QIcon>
#include <QPushButton>

NVMainMenu::NVMainMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainMenu"));
    gruppoArchivio = creaGruppo("gruppoArchivio", tr("Archivio "), 0);
    // Groups are 200 wide, so a step of 210 leaves a gap of 10.
    gruppoMagazzino = creaGruppo("gruppoMagazzino", tr("Magazzino "), 210);
    gruppoDocumenti = creaGruppo("gruppoDocumenti", tr("Documenti "), 420);

    // Buttons are 80 high and 90 apart; a fourth at 290 ends at 370, inside the group's 400.
    pulsanteFornitori = creaPulsante(gruppoArchivio, "pulsanteFornitori", tr(" Fornitori"), "fornitori", 20);
    pulsanteClienti = creaPulsante(gruppoArchivio, "pulsanteClienti", tr(" Clienti"), "clienti", 110);
    pulsanteAzienda = creaPulsante(gruppoArchivio, "pulsanteAzienda", tr(" Azienda"), "aziende_vis", 200);
    pulsanteMagazzino = creaPulsante(gruppoMagazzino, "pulsanteMagazzino", tr(" Magazzino"), "magazzino", 20);
    pulsanteCarico = creaPulsante(gruppoMagazzino, "pulsanteCarico", tr(" Carico merce"), "magazzino_add", 110);
    pulsanteCassaRapida = creaPulsante(gruppoMagazzino, "pulsanteCassaRapida", tr(" Cassa rapida"), "scarico", 200);
    pulsanteFatture = creaPulsante(gruppoDocumenti, "pulsanteFatture", tr(" Fatture"), "fatture", 20);
    pulsanteDocumentiTrasporto =
        creaPulsante(gruppoDocumenti, "pulsanteDocumentiTrasporto", tr(" Documenti di\n trasporto"), "ddt", 110);
    pulsanteScadenze = creaPulsante(gruppoDocumenti, "pulsanteScadenze", tr(" Scadenze"), "scadenze", 200);
    pulsanteStatistiche = creaPulsante(gruppoDocumenti, "pulsanteStatistiche", tr(" Statistiche"), "stat", 290);

    setGeometry(0, 61, 680, 440);
}

QGroupBox* NVMainMenu::creaGruppo(const char* nome, const QString& titolo, int x)
{
    auto* gruppo = new QGroupBox(titolo, this);
    gruppo->setObjectName(QLatin1String(nome));
    gruppo->setGeometry(x, 20, 200, 400);
    return gruppo;
}

QPushButton* NVMainMenu::creaPulsante(QGroupBox* gruppo, const char* nome, const QString& testo, const char* icona,
                                      int y)
{
    // The path is relative, for example pic/fornitori.png, so the icons depend on the working
    // directory.
    auto* pulsante = new QPushButton(QIcon(QStringLiteral("pic/%1.png").arg(QLatin1String(icona))), testo, gruppo);
    pulsante->setObjectName(QLatin1String(nome));
    pulsante->setGeometry(10, y, 180, 80);
    pulsante->setIconSize(QSize(32, 32));
    return pulsante;
}
