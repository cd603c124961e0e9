#include "NVModuloIndirizzo.h"

#include "NVControlli.h"
#include "NVDialogCAP.h"
#include "NVDialogProv.h"
#include "NVEscape.h"
#include "NVFinestra.h"
#include "NVModale.h"
#include "NVsql.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString tr(const char* testo)
{
    return QCoreApplication::translate("NVModuloIndirizzo", testo);
}

} // namespace

NVModuloIndirizzo::NVModuloIndirizzo(QWidget* modulo, QWidget* parent)
    : modulo(modulo), finestra(qobject_cast<NVFinestra*>(parent)), regEmail(NVControlli::regEmail())
{
    sql = new NVsql(modulo);
    sql->setObjectName(QStringLiteral("sql"));
    dialogProv = new NVDialogProv(modulo);
    dialogCAP = new NVDialogCAP(modulo);
    msgInfo = NVModale::creaInfo(modulo);
    msgAvviso = NVModale::creaAvviso(modulo);
}

QString NVModuloIndirizzo::escapeStringa(const QString& testo, bool like)
{
    return like ? ::escapeLike(testo) : ::escapeStringa(testo);
}

QLabel* NVModuloIndirizzo::creaEtichetta(const QString& testo, const QRect& posto)
{
    auto* etichetta = new QLabel(testo, modulo);
    etichetta->setGeometry(posto);
    return etichetta;
}

QLineEdit* NVModuloIndirizzo::creaCampo(const char* nome, const QString& etichetta, const QRect& posEtichetta,
                                        const QRect& posCampo, int massimo)
{
    if (!etichetta.isEmpty())
        creaEtichetta(etichetta, posEtichetta);
    auto* campo = new QLineEdit(modulo);
    campo->setObjectName(QLatin1String(nome));
    campo->setGeometry(posCampo);
    campo->setMaxLength(massimo);
    return campo;
}

QPushButton* NVModuloIndirizzo::creaPulsante(const char* nome, const QString& icona, const QString& testo,
                                             const QRect& posto)
{
    auto* p = new QPushButton(QIcon(icona), testo, modulo);
    p->setObjectName(QLatin1String(nome));
    p->setGeometry(posto);
    return p;
}

void NVModuloIndirizzo::creaRigaCitta(int y, int xCap, int xCitta, int larghezzaCitta, int xProvincia,
                                      int larghezzaProvincia, int xPulsanteProvincia)
{
    campoCap = creaCampo("campoCap", tr("C.A.P."), QRect(10, y, 80, 24), QRect(xCap, y, 42, 24), 5);
    pulsanteCAP = creaPulsante("pulsanteCAP", QStringLiteral("pic/cerca.png"), QString(), QRect(xCap + 46, y, 24, 24));
    campoCitta =
        creaCampo("campoCitta", tr("Città"), QRect(xCitta - 30, y, 80, 24), QRect(xCitta, y, larghezzaCitta, 24), 255);
    campoProvincia = creaCampo("campoProvincia", tr("Provincia"), QRect(xProvincia - 55, y, 80, 24),
                               QRect(xProvincia, y, larghezzaProvincia, 24), 2);
    pulsanteProvincia = creaPulsante("pulsanteProvincia", QStringLiteral("pic/cerca.png"), QString(),
                                     QRect(xPulsanteProvincia, y, 24, 24));
}

void NVModuloIndirizzo::lookupCAP()
{
    dialogCAP->visCAP();
    if (NVModale::esegui(dialogCAP) != QDialog::Accepted)
        return;
    campoCap->setText(dialogCAP->getCAP());
    campoCitta->setText(dialogCAP->getCitta());
    campoProvincia->setText(dialogCAP->getProvincia());
}

void NVModuloIndirizzo::lookupProvincia()
{
    dialogProv->azzera();
    if (NVModale::esegui(dialogProv) == QDialog::Accepted)
        campoProvincia->setText(dialogProv->getSigla());
}

bool NVModuloIndirizzo::avvisa(const QString& testo)
{
    NVModale::mostra(msgAvviso, testo);
    return true;
}

bool NVModuloIndirizzo::emailErrata()
{
    return !NVControlli::emailValida(regEmail, campoEmail->text());
}

void NVModuloIndirizzo::riempi(const QList<QLineEdit*>& campi, const NVRisultato& riga, int primaColonna)
{
    for (int i = 0; i < campi.size(); ++i)
        campi.at(i)->setText(riga.campo(primaColonna + i));
}

void NVModuloIndirizzo::svuota(const QList<QLineEdit*>& campi)
{
    campoNome->setFocus();
    for (QLineEdit* campo : campi)
        campo->clear();
    campoNazione->setText(tr("Italia"));
}

QStringList NVModuloIndirizzo::testi(const QList<QLineEdit*>& campi)
{
    QStringList valori;
    for (const QLineEdit* campo : campi)
        valori << campo->text();
    return valori;
}

bool NVModuloIndirizzo::aggiornaRiga(const QString& istruzione, const QString& verifica, const QString& inesistente)
{
    if (!sql->esegui(istruzione))
        return false;
    if (sql->getRighe() > 0)
        return true;
    NVRisultato r = sql->query(verifica);
    if (!r)
        return false;
    if (r.numRighe() == 1)
        return true;
    NVModale::mostra(msgInfo, inesistente);
    return false;
}
