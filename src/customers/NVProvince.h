#pragma once

#include <QList>
#include <QString>

// The Italian provinces offered by the province chooser, ordered by code.
struct NVProvincia {
    QString nome;
    QString sigla;
};

namespace NVProvince {
const QList<NVProvincia>& elenco();
}
