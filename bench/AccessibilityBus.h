#pragma once
// A desktop session with assistive technology on, as a screen reader's user has one, for the
// benchmarks that compare a window's speed with and without it: an X display (a virtual one, Xvfb,
// when none is at hand), a private D-Bus session bus and the AT-SPI bus launcher with accessibility
// switched on (the accessibility bus and its registry follow). Everything it starts runs in process
// groups of its own and is stopped, group by group, when the object goes.
//
// A screen reader listens: it registers with the registry for the events it wants, and every
// program with its bridge on then sends them. This object does the same (the events a screen reader
// asks for, received and dropped by its own connection to the accessibility bus), so that a program
// run in environment(true) does the work it does for a real screen reader.
//
//     AccessibilityBus bus;
//     if (!bus.isRunning()) { report bus.errorText() and skip }
//     runMilliseconds(program, args, &output, bus.environment(true));   // Qt's AT-SPI bridge on
//     runMilliseconds(program, args, &output, bus.environment(false));  // same display, no bus
//
// It needs a Qt application object (for its D-Bus connection) and Qt6::DBus; the programs it starts
// come with Debian's xvfb, dbus and at-spi2-core packages (bench/run installs them).
//
// printAccessibleAgainstPlain() does the whole comparison for a benchmark program that can run one
// timed operation in a child of its own (see there); settleShownWindow() is how such a child waits
// for its window, as a user does.
#include "BenchSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <csignal>
#include <memory>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace velmora::bench {

class AccessibilityBus
{
public:
    AccessibilityBus() { m_running = start(); }
    ~AccessibilityBus() { stop(); }
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] QString errorText() const { return m_error; }

    // The environment of a Qt program on the session's display: with the session bus and Qt's AT-SPI
    // bridge on (accessible), or with no bus it could reach (plain).
    [[nodiscard]] QProcessEnvironment environment(bool accessible) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        if (accessible) {
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_sessionBus);
            environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
            environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
        } else {
            // A session bus that cannot be reached: Qt then looks for no accessibility bus at all.
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QStringLiteral("unix:path=") + m_runtime.filePath(QStringLiteral("no-bus")));
            environment.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
            environment.remove(QStringLiteral("QT_ACCESSIBILITY"));
        }
        return environment;
    }

