// velmora_font_probe: loaded (LD_PRELOAD) into a program of the built suite by the desktop-font
// check (check-desktop-fonts.sh). Once the program's windows are shown on the display and its event
// loop waits, it writes what a user of that desktop gets, as "probe: <what> <values>" lines on the
// standard error, then quits the program as a user would:
//   probe: font <points> <family>                  the application's font
//   probe: screen <x> <y> <width> <height>          the available area of the window's screen
//   probe: window <name> <width> <height> frame <x> <y> <width> <height>
//                                                   each visible window, and its frame on the screen
//   probe: cut <window name>: <objectName>: <text>  each caption its control cuts off, and each name
//                                                   a list's cell cuts off ("<list>: item <name>")
//   probe: grabbed <file>                           with VELMORA_PROBE_GRAB set to a file prefix: the
//                                                   window as it draws itself, in that PNG file
// With VELMORA_PROBE_SETTLE_MS set, it waits that many milliseconds once the windows are on the
// display, so that figures a program shows after its first refresh are there to check.
// A message box waiting for an answer at start is written out ("probe: message <title>: <text>")
// and answered with its default button first.
#include "CaptionChecks.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFontMetrics>
#include <QListView>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

void say(const QString &what, const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QByteArray bytes = QStringLiteral("probe: %1 %2\n").arg(what, line).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

bool g_done = false;
bool g_waitedLongEnough = false;
bool g_settled = false;

QList<QWidget *> shownWindows()
{
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            windows.append(widget);
    }
    return windows;
}

// The names in the window's shown lists (the launcher's modules) that do not fit their cell, each as
// "objectName: item <text>".
QStringList namesCutOff(QWidget *window)
{
    QStringList cut;
    for (QListView *view : window->findChildren<QListView *>()) {
        if (!view->isVisible() || !view->model())
            continue;
        const QFontMetrics metrics(view->font());
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = view->model()->index(row, view->modelColumn(), view->rootIndex());
            const QString text = index.data().toString();
            const QRect cell = view->visualRect(index);
            bool fits;
            if (view->viewMode() == QListView::IconMode) {
                const int flags = Qt::AlignHCenter | (view->wordWrap() ? Qt::TextWordWrap : 0);
                fits = metrics.boundingRect(QRect(0, 0, cell.width(), 100000), flags, text).width() <= cell.width();
            } else {
                fits = view->iconSize().width() + metrics.horizontalAdvance(text) <= cell.width();
            }
            if (!fits)
                cut.append(view->objectName() + QStringLiteral(": item ") + text);
        }
    }
    return cut;
}

void report(const QList<QWidget *> &windows)
{
    g_done = true;
    const QFont font = QApplication::font();
    say(QStringLiteral("font"), QStringLiteral("%1 %2").arg(font.pointSizeF()).arg(font.family()));
    const QScreen *screen = windows.first()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    say(QStringLiteral("screen"), screen ? rectText(screen->availableGeometry()) : QStringLiteral("none"));
    const QByteArray grabPrefix = qgetenv("VELMORA_PROBE_GRAB");
    int number = 0;
    for (QWidget *window : windows) {
        QString name = window->objectName().isEmpty() ? window->windowTitle() : window->objectName();
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        say(QStringLiteral("window"), QStringLiteral("%1 %2 %3 frame %4")
                                          .arg(name)
                                          .arg(window->width())
                                          .arg(window->height())
                                          .arg(rectText(window->frameGeometry())));
        for (const QString &cut : velmora::test::captionsCutOff(window))
            say(QStringLiteral("cut"), name + QStringLiteral(": ") + cut);
        for (const QString &cut : namesCutOff(window))
            say(QStringLiteral("cut"), name + QStringLiteral(": ") + cut);
        if (!grabPrefix.isEmpty()) {
            const QString file = QString::fromLocal8Bit(grabPrefix) + QStringLiteral("-%1.png").arg(++number);
            // Drawn by the window itself: the programs share one display and may overlap there.
            if (window->grab().save(file))
                say(QStringLiteral("grabbed"), file);
            else
                say(QStringLiteral("grab-failed"), file);
        }
    }
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// Called whenever the event loop is about to wait: reports once every shown window is on the display
// (exposed), or after a while if the display never says so.
void reportWhenShown()
{
    if (g_done)
        return;
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        say(QStringLiteral("message"), box->windowTitle() + QStringLiteral(": ") + box->text());
        QAbstractButton *answer = box->defaultButton();
        if (!answer)
            answer = box->escapeButton();
        if (answer)
            QMetaObject::invokeMethod(answer, &QAbstractButton::click, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    if (QApplication::activeModalWidget())
        return;
    const QList<QWidget *> windows = shownWindows();
    if (windows.isEmpty())
        return;
    static bool timing = false;
    if (!timing) {
        timing = true;
        QTimer::singleShot(3000, qApp, [] {
            g_waitedLongEnough = true;
            reportWhenShown();
        });
    }
    for (QWidget *window : windows)
        if (!g_waitedLongEnough && (!window->windowHandle() || !window->windowHandle()->isExposed()))
            return;
    // Then the time a program takes to fill its window once shown (figures that come with the first
    // refresh), as a user sees it after a moment.
    static bool settling = false;
    if (!g_settled) {
        if (!settling) {
            settling = true;
            QTimer::singleShot(qEnvironmentVariableIntValue("VELMORA_PROBE_SETTLE_MS"), qApp, [] {
                g_settled = true;
                reportWhenShown();
            });
        }
        return;
    }
    report(windows);
}

void watchEventLoop()
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, &reportWhenShown);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                         [] { say(QStringLiteral("end"), QCoreApplication::applicationName()); });
        return;
    }
    QTimer::singleShot(0, qApp, &watchEventLoop);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchEventLoop)
