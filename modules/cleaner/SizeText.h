#pragma once
// Sizes as a French reader reads them: "345 octets", "1 octet", "1,2 Mo", "12 Go" (units of 1024,
// a decimal comma, one decimal under 100 units).
#include <QString>

namespace velmora::cleaner {

[[nodiscard]] QString frenchSize(qint64 bytes);

} // namespace velmora::cleaner