private:
    // A program started in a process group of its own, so that whatever it starts in turn stops
    // with it.
    std::unique_ptr<QProcess> launch(const QString &name, const QStringList &arguments,
                                     const QProcessEnvironment &environment)
    {
        const QString program = findProgram(name);
        if (program.isEmpty()) {
            m_error = name + QStringLiteral(" is missing (packages xvfb, dbus, at-spi2-core)");
            return nullptr;
        }
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->setChildProcessModifier([] { ::setsid(); });
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(program, arguments);
        if (!process->waitForStarted(10000)) {
            m_error = name + QStringLiteral(" did not start");
            return nullptr;
        }
        return process;
    }

    void keep(std::unique_ptr<QProcess> process)
    {
        const pid_t group = pid_t(process->processId());
        m_processes.push_back({std::move(process), group});
    }

    static QString findProgram(const QString &name)
    {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
        return QStandardPaths::findExecutable(
            name, {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
    }

    // The first line a program prints, within ten seconds.
    static QString firstLine(QProcess &process)
    {
        QElapsedTimer timer;
        timer.start();
        QByteArray text;
        while (!text.contains('\n') && timer.elapsed() < 10000) {
            process.waitForReadyRead(100);
            text += process.readAllStandardOutput();
            if (process.state() == QProcess::NotRunning)
                break;
        }
        return QString::fromLocal8Bit(text.left(text.indexOf('\n'))).trimmed();
    }

    // A call on the session bus, through dbus-send; true when it was answered.
    bool sessionCall(const QStringList &arguments) const
    {
        QProcess send;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_sessionBus);
        send.setProcessEnvironment(environment);
        send.start(QStringLiteral("dbus-send"),
                   QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                               QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus")} +
                       arguments);
        return send.waitForFinished(10000) && send.exitStatus() == QProcess::NormalExit &&
               send.exitCode() == 0;
    }

    bool start()
    {
        if (!m_runtime.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return false;
        }
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());

        m_display = environment.value(QStringLiteral("DISPLAY"));
        if (m_display.isEmpty()) {
            // Xvfb picks a free display number and prints it.
            auto xvfb = launch(QStringLiteral("Xvfb"),
                               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                               environment);
            if (!xvfb)
                return false;
            const QString number = firstLine(*xvfb);
            keep(std::move(xvfb));
            if (number.isEmpty()) {
                m_error = QStringLiteral("Xvfb gave no display");
                return false;
            }
            m_display = u':' + number;
        }
        environment.insert(QStringLiteral("DISPLAY"), m_display);

        auto session = launch(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")},
            environment);
        if (!session)
            return false;
        m_sessionBus = firstLine(*session);
        keep(std::move(session));
        if (m_sessionBus.isEmpty()) {
            m_error = QStringLiteral("dbus-daemon gave no address");
            return false;
        }
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_sessionBus);

        auto launcher = launch(QStringLiteral("at-spi-bus-launcher"),
                               {QStringLiteral("--launch-immediately"), QStringLiteral("--a11y=1"),
                                QStringLiteral("--screen-reader=1")},
                               environment);
        if (!launcher)
            return false;
        keep(std::move(launcher));
        QElapsedTimer timer;
        timer.start();
        while (!sessionCall({QStringLiteral("org.a11y.Bus.GetAddress")})) {
            if (timer.elapsed() > 10000) {
                m_error = QStringLiteral("the accessibility bus did not answer");
                return false;
            }
            QThread::msleep(50);
        }
        // What a screen reader says when it starts.
        for (const QString &property : {QStringLiteral("IsEnabled"), QStringLiteral("ScreenReaderEnabled")})
            (void)sessionCall({QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                               QStringLiteral("string:org.a11y.Status"), QStringLiteral("string:") + property,
                               QStringLiteral("variant:boolean:true")});
        return listen();
    }

    // The accessibility bus's address, from the launcher on the session bus.
    QString accessibilityBusAddress()
    {
        QProcess send;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_sessionBus);
        send.setProcessEnvironment(environment);
        send.start(QStringLiteral("dbus-send"),
                   {QStringLiteral("--session"), QStringLiteral("--print-reply=literal"),
                    QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                    QStringLiteral("org.a11y.Bus.GetAddress")});
        send.waitForFinished(10000);
        return QString::fromLocal8Bit(send.readAllStandardOutput()).trimmed();
    }

    bool listen()
    {
        const QString address = accessibilityBusAddress();
        if (address.isEmpty()) {
            m_error = QStringLiteral("no accessibility bus address");
            return false;
        }
        m_listenerName = QStringLiteral("velmora-bench-screen-reader-%1").arg(qintptr(this));
        QDBusConnection listener = QDBusConnection::connectToBus(address, m_listenerName);
        if (!listener.isConnected()) {
            m_error = QStringLiteral("cannot reach the accessibility bus: ") + listener.lastError().message();
            return false;
        }
        // The events a screen reader registers for, spelt as the registry stores them; then every
        // event signal is delivered to this connection.
        static const char *const events[] = {
            "Focus::",
            "Document:Reload:",
            "Document:LoadComplete:",
            "Document:LoadStopped:",
            "Mouse:Button:",
            "Object:PropertyChange:AccessibleName",
            "Object:PropertyChange:AccessibleDescription",
            "Object:PropertyChange:AccessibleValue",
            "Object:TextCaretMoved:",
            "Object:TextChanged:Delete",
            "Object:TextChanged:Insert",
            "Object:TextAttributesChanged:",
            "Object:TextSelectionChanged:",
            "Object:ActiveDescendantChanged:",
            "Object:ChildrenChanged:Add",
            "Object:ChildrenChanged:Remove",
            "Object:StateChanged:Active",
            "Object:StateChanged:Busy",
            "Object:StateChanged:Focused",
            "Object:StateChanged:Showing",
            "Object:StateChanged:Checked",
            "Object:StateChanged:Pressed",
            "Object:StateChanged:Indeterminate",
            "Object:StateChanged:Expanded",
            "Object:StateChanged:Selected",
            "Object:StateChanged:Sensitive",
            "Object:SelectionChanged:",
            "Object:ValueChanged:",
            "Object:ColumnReordered:",
            "Object:RowReordered:",
            "Window:Activate:",
            "Window:Deactivate:",
            "Window:Create:",
            "Window:Destroy:",
        };
        for (const char *event : events) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
            call << QString::fromLatin1(event) << QStringList() << QString();
            // The registry is started on the first call to it, and may miss the first one.
            QElapsedTimer timer;
            timer.start();
            QDBusMessage answer = listener.call(call, QDBus::Block, 10000);
            while (answer.type() == QDBusMessage::ErrorMessage && timer.elapsed() < 10000) {
                QThread::msleep(100);
                answer = listener.call(call, QDBus::Block, 10000);
            }
            if (answer.type() == QDBusMessage::ErrorMessage) {
                m_error = QStringLiteral("the registry refused a listener: ") + answer.errorMessage();
                return false;
            }
        }
        QDBusMessage match = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("AddMatch"));
        match << QStringLiteral("type='signal',path_namespace='/org/a11y/atspi/accessible'");
        (void)listener.call(match, QDBus::Block, 10000);
        return true;
    }

    void stop()
    {
        if (!m_listenerName.isEmpty())
            QDBusConnection::disconnectFromBus(m_listenerName);
        // Last started, first stopped: each group as a whole, politely and then for good.
        for (auto it = m_processes.rbegin(); it != m_processes.rend(); ++it) {
            QProcess &process = *it->process;
            const pid_t group = it->group;
            if (group <= 0)
                continue;
            ::kill(-group, SIGTERM);
            if (!process.waitForFinished(3000)) {
                ::kill(-group, SIGKILL);
                process.waitForFinished(3000);
            }
            // Whatever the leader left behind in its group.
            ::kill(-group, SIGKILL);
        }
        m_processes.clear();
    }

    QTemporaryDir m_runtime{QDir::tempPath() + QStringLiteral("/velmora-a11y-XXXXXX")};
    struct Started
    {
        std::unique_ptr<QProcess> process;
        pid_t group;
    };
    std::vector<Started> m_processes;
    QString m_display;
    QString m_sessionBus;
    QString m_listenerName;
    QString m_error;
    bool m_running = false;
};

