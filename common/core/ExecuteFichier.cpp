#include "ExecuteFichier.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <exception>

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
    while (!process.waitForFinished(PollTimeoutMs)) {
        if (process.state() == QProcess::NotRunning)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

} // namespace

QString findInPath(const QString &name)
{
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    const QString path = qEnvironmentVariable("PATH");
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
        if (i < n && !isBlank(commandLine[i]))
            return std::nullopt;
    } else {
        const qsizetype begin = i;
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

} // namespace ExecuteFichier
