#pragma once
// A drag seam that plays a script of drops: each drag takes the next outcome (copy drop, refused or
// dropped nowhere) and may act while the drag is "in the air" (close the window, click a button),
// as a user can while another program's field holds the drop.
#include "DragAndClipboard.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace velmora::keyfeeder::test {

class PlayedDragSource : public DragSource
{
public:
    struct Drop
    {
        bool copied = true;
        std::function<void()> during; // runs before the drag ends
    };

    bool dragText(QWidget *, const QString &text) override
    {
        dragged.append(text);
        if (drops.isEmpty())
            return false;
        const Drop drop = drops.takeFirst();
        if (drop.during)
            drop.during();
        return drop.copied;
    }

    QList<Drop> drops; // when they run out, every drag is refused
    QStringList dragged;
};

} // namespace velmora::keyfeeder::test
