#pragma once
// A fresh folder of the scratch area per test, with helpers to write and read its files byte for
// byte.
#include "ScratchEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace velmora::cipher::test {

class ScratchFolder
{
public:
    explicit ScratchFolder(const QString &name)
        : m_path(velmora::test::scratchRoot() + QStringLiteral("/cipher/") + name)
    {
        QDir(m_path).removeRecursively();
        QDir().mkpath(m_path);
    }

    // The folder of the current test, named after it.
    static ScratchFolder forCurrentTest()
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        return ScratchFolder(QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name()));
    }

    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] QString file(const QString &name) const { return m_path + u'/' + name; }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(this->file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(file.fileName());
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName();
    }

    // Every entry of the folder, hidden ones too (a temporary file left behind shows here).
    [[nodiscard]] QStringList entries() const
    {
        return QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QString m_path;
};

inline QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    return file.readAll();
}

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v));
    return out;
}

} // namespace velmora::cipher::test
