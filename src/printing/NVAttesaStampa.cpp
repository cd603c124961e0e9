#include "NVAttesaStampa.h"

#include "NVAttesaCartella.h"
#include "NVPagine.h"

#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

#include <malloc.h>

namespace {

// Qt's PDF writer takes two blocks of 16 MB for every page it finishes. By
// the C library's own rules a block that large may go back to the system
// as soon as it is freed, to be taken again at the next page, and that
// costs more than drawing the page: from the first printout on, blocks of
// up to 32 MB, and up to 64 MB freed at the top of the heap, stay with the
// program.
void tieniBlocchi()
{
    static const bool tenuti = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1;
    Q_UNUSED(tenuti)
}

} // namespace

NVAttesaStampa::NVAttesaStampa(QWidget* finestra, const QString& nome, const QString& oggetto)
    : attesa(QString(), tr("Annulla"), 0, 0, finestra), nome(nome)
{
    attesa.setObjectName(oggetto);
    attesa.setWindowTitle(tr("Stampa in corso"));
    attesa.setWindowModality(Qt::WindowModal);
    attesa.setMinimumDuration(millisecondiPrimaDiMostrare);
    attesa.setAutoReset(false);
    attesa.setAutoClose(false);
    QCoreApplication::instance()->installEventFilter(this);
}

NVAttesaStampa::Esito NVAttesaStampa::stampa(QPagedPaintDevice* dispositivo, NVPagine& pagine)
{
    tieniBlocchi();
    QPainter pittore;
    if (!pittore.begin(dispositivo))
        return Esito::fallito;
    attesa.setMaximum(pagine.totale());
    avanza(pagine);
    const Esito esito = disegnaTutte(pittore, dispositivo, pagine);
    const bool chiuso = pittore.end();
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

NVCartella::Sorveglianza NVAttesaStampa::sorveglianza(const NVCartella::Varco& varco,
                                                      const NVCartella::Scrittore& scrittore)
{
    return NVAttesaCartella::sorveglianza(
        attesa,
        tr("La cartella «%1» non risponde da più di %2 secondi: la stampa attende che risponda.\n"
           "Premi Annulla per interrompere la stampa."),
        varco, scrittore);
}

void NVAttesaStampa::inCartella(const QString& testo, qint64 fatti, qint64 totale)
{
    attesa.setLabelText(nome + QLatin1Char('\n') + testo);
    attesa.setRange(0, totale > 0 ? 100 : 0);
    attesa.setValue(totale > 0 ? static_cast<int>(fatti * 100 / totale) : 0);
}

bool NVAttesaStampa::eventFilter(QObject* oggetto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
        return !attesa.isVisible();
    default:
        return QObject::eventFilter(oggetto, evento);
    }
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
