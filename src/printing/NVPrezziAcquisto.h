#pragma once

#include <QStringList>

// What the stock list needs to know about purchase prices: whether the
// warehouse view shows them (only after the password given in this run)
// and, while it does, its totals bar's purchase prices, VAT and prices
// with VAT as they stand. The warehouse view answers; the print engine asks.
class NVPrezziAcquisto
{
public:
    virtual ~NVPrezziAcquisto() = default;

    virtual bool prezziAcquistoVisibili() const = 0;
    // Three texts: purchase prices, their VAT, purchase prices with VAT.
    virtual QStringList totaliAcquisto() const = 0;

protected:
    NVPrezziAcquisto() = default;
    NVPrezziAcquisto(const NVPrezziAcquisto&) = default;
    NVPrezziAcquisto& operator=(const NVPrezziAcquisto&) = default;
};
