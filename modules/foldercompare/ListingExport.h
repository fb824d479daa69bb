#pragma once
// Exported listings: plain text for a person to read, in Windows-1252 (a character the code page
// lacks is written '?') with CR LF line ends.
//
// A dated header line without a line end of its own, then for each list: four CR LF, the folder
// summary, two CR LF, and for each entry a CR LF, "<name> (Taille : <size> octet(s) | Date de
// modification : <date>)" and a CR LF. The file is written atomically: a failure leaves a former
// file of that name as it was and nothing beside it.
#include "FolderEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace velmora::folderlens {

struct ListSection
{
    QString summary;
    QList<FolderEntry> entries;
};

// "Liste exportée le <date> à <time> par Velmora Kestrel (notice)"; "Listes exportées le " for two.
[[nodiscard]] QString exportHeader(const QDateTime &now, bool twoLists);
[[nodiscard]] QByteArray exportBytes(const QList<ListSection> &sections, const QDateTime &now);
[[nodiscard]] bool writeExport(const QString &path, const QList<ListSection> &sections, const QDateTime &now);

} // namespace velmora::folderlens
