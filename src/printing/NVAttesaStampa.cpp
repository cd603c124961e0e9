#include "NVAttesaStampa.h"

#include "NVPagine.h"

#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

NVAttesaStampa::NVAttesaStampa(QWidget* finestra, const QString& nome)
    : attesa(QString(), tr("Annulla"), 0, 0, finestra), nome(nome)
{
    attesa.setObjectName(QStringLiteral("attesaStampa"));
    attesa.setWindowTitle(tr("Stampa in corso"));
    attesa.setWindowModality(Qt::WindowModal);
    attesa.setMinimumDuration(millisecondiPrimaDiMostrare);
    attesa.setAutoReset(false);
    attesa.setAutoClose(false);
}

NVAttesaStampa::Esito NVAttesaStampa::stampa(QPagedPaintDevice* dispositivo, NVPagine& pagine)
{
    QPainter pittore;
    if (!pittore.begin(dispositivo))
        return Esito::fallito;
    attesa.setMaximum(pagine.totale());
    avanza(pagine);
    const Esito esito = disegnaTutte(pittore, dispositivo, pagine);
    const bool chiuso = pittore.end();
    attesa.hide();
    return esito == Esito::stampato && !chiuso ? Esito::fallito : esito;
}

NVAttesaStampa::Esito NVAttesaStampa::disegnaTutte(QPainter& pittore, QPagedPaintDevice* dispositivo, NVPagine& pagine)
{
    for (bool prima = true; prima || !pagine.finite(); prima = false) {
        if (!prima && !dispositivo->newPage())
            return Esito::fallito;
        pagine.disegna(pittore);
        avanza(pagine);
        giraCiclo();
        if (attesa.wasCanceled()) {
            segnaIncompleta(pittore);
            return Esito::annullato;
        }
    }
    return Esito::stampato;
}

void NVAttesaStampa::avanza(const NVPagine& pagine)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QString quante =
        pagine.unita() == NVPagine::Unita::righe ? tr("Righe stampate: %1 di %2") : tr("Pagine stampate: %1 di %2");
    attesa.setLabelText(nome + QLatin1Char('\n') +
                        quante.arg(italiano.toString(pagine.fatte()), italiano.toString(pagine.totale())));
    attesa.setValue(pagine.fatte());
}

// The user's input waits until the busy window is there to take it.
void NVAttesaStampa::giraCiclo()
{
    QCoreApplication::processEvents(attesa.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

// A printer takes the pages drawn so far: they say they are not the whole.
void NVAttesaStampa::segnaIncompleta(QPainter& pittore)
{
    pittore.setPen(Qt::black);
    NVPagine::piede(pittore, NVPagine::corpo(pittore.device()), tr("Stampa annullata: documento incompleto"));
}
