// velmora_window_probe: loaded into a program of the suite (LD_PRELOAD) by the package check and
// the start-up benchmark. Once the program's event loop first waits with a main window shown, the
// probe writes what the window holds to the standard error, "probe: <what> <text>" lines (the
// program's folder, Qt's French "&Yes", each window's title, each list's first column), then ends
// the program as a user would by quitting it. A message box waiting for an answer is written out
// ("probe: message <title>: <text>") and answered with its default button first.
// It also writes the program that runs (its resolved file) and each of its arguments, so that a
// check can tell which program a desktop opened and with which file, and "probe: end" once the
// program leaves its event loop. With VELMORA_PROBE_LOG set, the lines are appended to that file
// instead: a program started by a desktop's opener may not share its standard error.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

void say(const QString &what, const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    line.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QByteArray bytes = QStringLiteral("probe: %1 %2\n").arg(what, line).toUtf8();
    FILE *out = stderr;
    const char *logPath = std::getenv("VELMORA_PROBE_LOG");
    if (logPath && *logPath) {
        out = std::fopen(logPath, "a");
        if (!out) {
            std::fprintf(stderr, "probe: cannot write %s\n", logPath);
            out = stderr;
        }
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
    if (out != stderr)
        std::fclose(out);
    else
        std::fflush(stderr);
}

bool g_done = false;

void reportAndQuit()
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
    QList<QWidget *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowType() == Qt::Window)
            windows.append(widget);
    if (windows.isEmpty())
        return;
    g_done = true;
    say(QStringLiteral("program"), QCoreApplication::applicationFilePath());
    // The arguments the program was started with, as the kernel holds them: a program of the suite
    // hands Qt only Qt's own options, not its file.
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    if (commandLine.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> arguments = commandLine.readAll().split('\0');
        for (qsizetype i = 1; i < arguments.size(); ++i)
            if (i + 1 < arguments.size() || !arguments[i].isEmpty())
                say(QStringLiteral("argument"), QString::fromLocal8Bit(arguments[i]));
    }
    say(QStringLiteral("folder"), QCoreApplication::applicationDirPath());
    say(QStringLiteral("translated"), QCoreApplication::translate("QPlatformTheme", "&Yes"));
    for (QWidget *window : windows) {
        say(QStringLiteral("window"), window->windowTitle());
        for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
            const QAbstractItemModel *model = view->model();
            if (!model || !view->isVisible())
                continue;
            QStringList texts;
            for (int row = 0; row < model->rowCount(); ++row)
                texts.append(model->index(row, 0).data().toString());
            say(QStringLiteral("list"), view->objectName() + QStringLiteral(": ") + texts.join(QLatin1String(" | ")));
        }
        for (QWidget *widget : window->findChildren<QWidget *>())
            if (widget->isVisible() && !widget->accessibleDescription().isEmpty())
                say(QStringLiteral("description"), widget->objectName() + QStringLiteral(": ") + widget->accessibleDescription());
        for (QLineEdit *field : window->findChildren<QLineEdit *>())
            if (field->isVisible() && field->echoMode() == QLineEdit::Normal && !field->text().isEmpty())
                say(QStringLiteral("field"), field->objectName() + QStringLiteral(": ") + field->text());
    }
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void watchEventLoop()
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, &reportAndQuit);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                         [] { say(QStringLiteral("end"), QCoreApplication::applicationName()); });
        return;
    }
    QTimer::singleShot(0, qApp, &watchEventLoop);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchEventLoop)
