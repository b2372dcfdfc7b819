#ifndef PF_PRNEXPORT_CONVERT_PRICE_H_
#define PF_PRNEXPORT_CONVERT_PRICE_H_

// The export's price conversion, which the chart and the writers of
// prices share: its names as the export uses them.
#include "pricing/convert_price.h"
#include "pricing/fraction_table.h"
#include "pricing/price_conversions.h"

namespace pf::prnexport {

using pricing::ConvertedPrice;
using pricing::convertPrice;
using pricing::FractionEntry;
using pricing::fractionTable;
using pricing::lookUpFraction;
using pricing::PriceConversions;
using pricing::readPrice;
using pricing::showConversion;

}  // namespace pf::prnexport

#endif  // PF_PRNEXPORT_CONVERT_PRICE_H_
