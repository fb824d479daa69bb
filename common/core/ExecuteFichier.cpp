/*
 * Starts programs without a shell. A command line is cut into a program word and blank-separated
 * arguments, by its text alone. The program must be a runnable file: taken as given when it holds
 * a '/', otherwise found in PATH. run then either detaches it or polls it to its end while serving
 * the caller's events. Openers are spawned directly and polled for their exit for a bounded time;
 * those still running go into a mutex-guarded list that the next opener's start reaps.
 */
#include "ExecuteFichier.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <cerrno>
#include <exception>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace ExecuteFichier {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

bool run(const QString &program, const QStringList &arguments, bool waitFlag)
{
    if (!waitFlag)
        return QProcess::startDetached(program, arguments);

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1))
        return false;
    // waitForFinished also returns false at once when no process runs, so the state check is what
    // ends the loop; the events processed here may start a nested wait of their own.
    while (!process.waitForFinished(PollTimeoutMs)) {
        if (process.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // True once the process has ended, whatever its exit code.
    return true;
}

// Openers that outlived their verdict time: reaped when a later opener starts, so that none stays
// behind as a zombie for long.
std::mutex pendingLock;
std::vector<pid_t> pendingOpeners;

void reapFinishedOpeners()
{
    std::lock_guard locked(pendingLock);
    // WNOHANG gives 0 while the child still runs, so it stays listed; its pid once it ended, or -1
    // when it cannot be waited for, drops the entry.
    std::erase_if(pendingOpeners, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

} // namespace

QString findInPath(const QString &name)
{
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    const QString path = qEnvironmentVariable("PATH");
    // Empty PATH entries are skipped instead of meaning the current folder; the first runnable
    // candidate in PATH order is returned as folder/name, links not resolved.
    for (const QString &folder : path.split(u':', Qt::SkipEmptyParts)) {
        QString candidate = folder + u'/' + name;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

std::optional<ResolvedCommand> resolveCommandLine(const QString &commandLine)
{
    const qsizetype n = commandLine.size();
    qsizetype i = 0;
    while (i < n && isBlank(commandLine[i]))
        ++i;
    if (i >= n)
        return std::nullopt;

    QString word;
    if (commandLine[i] == u'"') {
        const qsizetype close = commandLine.indexOf(u'"', i + 1);
        if (close < 0)
            return std::nullopt;
        word = commandLine.mid(i + 1, close - i - 1);
        i = close + 1;
        // Text glued to the closing quote, as in "prog"x, makes the whole line invalid.
        if (i < n && !isBlank(commandLine[i]))
            return std::nullopt;
    } else {
        const qsizetype begin = i;
        // Unquoted, the word ends at the first blank whatever files exist: ./Mes outils/outil a
        // gives ./Mes, with outils/outil and a as arguments.
        while (i < n && !isBlank(commandLine[i]))
            ++i;
        word = commandLine.mid(begin, i - begin);
    }

    ResolvedCommand resolved;
    if (word.contains(u'/')) {
        if (!isExecutableFile(word))
            return std::nullopt;
        resolved.program = word;
    } else {
        resolved.program = findInPath(word);
        if (resolved.program.isEmpty())
            return std::nullopt;
    }
    // The rest of the line, split at runs of spaces and tabs; quotes and shell characters there
    // stay literal inside the words.
    resolved.arguments = commandLine.mid(i).split(QRegularExpression(QStringLiteral("[ \t]+")), Qt::SkipEmptyParts);
    return resolved;
}

bool ShellAndWait(const QString &commandLine, bool waitFlag, qint32 windowStyle)
{
    Q_UNUSED(windowStyle);
    try {
        const std::optional<ResolvedCommand> command = resolveCommandLine(commandLine);
        return command && run(command->program, command->arguments, waitFlag);
    } catch (const std::exception &) {
        return false;
    }
}

bool RunProgram(const QString &program, const QStringList &arguments, bool waitFlag, qint32 windowStyle)
{
    Q_UNUSED(windowStyle);
    try {
        return program.contains(u'/') && isExecutableFile(program) && run(program, arguments, waitFlag);
    } catch (const std::exception &) {
        return false;
    }
}

bool RunOpener(const QString &program, const QStringList &arguments)
{
    try {
        if (!program.contains(u'/') || !isExecutableFile(program))
            return false;
        reapFinishedOpeners();
        // argv holds pointers into these byte arrays, so words is complete before argv is built
        // and outlives the posix_spawn call.
        std::vector<QByteArray> words{QFile::encodeName(program)};
        for (const QString &argument : arguments)
            words.push_back(argument.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        QElapsedTimer waited;
        waited.start();
        // Polled every 5 ms: exit 0 means opened, any other exit or death by a signal means
        // failed, and an EINTR from waitpid just polls again.
        while (waited.elapsed() < OpenerVerdictMs) {
            int status = 0;
            const pid_t ended = ::waitpid(pid, &status, WNOHANG);
            if (ended == pid)
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (ended < 0 && errno != EINTR)
                return false;
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(5);
        }
        // Still running at the deadline counts as opened; the pid is kept for a later RunOpener to
        // reap.
        std::lock_guard locked(pendingLock);
        pendingOpeners.push_back(pid);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace ExecuteFichier