// The window shown and activated, then given at least `minimumMs` for the accessibility bridge (when
// there is one) to connect and the window manager to activate it, as both have by the time a user
// works in the window.
inline void settleShownWindow(QWidget &window, int minimumMs = 500)
{
    window.show();
    window.activateWindow();
    QElapsedTimer settling;
    settling.start();
    while (settling.elapsed() < minimumMs || (!window.isActiveWindow() && settling.elapsed() < 5000))
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// What a child run prints for printAccessibleAgainstPlain(): the milliseconds of its one operation,
// whether Qt's accessibility was on, and the rows its list holds afterwards.
inline void printChildRun(double ms, int rows)
{
    std::printf("ms: %.1f\naccessible: %d\nrows: %d\n", ms, int(QAccessible::isActive()), rows);
    std::fflush(stdout);
}

// Runs this program with `arguments` (a child that does one timed operation and ends with
// printChildRun()) `runs` times with an accessibility bus and a listening screen reader, and as many
// times without, in turns, after one run without to warm the caches. Prints <name>_a11y_ms,
// <name>_plain_ms (the medians) and <name>_a11y_vs_plain; prints nothing but the reason on error
// output when the bus cannot start or a run goes wrong (accessibility not as asked, rows missing).
inline void printAccessibleAgainstPlain(const char *name, const QStringList &arguments, int expectedRows, int runs)
{
    AccessibilityBus bus;
    if (!bus.isRunning()) {
        std::fprintf(stderr, "%s: no accessibility bus: %s\n", name, qPrintable(bus.errorText()));
        return;
    }
    struct Run
    {
        double ms = -1;
        bool accessible = false;
        int rows = -1;
    };
    const auto runOnce = [&](bool accessible) {
        QByteArray output;
        runMilliseconds(QCoreApplication::applicationFilePath(), arguments, &output, bus.environment(accessible));
        Run run;
        for (const QByteArray &line : output.split('\n')) {
            const QList<QByteArray> parts = line.split(':');
            if (parts.size() != 2)
                continue;
            const QByteArray value = parts[1].trimmed();
            if (parts[0] == "ms")
                run.ms = value.toDouble();
            else if (parts[0] == "accessible")
                run.accessible = value == "1";
            else if (parts[0] == "rows")
                run.rows = value.toInt();
        }
        return run;
    };
    runOnce(false);
    std::vector<double> accessibleTimes, plainTimes;
    for (int i = 0; i < runs; ++i) {
        const Run withBus = runOnce(true);
        const Run without = runOnce(false);
        if (!withBus.accessible || without.accessible || withBus.rows != expectedRows ||
            without.rows != expectedRows || withBus.ms < 0 || without.ms < 0) {
            std::fprintf(stderr, "%s: the runs with and without the accessibility bus went wrong\n", name);
            return;
        }
        accessibleTimes.push_back(withBus.ms);
        plainTimes.push_back(without.ms);
    }
    const double a = median(accessibleTimes);
    const double p = median(plainTimes);
    std::printf("%s_a11y_ms: %.1f\n", name, a);
    std::printf("%s_plain_ms: %.1f\n", name, p);
    std::printf("%s_a11y_vs_plain: %.2f\n", name, a / p);
    std::fflush(stdout);
}

} // namespace velmora::bench
