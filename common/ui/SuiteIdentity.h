#pragma once
// The suite's identity: its name, its maker, the maker's web site and its legal notice.
#include <QString>

namespace velmora {

inline const QString SuiteName = QStringLiteral("Velmora Kestrel");
inline const QString MakerName = QStringLiteral("Velmora Software");
inline const QString WebSiteAddress = QStringLiteral("https://www.velmora.example/kestrel/");
inline const QString UpdateProgramName = QStringLiteral("Velmora Skyloft");

// The tooltip of every header banner: the suite's name and the maker's web site in parentheses.
[[nodiscard]] inline QString bannerToolTip()
{
    return SuiteName + QStringLiteral(" (") + WebSiteAddress + u')';
}

// The suite's notice, after " par Velmora Kestrel" in dated headers of exports and printouts.
[[nodiscard]] inline QString suiteNotice()
{
    return QStringLiteral("(© 2005-2026 Velmora Software)");
}

} // namespace velmora
