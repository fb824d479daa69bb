// velmora_wayland_probe: loaded into a program of the suite (LD_PRELOAD) by the Wayland check. It
// writes what happens to the standard error as "wayland-probe: <what> <text>" lines:
//   platform <name>            the platform plugin the program runs on;
//   exposed <title>            the program's window is shown and the compositor has exposed it;
//   message <icon> <title>: <text>   a message box waits for an answer (line breaks as \n);
//   dialog <title> transient-parent <title>   another modal window is shown and exposed, with the
//                              title of its transient parent ("none" without); the probe closes it;
//   action-ended <name>        (action mode) the command has returned;
//   closing <title>            the probe asks the window to close, as the compositor's close button does;
//   ready &Démarrer            (key mode) the key is typed and the start button has the focus;
//   run-ended                  (key mode) the copy-and-paste run is over;
//   focus <class>|none         (key mode) the window that has the keyboard changed.
// Message boxes are answered with their default button, except in key mode.
//
// Action mode (VELMORA_PROBE_ACTION=<object name of a QAction>): once the window is exposed, the
// probe triggers that command (the launcher's "&Aide à propos de...", HelpAbout), closes the dialog
// it shows, then the window.
//
// Key mode (VELMORA_PROBE_KEY set): once KeyFeeder's window is exposed, the probe types the key into
// the key field and gives "&Démarrer" the focus; the check then presses Enter through the compositor,
// and answers each box with Enter once it has read the clipboard. The window is closed when the run
// is over.
#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

void say(const char *what, const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    std::fprintf(stderr, "wayland-probe: %s %s\n", what, line.toUtf8().constData());
    std::fflush(stderr);
}

QString iconName(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information:
        return QStringLiteral("information");
    case QMessageBox::Warning:
        return QStringLiteral("warning");
    case QMessageBox::Critical:
        return QStringLiteral("error");
    case QMessageBox::Question:
        return QStringLiteral("question");
    case QMessageBox::NoIcon:
        break;
    }
    return QStringLiteral("none");
}

struct Probe
{
    bool platformSaid = false;
    QPointer<QWidget> exposed;
    bool keyTyped = false;
    bool actionTriggered = false;
    QPointer<QWidget> dialog; // the modal dialog reported
    bool closing = false;
    QPointer<QMessageBox> box; // the box waiting for its answer
    QPointer<QMessageBox> answered; // the box last answered, while it still exists
    QElapsedTimer answeredAt;
};

Probe &probe()
{
    static Probe p;
    return p;
}

void answerWhenAllowed()
{
    Probe &p = probe();
    if (p.answered && !p.answered->isVisible() && p.answeredAt.elapsed() > 1000) {
        // An answer that came while the box was being shown, before its own event loop ran, left
        // that loop waiting for an answer the hidden box can no longer get: it is given again.
        p.answered->done(p.answered->result());
        p.answeredAt.restart();
    }
    if (!p.box || qEnvironmentVariableIsSet("VELMORA_PROBE_KEY"))
        return;
    // As a user would: only a box the compositor shows is answered.
    if (!p.box->windowHandle() || !p.box->windowHandle()->isExposed())
        return;
    QAbstractButton *answer = p.box->defaultButton();
    if (!answer)
        answer = p.box->escapeButton();
    QMessageBox *box = p.box;
    p.box = nullptr;
    p.answered = box;
    p.answeredAt.start();
    if (answer)
        answer->click();
    else
        box->reject();
}

QWidget *shownMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || widget->isModal())
            continue;
        if (widget->windowType() != Qt::Window && widget->windowType() != Qt::Dialog)
            continue;
        if (widget->windowHandle() && widget->windowHandle()->isExposed())
            return widget;
    }
    return nullptr;
}

// What the compositor's close request does (xdg_toplevel.close): a close event for the window.
void closeLater(QWidget *window)
{
    QPointer<QWidget> target = window;
    QTimer::singleShot(100, qApp, [target] {
        if (target && target->windowHandle())
            target->windowHandle()->close();
    });
}

void closeWindow(QWidget *window)
{
    Probe &p = probe();
    if (p.closing || !window)
        return;
    p.closing = true;
    say("closing", window->windowTitle());
    closeLater(window);
}

// The kind of window that has the keyboard now: the compositor gives it (wl_keyboard.enter).
void sayFocus(QWindow *window)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (window && widget->windowHandle() == window) {
            say("focus", QString::fromLatin1(widget->metaObject()->className()));
            return;
        }
    say("focus", QStringLiteral("none"));
}

void look()
{
    Probe &p = probe();
    if (!p.platformSaid) {
        p.platformSaid = true;
        say("platform", QGuiApplication::platformName());
    }
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        if (box != p.box && box->isVisible()) {
            p.box = box;
            say("message", iconName(box->icon()) + QLatin1Char(' ') + box->windowTitle() + QStringLiteral(": ") +
                               box->text());
        }
        return;
    }
    if (QWidget *dialog = QApplication::activeModalWidget()) {
        if (dialog != p.dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed()) {
            p.dialog = dialog;
            const QWindow *parent = dialog->windowHandle()->transientParent();
            say("dialog", dialog->windowTitle() + QStringLiteral(" transient-parent ") +
                              (parent ? parent->title() : QStringLiteral("none")));
            closeLater(dialog);
        }
        return;
    }
    if (!p.exposed) {
        QWidget *window = shownMainWindow();
        if (!window)
            return;
        p.exposed = window;
        say("exposed", window->windowTitle());
    }
    const QString action = qEnvironmentVariable("VELMORA_PROBE_ACTION");
    if (!action.isEmpty()) {
        if (p.actionTriggered)
            return;
        p.actionTriggered = true;
        QPointer<QAction> command = p.exposed->findChild<QAction *>(action);
        if (!command) {
            say("missing", action);
            closeWindow(p.exposed);
            return;
        }
        // A modal dialog returns from trigger() once it is closed.
        QTimer::singleShot(0, qApp, [command, action] {
            if (command)
                command->trigger();
            say("action-ended", action);
            closeWindow(probe().exposed);
        });
        return;
    }
    const QByteArray key = qgetenv("VELMORA_PROBE_KEY");
    if (key.isEmpty()) {
        closeWindow(p.exposed);
        return;
    }
    if (!p.keyTyped) {
        p.keyTyped = true;
        auto *field = p.exposed->findChild<QLineEdit *>(QStringLiteral("tKey"));
        auto *start = p.exposed->findChild<QPushButton *>(QStringLiteral("Start"));
        if (!field || !start) {
            say("missing", QStringLiteral("tKey or Start"));
            closeWindow(p.exposed);
            return;
        }
        field->setText(QString::fromUtf8(key));
        // "&Démarrer" gets the focus; the check presses Enter through the compositor, so that the
        // run starts from a real key press, as a user starts it. Its handler returns once the run
        // is over, every box answered.
        start->setFocus();
        QObject::connect(start, &QAbstractButton::clicked, qApp, [] {
            say("run-ended", QString());
            closeWindow(probe().exposed);
        });
        say("ready", start->text());
    }
}

void watchEventLoop()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher || !qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QTimer::singleShot(0, qApp, &watchEventLoop);
        return;
    }
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, &look);
    if (qEnvironmentVariableIsSet("VELMORA_PROBE_KEY"))
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, &sayFocus);
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, &answerWhenAllowed);
    timer->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchEventLoop)
