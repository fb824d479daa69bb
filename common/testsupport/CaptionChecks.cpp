/*
 * Finds captions on a widget and on each descendant visible to it that the user would see cut off,
 * returning each as the object name followed by a note or the caption. Each widget goes through
 * two tests in turn. The first asks whether the area where its text is drawn reaches outside the
 * parent widget; a widget that fails is reported as "cut by its parent" and its own fit is not
 * checked. The second compares the measured text with the room in the control: labels against
 * their contents rectangle, buttons against their width and height, and group boxes against their
 * width. Access-key markers are removed before any text is measured.
 */
#include "CaptionChecks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

namespace velmora::test {

namespace {

QString withoutAccessKeys(QString text)
{
    // A doubled ampersand shows as one literal "&", so it is parked as \x01 while single markers
    // are removed. For example, "Save && &Quit" becomes "Save & Quit".
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Where the style draws the caption of a check box or option button (right of its indicator).
QRect indicatorButtonContents(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
    return button->style()->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                           &option, button);
}

QString describe(const QWidget *widget, const QString &text)
{
    return widget->objectName() + QStringLiteral(": ") + text;
}

} // namespace

QStringList captionsCutOff(QWidget *root)
{
    QStringList cut;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    // The root goes first so that its own captions are measured, but the parent test below always
    // skips it.
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        // Descendants hidden relative to the root are skipped, while the root is checked even if
        // it is hidden.
        if (!widget->isVisibleTo(root) && widget != root)
            continue;
        const QFontMetrics metrics(widget->font());
        // A caption whose drawn text reaches outside the control's parent is cut by the parent.
        QRect drawn;
        if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty() && label->pixmap().isNull()) {
            const QRect box = label->contentsRect();
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            // The tall 100000 box lets wrapped text grow downward. boundedTo keeps the result
            // within the label box, so this step only places the text; text that overflows the box
            // itself is caught by the label test further down.
            const QSize needed = metrics
                                     .boundingRect(QRect(0, 0, box.width(), 100000), flags,
                                                   withoutAccessKeys(label->text()))
                                     .size()
                                     .boundedTo(box.size());
            drawn = QStyle::alignedRect(label->layoutDirection(), label->alignment(), needed, box);
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty()) {
            if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) {
                const QRect contents = indicatorButtonContents(button);
                // For a check box or option button, the span runs from the left edge past the
                // indicator to the end of the text and is clipped to the button.
                drawn = QRect(0, 0, contents.left() + metrics.horizontalAdvance(withoutAccessKeys(button->text())),
                              button->height())
                            .intersected(button->rect());
            } else {
                drawn = button->rect();
            }
        }
        if (!drawn.isNull() && widget != root && widget->parentWidget() &&
            !widget->parentWidget()->rect().contains(drawn.translated(widget->pos()))) {
            cut.append(describe(widget, QStringLiteral("cut by its parent")));
            continue;
        }
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const QString text = label->text();
            if (text.isEmpty() || !label->pixmap().isNull())
                continue;
            const QRect box = label->contentsRect();
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect needed = metrics.boundingRect(QRect(box.topLeft(), QSize(box.width(), 100000)), flags,
                                                      withoutAccessKeys(text));
            // The label is reported if its text needs more width or height than the contents
            // rectangle gives it.
            if (needed.width() > box.width() || needed.height() > box.height())
                cut.append(describe(label, text));
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QString text = withoutAccessKeys(button->text());
            if (text.isEmpty())
                continue;
            // For a check box or option button, the room is the area right of the indicator
            // instead of the whole width.
            int room = button->width();
            if (qobject_cast<QPushButton *>(button))
                room -= 6; // the frame and padding of a push button
            else if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
                room = indicatorButtonContents(button).width();
            if (metrics.horizontalAdvance(text) > room || metrics.height() > button->height())
                cut.append(describe(button, button->text()));
        } else if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
            const QString text = withoutAccessKeys(frame->title());
            // Sixteen pixels of the width are set aside before the title is compared.
            if (!text.isEmpty() && metrics.horizontalAdvance(text) > frame->width() - 16)
                cut.append(describe(frame, frame->title()));
        }
    }
    return cut;
}

} // namespace velmora::test
