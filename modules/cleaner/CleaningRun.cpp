/*
 * Builds the window's status texts and runs the ticked operations of a preview one after another,
 * each framed by the running and done statuses, so the label follows progress through the callback
 * the window passes.
 */
#include "CleaningRun.h"

#include "CleaningPreview.h"
#include "RecentDocuments.h"
#include "SupprimeRepertoireInUse.h"
#include "TempFolder.h"
#include "Trash.h"

namespace velmora::cleaner {

namespace {
const QString CrLf = QStringLiteral("\r\n");
}

QString statusAtStart()
{
    return QStringLiteral("Choisissez les opérations à réaliser.") + CrLf +
           QStringLiteral("Ensuite, cliquez sur \"Nettoyer le système...\" pour lancer la procédure de nettoyage.");
}

QString statusRunning()
{
    return QStringLiteral("Nettoyage en cours...") + CrLf + QStringLiteral("Veuillez patienter...");
}

QString statusDone()
{
    // The done text repeats the two running lines and adds "Terminé." as a third.
    return statusRunning() + CrLf + QStringLiteral("Terminé.");
}

void runCleaning(const CleaningPreview &preview, const CleanerServices &services,
                 const std::function<void(const QString &)> &showStatus)
{
    // A ticked step shows the running status before its work and the done status after; an
    // unticked step reports nothing and does nothing.
    const auto step = [&](bool ticked, const std::function<void()> &work) {
        if (!ticked)
            return;
        showStatus(statusRunning());
        work();
        showStatus(statusDone());
    };
    const Operations &operations = preview.operations;
    step(operations.recentDocuments, [&] { services.recent.clear(); });
    step(operations.temporaryFolder, [&] { cleanTemporaryFolder(services.temp, preview.temporary); });
    step(operations.recycleBin, [&] { services.trash.removeItems(preview.trashItems); });
}

} // namespace velmora::cleaner
