#pragma once
// Printed listings. A list section: a 10-point dated header, a rule under it across the page, the
// 9-point folder summary, then one paragraph per entry, "<name> (Taille : <size> octets | Date de
// modification : <date>)", each after an empty line; every piece is broken to the page's width by
// wrapForPrinter(). Further pages of a long list carry entry paragraphs only.
#include "ListingExport.h"

#include <QDateTime>
#include <functional>

namespace velmora {
class Printer;
}

namespace velmora::folderlens {

// The text with CR LF put in so that every line is narrower than the printable width in the
// printer's current font: a line break goes at the last space of the line being filled (the space
// gives way to it), or right before the character that no longer fits when the line has no space;
// a space that does not fit becomes the break; CR and LF of the text stay where they are and
// measure nothing. Each character measures only the line it joins, so the cost grows linearly with
// the text's length.
[[nodiscard]] QString wrapForPrinter(const Printer &printer, const QString &text);

// "Page imprimée le <date> à <time> par Velmora Kestrel (notice)".
[[nodiscard]] QString printHeader(const QDateTime &now);
[[nodiscard]] QString entryParagraph(const FolderEntry &entry);

// The name of the print job: the first line of the section's summary ("Liste des fichiers du
// répertoire : <folder>"); for two sections, "Listes des fichiers des répertoires : <folder 1> et
// <folder 2>".
[[nodiscard]] QString printTitle(const QList<ListSection> &sections);

// Prints the sections, each from the top of a page of its own, with its header at now(), and ends
// the document; false when the printer failed, the document then being abandoned.
[[nodiscard]] bool printListings(Printer &printer, const QList<ListSection> &sections,
                                 const std::function<QDateTime()> &now = &QDateTime::currentDateTime);

} // namespace velmora::folderlens
