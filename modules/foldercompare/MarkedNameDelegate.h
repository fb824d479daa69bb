#pragma once
// Draws the name cell of a marked row: a sign before the name ("+" only on this side, "Aa" case
// only, "T" size, "D" date, "TD" both, "=" same contents, "≠" other contents, "!" unreadable) and a
// light tint of the row's colour over the list's own background, so the text keeps its contrast in
// light and dark themes alike. The words of the mark are in the tooltip and the accessible text.
#include <QStyledItemDelegate>

namespace velmora::folderlens {

class MarkedNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The sign shown for a mark's kinds; empty for none.
    [[nodiscard]] static QString sign(int kinds);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace velmora::folderlens
