#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QTableWidget;

// Stand-in for the article-type grid until that screen is built.
class NVGrigliaTipoArt : public QWidget
{
    Q_OBJECT

public:
    explicit NVGrigliaTipoArt(QWidget* parent);

    void setCampi(const QStringList& misure, const QStringList& opzioni, int colonnaIva, int colonnaOpzioni)
    {
        Q_UNUSED(misure)
        Q_UNUSED(opzioni)
        Q_UNUSED(colonnaIva)
        Q_UNUSED(colonnaOpzioni)
    }
    void visTipoArt() {}
    void ridimensiona(int w, int h) { setGeometry(0, 61, w, h - 61); }

    QTableWidget* tabella;
    QPushButton* pulsanteVisualizza;
};
