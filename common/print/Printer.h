#pragma once
// The suite's printing layer, in twips (1/1440 inch).
//
// A Printer is one print job on the program's current printer: a font size in points, a current
// print position measured from the top-left corner of the printable area, measures of texts in the
// current font, texts printed at the position, lines, pages, copies, and the end or the abandon of
// the document. Printing a text leaves the position right after its last character; a CR LF inside
// the text moves it to the start of the next line (x = 0, y one line of the current font lower); a
// line that would reach below the printable area goes to the top of a new page.
//
// What a job prints is kept as pages of placed texts and lines until the document ends: the Qt
// printer then paints them once per copy, a recording printer (tests) keeps them to be read back.
// PrinterSystem gives the installed printers and the current one; startPrintJob() runs the printer
// selection dialog and opens a job on the chosen printer.
#include <QImage>
#include <QList>
#include <QString>

namespace velmora {

struct PrintedItem
{
    enum Kind { Text, Line, Picture };
    Kind kind = Text;
    double x = 0; // Text: left edge; Line: start; Picture: left edge
    double y = 0; // Text: top of its line; Line: start; Picture: top edge
    double x2 = 0; // Line: end; Picture: right edge
    double y2 = 0; // Line: end; Picture: bottom edge
    double fontSize = 0; // points, for texts
    QString text;
    QImage picture;
};

struct PrintedPage
{
    QList<PrintedItem> items;
};

class Printer
{
public:
    virtual ~Printer() = default;

    void setFontSize(double points) { m_fontSize = points; }
    [[nodiscard]] double fontSize() const { return m_fontSize; }
    [[nodiscard]] double currentX() const { return m_x; }
    [[nodiscard]] double currentY() const { return m_y; }
    void setCurrentX(double x) { m_x = x; }
    void setCurrentY(double y) { m_y = y; }

    // The printable area.
    [[nodiscard]] virtual double printableWidth() const = 0;
    [[nodiscard]] virtual double printableHeight() const = 0;

    // As wide as the widest line, as high as all the lines (lines split at CR LF; CR and LF
    // themselves measure nothing).
    [[nodiscard]] double textWidth(const QString &text) const;
    [[nodiscard]] double textHeight(const QString &text) const;
    // The distance by which a CR LF moves the position down in the current font.
    [[nodiscard]] double lineHeight() const { return lineHeightFor(m_fontSize); }

    void print(const QString &text);
    // A thin line; the position becomes its end.
    void line(double x1, double y1, double x2, double y2);
    // A picture scaled into the box of that size whose top-left corner is the current position,
    // its shape kept; the position moves to the start of the line below it. A picture that would
    // reach below the printable area goes to the top of a new page.
    void drawPicture(const QImage &picture, double width, double height);
    void newPage();
    // 1 on the first page, one more after each new page.
    [[nodiscard]] int page() const { return int(m_pages.size()); }

    void setCopies(int copies) { m_copies = copies < 1 ? 1 : copies; }
    [[nodiscard]] int copies() const { return m_copies; }

    // The document's name in the print server's job list.
    void setTitle(const QString &title) { m_title = title; }
    [[nodiscard]] const QString &title() const { return m_title; }

    // Why the document was not printed, in words for the user; empty while nothing failed or when
    // the printer gave no reason.
    [[nodiscard]] const QString &failure() const { return m_failure; }
    // What the user should know about a document that was sent but is not printed yet (it waits
    // in the printer's queue, or the printer has not finished with it), in words for the user;
    // empty when there is nothing to tell.
    [[nodiscard]] const QString &notice() const { return m_notice; }

    // Sends the document to the printer; false when the printer refused it.
    [[nodiscard]] virtual bool endDocument() = 0;
    // Discards the document: nothing is sent.
    virtual void abandonDocument() = 0;

    [[nodiscard]] const QList<PrintedPage> &pages() const { return m_pages; }

protected:
    // The advance of one line of text (no CR or LF in it) at a font size, in twips.
    [[nodiscard]] virtual double measureLine(const QString &line, double fontSize) const = 0;
    [[nodiscard]] virtual double lineHeightFor(double fontSize) const = 0;
    void discardPages();
    void setFailure(const QString &reason) { m_failure = reason; }
    void setNotice(const QString &notice) { m_notice = notice; }

private:
    double m_fontSize = 10;
    double m_x = 0;
    double m_y = 0;
    int m_copies = 1;
    QString m_title;
    QString m_failure;
    QString m_notice;
    QList<PrintedPage> m_pages{PrintedPage{}};
};

} // namespace velmora
