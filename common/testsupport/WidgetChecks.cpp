/*
 * Checks run on built windows in tests: each walks a widget tree with findChildren and returns the
 * offending controls or menu titles, empty when every one passes, so a test can print exactly what
 * failed. Screenshots are rendered into the build's screenshot folder. DesktopFontScope sets the
 * interface scale and the application font for one of the desktops that desktopFonts lists.
 * screenshotName and windowNotFitting then name and measure windows built while that scope lives.
 */
#include "WidgetChecks.h"

#include "AccessKeys.h"
#include "InterfaceScale.h"
#include "SuiteWidgets.h"
#include "SuiteFont.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>

namespace velmora::test {

namespace {

// Each finding reads "objectName: text", so a widget without an object name shows as ": text".
QString describe(const QWidget *widget, const QString &text)
{
    return widget->objectName() + QStringLiteral(": ") + text;
}

} // namespace

QString saveScreenshot(QWidget *widget, const QString &name)
{
    // mkpath also succeeds when the folder already exists, so every call can ask for it.
    QDir().mkpath(QStringLiteral(VELMORA_SCREENSHOT_DIR));
    QString path = QStringLiteral(VELMORA_SCREENSHOT_DIR) + u'/' + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

QStringList accessibleNamesOtherThanCaptions(QWidget *root)
{
    QStringList wrong;
    // findChildren searches all descendants, not just direct children; widgets that are neither
    // buttons nor group boxes, and widgets with an empty caption, are skipped.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        QString caption;
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            caption = button->text();
        else if (auto *frame = qobject_cast<QGroupBox *>(widget))
            caption = frame->title();
        if (caption.isEmpty())
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        // A widget with no accessible interface is compared as an empty name, so it is listed.
        const QString name = face ? face->text(QAccessible::Name) : QString();
        if (name != withoutAccessKey(caption))
            wrong.append(describe(widget, name));
    }
    return wrong;
}

QStringList menusNotOpenedByTheirAccessKey(QWidget *window)
{
    QStringList failing;
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        for (QAction *title : bar->actions()) {
            // mnemonic gives Alt plus the letter after the '&' in the title, or an empty sequence
            // when there is none; titles without a marker, without a menu or disabled are not
            // tried.
            const QKeySequence key = QKeySequence::mnemonic(title->text());
            if (key.isEmpty() || !title->menu() || !title->isEnabled())
                continue;
            QTest::keyClick(window, key[0].key(), Qt::AltModifier);
            QTest::qWait(300); // a button pressed through its access key answers after a delay
            const bool opened = QApplication::activePopupWidget() == title->menu();
            // Whatever popup opened is closed before the next title, so each key press starts from
            // the same state and one title's menu is not taken for the next one's.
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
            if (!opened)
                failing.append(title->text());
        }
    }
    return failing;
}

QStringList controlsOnTheirFrameBorder(QWidget *root)
{
    QStringList crossing;
    for (QGroupBox *frame : root->findChildren<QGroupBox *>()) {
        if (!frame->isVisibleTo(root) || frame->isFlat())
            continue;
        const QRect inside = frameInterior(frame);
        // Only direct children are measured against this frame; the outer findChildren is
        // recursive, so the controls of a nested frame are measured when that frame comes up.
        for (QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisibleTo(root) || child->isWindow())
                continue;
            // A plain label draws no box: only its text's lines could meet the border.
            if (auto *label = qobject_cast<QLabel *>(child); label && label->frameShape() == QFrame::NoFrame)
                continue;
            // The child's geometry is in the frame's coordinates, as the interior is; any part of
            // the child outside the interior lists it.
            if (!inside.contains(child->geometry()))
                crossing.append(child->objectName());
        }
    }
    return crossing;
}

std::string DesktopFont::name() const
{
    // For example, 16 points on a 1366x736 screen give "16 pt on 1366x736", and 8.25 points with
    // no screen give "8.25 pt".
    std::string text = QString::number(points).toStdString() + " pt";
    if (screen.isValid())
        text += " on " + std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    return text;
}

const std::vector<DesktopFont> &desktopFonts()
{
    // 1366 x 768 with a 32-pixel panel.
    static const std::vector<DesktopFont> fonts = {{8.25, {}}, {9, {}},  {10, {}}, {11, {}},          {12, {}},
                                                   {13, {}},   {14, {}}, {15, {}}, {16, {}}, {16, {1366, 736}}};
    return fonts;
}

DesktopFontScope::DesktopFontScope(const DesktopFont &font)
{
    // The scale is set first, so suiteFont() is read again with the new scale in force.
    setInterfaceScale(scaleForDesktopFont(font.points, font.screen));
    QApplication::setFont(suiteFont());
}

DesktopFontScope::~DesktopFontScope()
{
    // The destructor restores scale 1.0 and the font even when a test leaves the scope early
    // through a failed assertion.
    setInterfaceScale(1.0);
    QApplication::setFont(suiteFont());
}

QString screenshotName(const QString &name, const DesktopFont &font)
{
    // The designed desktop keeps the bare name; for example, 12 points give "name-12pt" and 16
    // points on the small screen give "name-16pt-small".
    if (font.points == 8.25 && !font.screen.isValid())
        return name;
    return name + QStringLiteral("-%1pt%2").arg(font.points).arg(font.screen.isValid() ? QStringLiteral("-small") : QString());
}

QString windowNotFitting(QWidget *window, QSize area)
{
    if (!area.isValid())
        return {};
    // The window's size does not include a window manager's frame, so WindowFrameWidth and
    // WindowFrameHeight are added before the sides are compared; either side too large is
    // reported.
    const QSize needed = window->size() + QSize(WindowFrameWidth, WindowFrameHeight);
    if (needed.width() <= area.width() && needed.height() <= area.height())
        return {};
    return QStringLiteral("%1: %2x%3 with its frame, in %4x%5")
        .arg(window->objectName())
        .arg(needed.width())
        .arg(needed.height())
        .arg(area.width())
        .arg(area.height());
}

} // namespace velmora::test
