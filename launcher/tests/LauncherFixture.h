#pragma once
// A launcher folder in the scratch area with a Modules folder of chosen files.
#include "ScratchEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace velmora::launcher::test {

class LauncherFolder
{
public:
    explicit LauncherFolder(const QString &name)
        : m_root(velmora::test::scratchRoot() + QStringLiteral("/launcher/") + name)
    {
        QDir(m_root).removeRecursively();
        QDir().mkpath(m_root);
    }

    QString root() const { return m_root; }
    QString modules() const { return m_root + QStringLiteral("/Modules"); }
    void makeModulesFolder() const { QDir().mkpath(modules()); }

    // A module file: a copy of a built module (which carries its icon) or of a program without icon.
    QString addModule(const QString &fileName, bool withIcon = true) const
    {
        makeModulesFolder();
        QString path = modules() + u'/' + fileName;
        const QString source = withIcon ? QStringLiteral(VELMORA_MODULES_DIR "/WinverRun.exe")
                                        : QStringLiteral("/bin/true");
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(source, path)) << path.toStdString();
        return path;
    }

    QString addFile(const QString &fileName, const QByteArray &content = "data") const
    {
        makeModulesFolder();
        QFile file(modules() + u'/' + fileName);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    static void setModified(const QString &path, const QDateTime &when)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

private:
    QString m_root;
};

} // namespace velmora::launcher::test
