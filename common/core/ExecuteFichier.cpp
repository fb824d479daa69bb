#include "ExecuteFichier.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <exception>

namespace ExécuteFichier {

namespace {

struct Token
{
    qsizetype begin;
    qsizetype end; // one past the last character
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QList<Token> blankSeparatedTokens(const QString &line)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (i >= n)
            break;
        const qsizetype begin = i;
        while (i < n && !isBlank(line[i]))
            ++i;
        tokens.append({begin, i});
    }
    return tokens;
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The executable file that one candidate names: a path when it holds a separator, else a name
// looked up in PATH (never in the current folder).
QString executableFor(const QString &candidate)
{
    if (candidate.contains(u'/'))
        return isExecutableFile(candidate) ? candidate : QString();
    return findInPath(candidate);
}

QString programForPrefix(const QString &prefix)
{
    QString found = executableFor(prefix);
    if (found.isEmpty() && !prefix.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        found = executableFor(prefix + QLatin1String(".exe"));
    return found;
}

} // namespace

QString findInPath(const QString &name)
{
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    const QString path = qEnvironmentVariable("PATH");
    for (const QString &folder : path.split(u':', Qt::SkipEmptyParts)) {
        const QString candidate = folder + u'/' + name;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

std::optional<ResolvedCommand> resolveCommandLine(const QString &commandLine)
{
    const QList<Token> tokens = blankSeparatedTokens(commandLine);
    if (tokens.isEmpty())
        return std::nullopt;
    const qsizetype start = tokens.first().begin;
    for (qsizetype last = tokens.size() - 1; last >= 0; --last) {
        const QString prefix = commandLine.mid(start, tokens[last].end - start);
        const QString program = programForPrefix(prefix);
        if (program.isEmpty())
            continue;
        ResolvedCommand resolved{program, {}};
        for (qsizetype i = last + 1; i < tokens.size(); ++i)
            resolved.arguments.append(commandLine.mid(tokens[i].begin, tokens[i].end - tokens[i].begin));
        return resolved;
    }
    return std::nullopt;
}

bool ShellAndWait(const QString &commandLine, bool waitFlag, qint32 windowStyle)
{
    Q_UNUSED(windowStyle);
    try {
        const std::optional<ResolvedCommand> command = resolveCommandLine(commandLine);
        if (!command)
            return false;
        if (!waitFlag)
            return QProcess::startDetached(command->program, command->arguments);

        QProcess process;
        process.setProgram(command->program);
        process.setArguments(command->arguments);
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
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace ExécuteFichier
