/*
 * Turns the ticked operations into a preview, and the preview into the texts of the cleaning
 * question and of the nothing-to-clean status. gatherPreview queries only the services of ticked
 * operations, so the other fields keep their defaults. isEmpty and the text builders read the
 * preview's own ticks, so an unticked operation never adds a line or an entry. confirmationRequest
 * builds the summary lines and the entry list side by side, one block per operation in window
 * order, and joins the lines with CR LF.
 */
#include "CleaningPreview.h"

#include "RecentDocuments.h"
#include "SizeText.h"
#include "TempFolder.h"

namespace velmora::cleaner {

namespace {

// Line break of the question and status texts, kept as CR LF; the dialog and the window turn it
// into a newline only for display.
const QString CrLf = QStringLiteral("\r\n");

// "1 élément", "0 élément", "3 éléments".
QString counted(qsizetype n, const QString &singular, const QString &plural)
{
    // Zero takes the singular too: n = 0 gives "0 élément", n = 1 "1 élément", n = 2 "2 éléments".
    return QString::number(n) + u' ' + (n < 2 ? singular : plural);
}

QString sparedLine(const TemporaryPlan &plan)
{
    return QStringLiteral("Éléments du dossier temporaire conservés : ") +
           QString::number(plan.sparedTotal());
}

} // namespace

qint64 CleaningPreview::trashBytes() const
{
    qint64 bytes = 0;
    for (const TrashItem &item : trashItems)
        bytes += item.bytes;
    return bytes;
}

bool CleaningPreview::isEmpty() const
{
    // An unticked operation counts as empty whatever its field holds, so with only the trash
    // ticked and no trash items the window shows the nothing-to-clean status instead of asking.
    return (!operations.recentDocuments || recentDocuments == 0) &&
           (!operations.temporaryFolder || temporary.entries().isEmpty()) &&
           (!operations.recycleBin || trashItems.isEmpty());
}

CleaningPreview gatherPreview(const Operations &operations, const CleanerServices &services)
{
    CleaningPreview preview;
    preview.operations = operations;
    if (operations.recentDocuments)
        preview.recentDocuments = services.recent.count();
    // The split between entries that go and entries spared is fixed here, at gathering time, with
    // the rules taken now from the temp folder service; the run later removes this plan as it
    // stands.
    if (operations.temporaryFolder)
        preview.temporary = TemporaryPlan::gather(services.temp.path(), SparingRules::now(services.temp));
    if (operations.recycleBin)
        preview.trashItems = services.trash.items();
    return preview;
}

ConfirmationRequest confirmationRequest(const CleaningPreview &preview)
{
    ConfirmationRequest request;
    request.caption = QStringLiteral("SweepSys");
    request.showListCaption = QStringLiteral("Afficher la &liste");
    request.hideListCaption = QStringLiteral("Masquer la &liste");
    request.listName = QStringLiteral("Éléments supprimés");
    request.acceptCaption = QStringLiteral("&Nettoyer");
    request.cancelCaption = QStringLiteral("&Annuler");

    QStringList lines{QStringLiteral("Les éléments suivants vont être supprimés définitivement :")};
    const Operations &ops = preview.operations;
    if (ops.recentDocuments) {
        lines << QStringLiteral("- Liste des documents utilisés récemment : ") +
                     counted(preview.recentDocuments, QStringLiteral("document"),
                             QStringLiteral("documents"));
        // The recent documents give one summary entry, not one per document, and none at zero, so
        // they alone never enable the list button.
        if (preview.recentDocuments > 0)
            request.entries << QStringLiteral("Liste des documents utilisés récemment (") +
                                   counted(preview.recentDocuments, QStringLiteral("document"),
                                           QStringLiteral("documents")) +
                                   u')';
    }
    const TemporaryPlan &temp = preview.temporary;
    if (ops.temporaryFolder) {
        lines << QStringLiteral("- Dossier temporaire : ") +
                     counted(temp.entries().size(), QStringLiteral("élément"), QStringLiteral("éléments")) +
                     QStringLiteral(", ") + frenchSize(temp.totalBytes());
        // One entry per planned path, folder and path joined as they stand; a link shows " (lien)"
        // instead of a size.
        for (const PlannedEntry &entry : temp.entries())
            request.entries << temp.folder() + entry.path +
                                   (entry.link ? QStringLiteral(" (lien)")
                                               : QStringLiteral(" (") + frenchSize(entry.bytes) + u')');
    }
    if (ops.recycleBin) {
        lines << QStringLiteral("- Corbeille : ") +
                     counted(preview.trashItems.size(), QStringLiteral("élément"),
                             QStringLiteral("éléments")) +
                     QStringLiteral(", ") + frenchSize(preview.trashBytes());
        for (const TrashItem &item : preview.trashItems)
            request.entries << item.trash + QStringLiteral("/files/") + item.name + QStringLiteral(" (") +
                                   frenchSize(item.bytes) + u')';
    }
    // Spared counts follow a blank line, each reason only when its count is above zero: 3 fresh
    // and 1 in use give "- 3 récents (...)" and "- 1 ouvert par un programme".
    if (ops.temporaryFolder && temp.sparedTotal() > 0) {
        lines << QString() << sparedLine(temp);
        const auto reason = [&](SpareReason r, const QString &singular, const QString &plural) {
            const qsizetype n = temp.spared(r);
            if (n > 0)
                lines << QStringLiteral("- ") + QString::number(n) + u' ' + (n < 2 ? singular : plural);
        };
        reason(SpareReason::Fresh, QStringLiteral("récent (modifié ou ouvert il y a moins de 24 heures)"),
               QStringLiteral("récents (modifiés ou ouverts il y a moins de 24 heures)"));
        reason(SpareReason::InUse, QStringLiteral("ouvert par un programme"),
               QStringLiteral("ouverts par un programme"));
        reason(SpareReason::OtherUser, QStringLiteral("appartenant à un autre utilisateur"),
               QStringLiteral("appartenant à d'autres utilisateurs"));
        reason(SpareReason::Protected, QStringLiteral("réservé au système ou inaccessible"),
               QStringLiteral("réservés au système ou inaccessibles"));
    }
    if (ops.temporaryFolder && temp.hasLinks())
        lines << QString()
              << QStringLiteral(
                     "Les liens symboliques sont supprimés seuls : ce vers quoi ils mènent reste en place.");
    lines << QString()
          << QStringLiteral("Cette suppression est définitive. Voulez-vous nettoyer maintenant ?");
    request.text = lines.join(CrLf);
    return request;
}

QString statusNothingToClean(const CleaningPreview &preview)
{
    QString text = QStringLiteral("Il n'y a rien à nettoyer.");
    // Only with the temporary folder ticked and something spared; two spared entries add the line
    // "Éléments du dossier temporaire conservés : 2.".
    if (preview.operations.temporaryFolder && preview.temporary.sparedTotal() > 0)
        text += CrLf + sparedLine(preview.temporary) + u'.';
    return text;
}

} // namespace velmora::cleaner
