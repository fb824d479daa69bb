#pragma once
// A private X display for the benchmarks that measure a program on a real X server: a virtual one
// (Xvfb, package xvfb) on a display number it picks itself, in a process group of its own, stopped
// when the object goes.
//
//     VirtualDisplay display(QSize(1920, 1080));
//     if (!display.isRunning()) { report display.errorText() and skip }
//     environment.insert("DISPLAY", display.name());
#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>

#include <csignal>
#include <memory>
#include <sys/types.h>
#include <unistd.h>

namespace velmora::bench {

class VirtualDisplay
{
public:
    explicit VirtualDisplay(QSize screen) { m_running = start(screen); }
    ~VirtualDisplay() { stop(); }
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] QString errorText() const { return m_error; }
    // ":<number>", for DISPLAY.
    [[nodiscard]] QString name() const { return m_name; }

private:
    bool start(QSize screen)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            m_error = QStringLiteral("Xvfb is missing (package xvfb)");
            return false;
        }
        m_process = std::make_unique<QProcess>();
        m_process->setChildProcessModifier([] { ::setsid(); });
        m_process->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_process->waitForStarted(10000)) {
            m_error = QStringLiteral("Xvfb did not start");
            return false;
        }
        // Xvfb prints its display number once it takes clients.
        QElapsedTimer timer;
        timer.start();
        QByteArray text;
        while (!text.contains('\n') && timer.elapsed() < 10000 && m_process->state() == QProcess::Running) {
            m_process->waitForReadyRead(100);
            text += m_process->readAllStandardOutput();
        }
        const QString number = QString::fromLatin1(text.left(text.indexOf('\n'))).trimmed();
        if (number.isEmpty()) {
            m_error = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_process->readAllStandardError());
            return false;
        }
        m_name = u':' + number;
        return true;
    }

    void stop()
    {
        if (!m_process || m_process->state() == QProcess::NotRunning)
            return;
        const pid_t group = pid_t(m_process->processId());
        if (group <= 0)
            return;
        ::kill(-group, SIGTERM);
        if (!m_process->waitForFinished(3000)) {
            ::kill(-group, SIGKILL);
            m_process->waitForFinished(3000);
        }
    }

    std::unique_ptr<QProcess> m_process;
    QString m_name;
    QString m_error;
    bool m_running = false;
};

} // namespace velmora::bench
