#pragma once
// What the suite's benchmark programs share: the median of a series, and a run of another program
// to its end, timed, under the same environment (offscreen when there is no display).
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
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
