#pragma once
// The writing of a jacket ("&Créer/modifier la jaquette..."), once the window has trimmed the title,
// checked its jacket name and joined the summary.
//
// A new jacket goes into the folder named after it in the destination (created when missing; when
// it exists the caller is asked whether to reuse it), as <name>.film and <name>.jpg: the chosen
// picture is copied there, or, when none was chosen, a picture left there is deleted. An opened
// jacket is written back into its own .film file, whatever its title has become, and a newly chosen
// picture replaces its picture. Files are compared by identity, never by spelling, and both files
// are written beside their target and renamed over it, so that a failure leaves each former file
// whole.
#include "JacketRecord.h"
#include "JacketState.h"

#include <QString>
#include <functional>

namespace velmora::jacket {

// The files of a new jacket named name in the destination folder (which ends with "/").
struct JacketPaths
{
    QString folder;      // destination, name, "/"
    QString description; // folder, name, ".film"
    QString picture;     // folder, name, ".jpg"
};
[[nodiscard]] JacketPaths jacketPaths(const QString &destinationFolder, const QString &name);

// The summary on one line: its line breaks removed, the pieces joined with nothing between them.
[[nodiscard]] QString joinedSummary(const QString &summary);

enum class JacketOutcome {
    NoName,   // the title gives no jacket name: nothing was written
    Declined, // the existing folder was not to be reused: nothing was written
    Written,
    Failed,   // a folder, the description or the picture could not be written
};

class JacketCommand
{
public:
    // Asked when the folder of a new jacket exists already: true to reuse it.
    std::function<bool(const QString &jacketName)> reuseExistingFolder;
    // Called now and then during a long picture copy.
    std::function<void()> keepAlive;

    [[nodiscard]] JacketOutcome createOrModify(const JacketRecord &record, const QString &destinationFolder,
                                               const JacketState &state) const;
};

} // namespace velmora::jacket
