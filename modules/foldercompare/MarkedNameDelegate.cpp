/*
 * Paints the mark of a row, read as an int of kind bits from the model's MarkRole.
 * initStyleOption() gives every marked cell a translucent background colour from tint(), and in
 * the name column alone also an icon holding the text from sign(). tint() and sign() test the bits
 * in the same priority order, unreadable, other contents, only here, size or date, then case, so a
 * row with several kinds shows the colour and sign of the first one found. Unmarked rows keep the
 * default styling.
 */
#include "MarkedNameDelegate.h"

#include "EntryListModel.h"

#include <QPainter>
#include <QPixmap>

namespace velmora::folderlens {

namespace {

// The first bit found decides. Any other nonzero kinds, ContentSame alone among them, fall through
// to the green.
QColor tint(int kinds)
{
    QColor c;
    if (kinds & EntryMark::Unreadable)
        c = QColor(128, 128, 128);
    else if (kinds & EntryMark::ContentDiffers)
        c = QColor(220, 40, 40);
    else if (kinds & EntryMark::OnlyHere)
        c = QColor(40, 110, 230);
    else if (kinds & (EntryMark::SizeDiffers | EntryMark::DateDiffers))
        c = QColor(235, 140, 20);
    else if (kinds & EntryMark::CaseDiffers)
        c = QColor(150, 70, 200);
    else
        c = QColor(40, 170, 70);
    // An alpha of 60 out of 255 keeps the colour faint over whatever background the view paints.
    c.setAlpha(60);
    return c;
}

QIcon signIcon(const QString &text, const QFont &font, const QColor &colour, int height)
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // The pixmap is never narrower than it is tall, so a one-character sign such as "!" gets a
    // square. Wider signs such as "TD" get their bold text width plus a 2-pixel margin.
    const int width = qMax(height, metrics.horizontalAdvance(text) + 2);
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(bold);
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// When size and date both differ the two letters combine as "TD". ContentSame is tested last, so
// any earlier kind hides it.
QString MarkedNameDelegate::sign(int kinds)
{
    if (kinds & EntryMark::Unreadable)
        return QStringLiteral("!");
    if (kinds & EntryMark::ContentDiffers)
        return QStringLiteral("≠");
    if (kinds & EntryMark::OnlyHere)
        return QStringLiteral("+");
    const bool size = kinds & EntryMark::SizeDiffers;
    const bool date = kinds & EntryMark::DateDiffers;
    if (size && date)
        return QStringLiteral("TD");
    if (size)
        return QStringLiteral("T");
    if (date)
        return QStringLiteral("D");
    if (kinds & EntryMark::CaseDiffers)
        return QStringLiteral("Aa");
    if (kinds & EntryMark::ContentSame)
        return QStringLiteral("=");
    return {};
}

void MarkedNameDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int kinds = index.data(EntryListModel::MarkRole).toInt();
    // A kinds value of zero means no mark, and the cell is left as the base class styled it.
    if (!kinds)
        return;
    option->backgroundBrush = tint(kinds);
    // Every column of a marked row gets the tint, but only column 0 gets the sign.
    if (index.column() != 0)
        return;
    const int height = option->fontMetrics.height();
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = signIcon(sign(kinds), option->font, option->palette.color(QPalette::Text), height);
    // If the icon reports no size, a square of one line height is used.
    option->decorationSize = option->icon.availableSizes().value(0, QSize(height, height));
}

} // namespace velmora::folderlens
