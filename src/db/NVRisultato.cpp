/*
 * Walks a result one row at a time: prossima sets the current row and its lengths, which isNull
 * and campo then read, so it must be called first.
 */
#include "NVRisultato.h"

#include <mysql.h>

void NVRisultato::Libera::operator()(st_mysql_res* r) const
{
    mysql_free_result(r);
}

NVRisultato::NVRisultato(st_mysql_res* risultato) : res(risultato) {}

qint64 NVRisultato::numRighe() const
{
    return res ? static_cast<qint64>(mysql_num_rows(res.get())) : 0;
}

int NVRisultato::numColonne() const
{
    return res ? static_cast<int>(mysql_num_fields(res.get())) : 0;
}

bool NVRisultato::prossima()
{
    if (!res)
        return false;
    riga = mysql_fetch_row(res.get());
    lunghezze = riga ? mysql_fetch_lengths(res.get()) : nullptr;
    return riga != nullptr;
}

bool NVRisultato::isNull(int colonna) const
{
    return !riga || colonna < 0 || colonna >= numColonne() || !riga[colonna];
}

QString NVRisultato::campo(int colonna) const
{
    if (isNull(colonna))
        return QString();
    // The explicit length keeps zero bytes inside the value.
    return QString::fromUtf8(riga[colonna], static_cast<qsizetype>(lunghezze[colonna]));
}

QString NVRisultato::primoCampo()
{
    // Advances the cursor, so a second call reads the second row.
    return prossima() ? campo(0) : QString();
}
