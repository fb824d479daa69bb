#pragma once
// The reference command-line tool of the strong format, run as a real program: it asks its
// passphrase on a terminal, so it runs on a pseudo-terminal whose every passphrase prompt is
// answered with the given passphrase (UTF-8 bytes, then a line end).
#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora::cipher::test {

struct AgeRun
{
    int exitCode = -1; // -1 when it did not end by itself
    QByteArray terminal; // what it wrote on the terminal
};

inline QString ageProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("age"));
}

inline AgeRun runAge(const QStringList &arguments, const QByteArray &passphrase, int timeoutSeconds = 120)
{
    AgeRun run;
    const QByteArray program = QFile::encodeName(ageProgram());
    std::vector<QByteArray> storage{program};
    for (const QString &argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int master = -1;
    const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0)
        return run;
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int answered = 0;
    for (;;) {
        pollfd fd{master, POLLIN, 0};
        if (::poll(&fd, 1, 100) > 0) {
            char block[4096];
            const ssize_t got = ::read(master, block, sizeof block);
            if (got <= 0)
                break; // the child closed its terminal (EIO)
            run.terminal.append(block, got);
            // One answer per prompt ("Enter passphrase", "Confirm passphrase").
            while (run.terminal.count("passphrase") > answered) {
                ++answered;
                const QByteArray line = passphrase + '\r';
                if (::write(master, line.constData(), size_t(line.size())) != line.size())
                    break;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            break;
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(master);
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace velmora::cipher::test
