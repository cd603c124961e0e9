#include "NVGuadagno.h"

double NVGuadagno::acquistoIvato(double prezzo, double iva)
{
    return prezzo + prezzo * iva / 100.0;
}

double NVGuadagno::diPezzo(double prezzoPub, double prezzo, double iva)
{
    return prezzoPub - acquistoIvato(prezzo, iva);
}

QString NVGuadagno::sql()
{
    return QStringLiteral("prezzo_pub-(prezzo+prezzo*(iva/100))");
}
