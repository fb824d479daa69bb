#pragma once
// What "&Comparer" found about one row of a list once the rows of both sides were matched by name:
// the kinds of difference (none: the row is the same as its match), the row it was matched with on
// the other side, and what a comparison of the contents found.
#include <QString>
#include <QtGlobal>

namespace velmora::folderlens {

struct EntryMark
{
    enum Kind : quint16 {
        OnlyHere = 0x01,       // no file of that name on the other side
        CaseDiffers = 0x02,    // matched with a name that differs from it in case only
        SizeDiffers = 0x04,
        DateDiffers = 0x08,
        ContentSame = 0x10,    // compared byte by byte on request
        ContentDiffers = 0x20, // firstDifference holds the offset of the first differing byte
        Unreadable = 0x40,     // the contents could not be read: reason says why
    };

    quint16 kinds = 0;
    qint32 other = -1; // the matched row on the other side
    qint64 firstDifference = -1;
    QString reason;

    [[nodiscard]] bool marked() const { return kinds != 0; }
    [[nodiscard]] bool has(Kind kind) const { return (kinds & kind) != 0; }
    bool operator==(const EntryMark &) const = default;
};

} // namespace velmora::folderlens
