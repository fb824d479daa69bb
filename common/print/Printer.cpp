/*
 * Lays out a job's texts, lines and pictures as placed items on the page list, moving the current
 * position as it goes; backends supply the measures and print the recorded pages later. The page
 * list always holds at least one page, since every item is appended to its last one.
 */
#include "Printer.h"

#include <algorithm>

namespace velmora {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString withoutLineEnds(QString piece)
{
    piece.remove(u'\r');
    piece.remove(u'\n');
    return piece;
}

} // namespace

double Printer::textWidth(const QString &text) const
{
    double widest = 0;
    // A lone CR or LF stays inside a piece and is stripped before measuring, so it adds neither
    // width nor a line.
    for (const QString &piece : text.split(CrLf))
        widest = std::max(widest, measureLine(withoutLineEnds(piece), m_fontSize));
    return widest;
}

double Printer::textHeight(const QString &text) const
{
    // Only CR LF pairs count: "a\r\nb\r\nc" is three lines high, and an empty text still takes one
    // line.
    return double(text.count(CrLf) + 1) * lineHeight();
}

void Printer::print(const QString &text)
{
    const QStringList pieces = text.split(CrLf);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Each CR LF, even one next to an empty piece, moves down a line and back to the left
        // edge: "ab\r\n\r\ncd" puts cd two lines below ab.
        if (i > 0) {
            m_x = 0;
            m_y += lineHeight();
        }
        const QString piece = withoutLineEnds(pieces[i]);
        if (piece.isEmpty())
            continue;
        // The m_y > 0 test keeps a line at the top of a page where it is, so a line taller than
        // the page cannot open page after page.
        if (m_y > 0 && m_y + lineHeight() > printableHeight()) {
            const double x = m_x;
            newPage();
            // A new page resets x, but text continued on the same line keeps its horizontal place.
            m_x = x;
        }
        PrintedItem item;
        item.kind = PrintedItem::Text;
        item.x = m_x;
        item.y = m_y;
        item.fontSize = m_fontSize;
        item.text = piece;
        m_pages.last().items.append(item);
        // The position ends right after the text, where the next print continues.
        m_x += measureLine(piece, m_fontSize);
    }
}

void Printer::line(double x1, double y1, double x2, double y2)
{
    PrintedItem item;
    item.kind = PrintedItem::Line;
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    m_pages.last().items.append(item);
    m_x = x2;
    m_y = y2;
}

void Printer::drawPicture(const QImage &picture, double width, double height)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return;
    // The picture's shape kept inside the box.
    const double scale = std::min(width / picture.width(), height / picture.height());
    // Example: a 200 by 100 picture in a 1440 by 1440 box takes the smaller factor, 7.2, and fills
    // 1440 by 720.
    const double w = picture.width() * scale;
    const double h = picture.height() * scale;
    if (m_y > 0 && m_y + h > printableHeight())
        newPage();
    PrintedItem item;
    item.kind = PrintedItem::Picture;
    item.x = m_x;
    item.y = m_y;
    item.x2 = m_x + w;
    item.y2 = m_y + h;
    item.picture = picture;
    m_pages.last().items.append(item);
    m_x = 0;
    m_y += h;
}

void Printer::newPage()
{
    m_pages.append(PrintedPage{});
    m_x = 0;
    m_y = 0;
}

void Printer::discardPages()
{
    // One empty page remains, keeping last() valid for any later drawing.
    m_pages = {PrintedPage{}};
    m_x = 0;
    m_y = 0;
}

} // namespace velmora
