#pragma once
// The title in the MovieCovers form: every letter in capitals, accents kept ("été à paris" gives
// "ÉTÉ À PARIS"), with the same spaces and signs. A letter of Windows-1252 whose capital that code
// page lacks (the micro sign) stays as it is, so that the converted title is still written whole.
#include <QString>

namespace velmora::jacket {

[[nodiscard]] QString toFrenchCapitals(const QString &text);

} // namespace velmora::jacket
