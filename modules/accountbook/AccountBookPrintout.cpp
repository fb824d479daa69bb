/*
 * Prints an account book through a Printer, page by page. printAccountBook walks the rows in book
 * order and starts a page whenever RowsPerPage rows have gone out. Each page opens with
 * printPageHead: the dated header with a rule under it, the title, the page number and the column
 * captions. Each row's four texts go at the fixed column positions, followed by a line break. The
 * document is then ended, and abandoned if ending it fails.
 */
#include "AccountBookPrintout.h"

#include "Printer.h"
#include "RegionalText.h"
#include "SuiteIdentity.h"

namespace velmora::accountbook {

namespace {

const QString CrLf = QStringLiteral("\r\n");

void printPageHead(Printer &printer, int pages, const QString &title, const QDateTime &now)
{
    // The first head goes on the page the printer already holds; only later heads ask for a new
    // page.
    if (pages > 0)
        printer.newPage();
    printer.setFontSize(10);
    const QString header = printedHeader(now);
    printer.print(header);
    // The rule is drawn just under the header: the header's top plus its text height.
    const double y = printer.currentY() + printer.textHeight(header);
    printer.line(0, y, printer.printableWidth(), y);

    printer.setFontSize(9);
    printer.print(CrLf + CrLf + printTitle(title));
    printer.print(CrLf + CrLf + QStringLiteral("Page : ") + QString::number(printer.page()));

    printer.setFontSize(8);
    printer.print(CrLf + CrLf + QStringLiteral("Date"));
    printer.setCurrentX(DescriptionX);
    printer.print(QStringLiteral("Description"));
    printer.setCurrentX(OperationX);
    printer.print(QStringLiteral("Opération"));
    printer.setCurrentX(BalanceX);
    printer.print(QStringLiteral("Solde"));
    printer.print(CrLf + CrLf);
}

} // namespace

QString printTitle(const QString &title)
{
    return QStringLiteral("Carnet de comptes Velmora : ") + (title.isEmpty() ? QStringLiteral("Sans nom") : title);
}

QString printedHeader(const QDateTime &now)
{
    return QStringLiteral("Page imprimée le ") + shortDateText(now.date()) + QStringLiteral(" à ") +
           longTimeText(now.time()) + QStringLiteral(" par ") + SuiteName + u' ' + suiteNotice();
}

bool printAccountBook(Printer &printer, const AccountBook &book, const QString &title,
                      const std::function<QDateTime()> &now)
{
    int pages = 0;
    for (int printed = 0; printed < book.count(); ++printed) {
        // pages counts the heads printed so far, so a head precedes rows 0, 70, 140 and so on; an
        // empty book prints no head and goes straight to endDocument.
        if (printed == RowsPerPage * pages) {
            printPageHead(printer, pages, title, now());
            ++pages;
        }
        const OperationRow &row = book.row(printed);
        printer.print(row.date);
        printer.setCurrentX(DescriptionX);
        printer.print(row.description);
        printer.setCurrentX(OperationX);
        printer.print(row.operation);
        printer.setCurrentX(BalanceX);
        printer.print(row.balance);
        printer.print(CrLf);
    }
    if (!printer.endDocument()) {
        printer.abandonDocument();
        return false;
    }
    return true;
}

} // namespace velmora::accountbook
