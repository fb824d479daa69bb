#pragma once
// What the fuzz targets share: one application object for the whole run, and a scratch file for the
// readers that take a path. The scratch folder is $VELMORA_FUZZ_SCRATCH (fuzz/run sets it), else
// $TMPDIR; each process writes its own file there.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace velmora::fuzz {

inline QString scratchFolder()
{
    for (const char *variable : {"VELMORA_FUZZ_SCRATCH", "TMPDIR"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return QString::fromLocal8Bit(value);
    }
    return QStringLiteral("/tmp");
}

// A path in the scratch folder, the same at every call of this process for the same name.
inline QString scratchPath(const char *name)
{
    QDir().mkpath(scratchFolder());
    return scratchFolder() + QStringLiteral("/fuzz-%1-%2").arg(::getpid()).arg(QLatin1String(name));
}

// Writes the bytes to the scratch file of that name and gives its path.
inline QString scratchFile(const char *name, const uint8_t *data, size_t size)
{
    QString path = scratchPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    if (size > 0 && file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

// A core application, created on first use and kept for the run.
inline void ensureCoreApplication()
{
    static int argc = 1;
    static char name[] = "velmora_fuzz";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// A GUI application on the offscreen platform (image decoding, fonts).
inline void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "velmora_fuzz";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        new QGuiApplication(argc, argv);
    }
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace velmora::fuzz
