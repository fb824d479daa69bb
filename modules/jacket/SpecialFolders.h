#pragma once
// Where jackets go by default: the folder "Mes jaquettes" in the user's documents folder. When the
// desktop names no documents folder, or the one it names does not exist, the home folder stands for
// it.
#include <QString>

namespace velmora::jacket {

inline const QString DefaultJacketFolderName = QStringLiteral("Mes jaquettes");

class SpecialFolders
{
public:
    // The user's documents folder, else the home folder; no folder is created.
    [[nodiscard]] static QString personalFolder();
    // The personal folder, "/" and "Mes jaquettes/". Created when missing (a failure to create it
    // shows later, when a jacket is written there).
    [[nodiscard]] static QString defaultDestinationFolder();
};

} // namespace velmora::jacket
