#include "ListingPrintout.h"

#include "Printer.h"
#include "RegionalText.h"
#include "SuiteIdentity.h"

#include <algorithm>

namespace velmora::folderlens {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString OneFolder = QStringLiteral("Liste des fichiers du répertoire : ");

QString firstLine(const QString &text)
{
    return text.section(CrLf, 0, 0);
}

} // namespace

QString printTitle(const QList<ListSection> &sections)
{
    if (sections.size() == 1)
        return firstLine(sections.constFirst().summary);
    QStringList folders;
    for (const ListSection &section : sections) {
        QString line = firstLine(section.summary);
        if (line.startsWith(OneFolder))
            line.remove(0, OneFolder.size());
        folders.append(line);
    }
    return QStringLiteral("Listes des fichiers des répertoires : ") + folders.join(QStringLiteral(" et "));
}

QString wrapForPrinter(const Printer &printer, const QString &text)
{
    const double width = printer.printableWidth();
    QString result;
    result.reserve(text.size() + text.size() / 16);
    qsizetype space = -1;     // the last space of the last line, -1 for none
    qsizetype lineStart = 0;  // where the last line begins: after the last CR LF of result
    double widestBefore = 0;  // the widest of the lines before it
    // The characters of the last line that take room: its CR and LF left out. Only these are
    // measured, so a line of many lone CR or LF costs no more to test than its visible part.
    QString visible;

    // A line is complete once a CR LF follows it; its width counts for every later test.
    const auto closeLine = [&](qsizetype crLfAt) {
        widestBefore = std::max(widestBefore, printer.textWidth(visible));
        lineStart = crLfAt + 2;
    };
    // After a break: the last line is what follows the break (CR and LF left out).
    const auto restartLine = [&] {
        visible.resize(0);
        for (const QChar k : QStringView(result).mid(lineStart))
            if (k != u'\r' && k != u'\n')
                visible += k;
    };
    const auto isLineEnd = [](QChar k) { return k == u'\r' || k == u'\n'; };

    for (const QChar c : text) {
        const bool lineEnd = isLineEnd(c);
        if (!lineEnd)
            visible.append(c);
        const double candidate = printer.textWidth(visible);
        if (!lineEnd)
            visible.chop(1);
        if (width > std::max(widestBefore, candidate)) {
            result += c;
            if (!lineEnd)
                visible += c;
            if (c == u' ')
                space = result.size() - 1;
            else if (lineEnd)
                space = -1;
            if (c == u'\n' && result.size() >= 2 && result.at(result.size() - 2) == u'\r' &&
                result.size() - 2 >= lineStart) {
                closeLine(result.size() - 2);
                visible.resize(0);
            }
        } else if (c == u' ') {
            result += CrLf;
            closeLine(result.size() - 2);
            visible.resize(0);
            space = -1;
        } else if (space < 0) {
            result += CrLf;
            closeLine(result.size() - 2);
            result += c;
            restartLine();
        } else {
            // The line up to the space is closed; what followed the space begins the next one.
            visible.truncate(visible.size() - (result.size() - space));
            result.replace(space, 1, CrLf);
            closeLine(space);
            result += c;
            restartLine();
            space = -1;
        }
    }
    return result;
}

QString printHeader(const QDateTime &now)
{
    return QStringLiteral("Page imprimée le ") + shortDateText(now.date()) + QStringLiteral(" à ") +
           longTimeText(now.time()) + QStringLiteral(" par ") + SuiteName + u' ' + suiteNotice();
}

QString entryParagraph(const FolderEntry &entry)
{
    return entry.name + QStringLiteral(" (Taille : ") + entry.size + QStringLiteral(" octets | Date de modification : ") +
           entry.date + u')';
}

bool printListings(Printer &printer, const QList<ListSection> &sections, const std::function<QDateTime()> &now)
{
    for (qsizetype s = 0; s < sections.size(); ++s) {
        if (s > 0)
            printer.newPage();
        printer.setFontSize(10);
        const QString header = wrapForPrinter(printer, printHeader(now()));
        printer.print(header);
        const double y = printer.currentY() + printer.textHeight(header);
        printer.line(0, y, printer.printableWidth(), y);

        printer.setFontSize(9);
        printer.print(wrapForPrinter(printer, CrLf + sections[s].summary));
        for (const FolderEntry &entry : sections[s].entries)
            printer.print(wrapForPrinter(printer, CrLf + CrLf + entryParagraph(entry)));
    }
    if (!printer.endDocument()) {
        printer.abandonDocument();
        return false;
    }
    return true;
}

} // namespace velmora::folderlens
