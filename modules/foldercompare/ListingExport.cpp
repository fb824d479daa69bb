/*
 * Turns listed sections into the export file: exportHeader words the dated first line, exportBytes
 * converts the header and each section to Windows-1252 piece by piece, and writeExport hands the
 * bytes to writeFileAtomically, returning its result.
 */
#include "ListingExport.h"

#include "AtomicFile.h"
#include "RegionalText.h"
#include "SuiteIdentity.h"
#include "WindowsText.h"

namespace velmora::folderlens {

QString exportHeader(const QDateTime &now, bool twoLists)
{
    return (twoLists ? QStringLiteral("Listes exportées le ") : QStringLiteral("Liste exportée le ")) +
           shortDateText(now.date()) + QStringLiteral(" à ") + longTimeText(now.time()) + QStringLiteral(" par ") +
           SuiteName + u' ' + suiteNotice();
}

QByteArray exportBytes(const QList<ListSection> &sections, const QDateTime &now)
{
    QByteArray out = toWindows1252Lossy(exportHeader(now, sections.size() > 1));
    QString line;
    for (const ListSection &section : sections) {
        out += "\r\n\r\n\r\n\r\n";
        out += toWindows1252Lossy(section.summary);
        out += "\r\n\r\n";
        for (const FolderEntry &entry : section.entries) {
            // One QString is cleared and refilled for each entry, so its buffer is reused; each
            // entry has CR LF before and after it, so consecutive entries stand a blank line
            // apart.
            line.clear();
            line += entry.name;
            line += QStringLiteral(" (Taille : ");
            line += entry.size;
            line += QStringLiteral(" octet(s) | Date de modification : ");
            line += entry.date;
            line += u')';
            out += "\r\n";
            out += toWindows1252Lossy(line);
            out += "\r\n";
        }
    }
    return out;
}

bool writeExport(const QString &path, const QList<ListSection> &sections, const QDateTime &now)
{
    return writeFileAtomically(path, exportBytes(sections, now));
}

} // namespace velmora::folderlens
