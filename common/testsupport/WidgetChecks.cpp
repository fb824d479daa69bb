#include "WidgetChecks.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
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
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QString describe(const QWidget *widget, const QString &text)
{
    return widget->objectName() + QStringLiteral(": ") + text;
}

} // namespace

QString saveScreenshot(QWidget *widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(VELMORA_SCREENSHOT_DIR));
    const QString path = QStringLiteral(VELMORA_SCREENSHOT_DIR) + u'/' + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

QStringList captionsCutOff(QWidget *root)
{
    QStringList cut;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(root) && widget != root)
            continue;
        const QFontMetrics metrics(widget->font());
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            const QString text = label->text();
            if (text.isEmpty() || !label->pixmap().isNull())
                continue;
            const QRect box = label->contentsRect();
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            const QRect needed = metrics.boundingRect(QRect(box.topLeft(), QSize(box.width(), 100000)), flags,
                                                      withoutAccessKeys(text));
            if (needed.width() > box.width() || needed.height() > box.height())
                cut.append(describe(label, text));
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QString text = withoutAccessKeys(button->text());
            if (text.isEmpty())
                continue;
            int room = button->width();
            if (qobject_cast<QPushButton *>(button))
                room -= 6; // the frame and padding of a push button
            else if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button))
                room -= button->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4;
            if (metrics.horizontalAdvance(text) > room || metrics.height() > button->height())
                cut.append(describe(button, button->text()));
        } else if (auto *frame = qobject_cast<QGroupBox *>(widget)) {
            const QString text = withoutAccessKeys(frame->title());
            if (!text.isEmpty() && metrics.horizontalAdvance(text) > frame->width() - 16)
                cut.append(describe(frame, frame->title()));
        }
    }
    return cut;
}

} // namespace velmora::test
