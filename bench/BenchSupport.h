#pragma once
// What the suite's benchmark programs share: the median and the quickest of a series, a run of
// another program to its end, timed, under the same environment (offscreen when there is no
// display), generated files and their comparison, and one timed operation on a settled system.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace velmora::bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The quickest run of a series: the one least disturbed by whatever else the machine was doing.
inline double quickest(const std::vector<double> &values)
{
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// A file of `size` bytes from a fast generator; with `without255`, bytes 0 to 254 only.
inline bool writeGeneratedFile(const QString &path, qint64 size, bool without255 = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    quint64 state = 0x9E3779B97F4A7C15ull;
    for (qint64 written = 0; written < size; written += block.size()) {
        for (char &c : block) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            c = without255 ? char((state >> 24) % 255) : char(state >> 24);
        }
        const qint64 length = std::min<qint64>(block.size(), size - written);
        if (file.write(block.constData(), length) != length)
            return false;
    }
    return true;
}

inline bool sameContents(const QString &first, const QString &second)
{
    QFile a(first), b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd())
        if (a.read(1 << 20) != b.read(1 << 20))
            return false;
    return true;
}

// Seconds for one operation on a settled system (earlier writes are on disk, the result's former
// file is gone); a negative value when it failed.
template<typename Work>
double timedOnSettledSystem(const QString &output, Work work)
{
    QFile::remove(output);
    ::sync();
    QElapsedTimer timer;
    timer.start();
    const bool ok = work();
    const double seconds = timer.nsecsElapsed() / 1e9;
    return ok ? seconds : -1;
}

inline QProcessEnvironment benchEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty() &&
        environment.value(QStringLiteral("DISPLAY")).isEmpty() &&
        environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Runs the program to its end (in the given environment, the benchmarks' own by default): the
// milliseconds it took, and its standard output when asked for.
inline double runMilliseconds(const QString &program, const QStringList &arguments = {},
                              QByteArray *output = nullptr,
                              const QProcessEnvironment &environment = benchEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardOutput);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(120000);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (output)
        *output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    for (const QByteArray &line : errors.split('\n'))
        if (!line.isEmpty() && !line.contains("This plugin does not support"))
            std::fprintf(stderr, "%s\n", line.constData());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        std::fprintf(stderr, "%s ended with code %d\n", qPrintable(program), process.exitCode());
    return ms;
}

} // namespace velmora::bench
