#pragma once
// Fixtures of the account book tests: scratch folders, the example book file, and a file size
// limit that stops a write part way as a full disk would.
#include "AccountBook.h"
#include "ScratchEnvironment.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include "FileFixtures.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace velmora::accountbook::test {

// A fresh folder of the test run.
inline QString freshFolder(const QString &name)
{
    QString path = velmora::test::scratchRoot() + QStringLiteral("/accountbook/") + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// The three-row example book, as its file holds it.
inline const QByteArray ExampleBytes = "\"Carnet de comptes Velmora\"\r\n"
                                       "3\r\n"
                                       "\"03/01/2005\"\r\n"
                                       "\"Salaire\"\r\n"
                                       "\"+ 1500\"\r\n"
                                       "\"1500\"\r\n"
                                       "\"05/01/2005\"\r\n"
                                       "\"Loyer %QUOTATION_MARK%janvier%QUOTATION_MARK%\"\r\n"
                                       "\"- 450,5\"\r\n"
                                       "\"1049,5\"\r\n"
                                       "\"10/01/2005\"\r\n"
                                       "\"Aucune\"\r\n"
                                       "\"- 20,25\"\r\n"
                                       "\"1029,25\"\r\n";

inline const std::vector<OperationRow> ExampleRows = {
    {"03/01/2005", "Salaire", "+ 1500", "1500"},
    {"05/01/2005", "Loyer \"janvier\"", "- 450,5", "1049,5"},
    {"10/01/2005", "Aucune", "- 20,25", "1029,25"},
};

using velmora::test::FileSizeLimit;

inline std::vector<OperationRow> rowsOf(const AccountBook &book)
{
    return book.rows();
}

} // namespace velmora::accountbook::test

namespace velmora::accountbook {

inline void PrintTo(const velmora::accountbook::OperationRow &row, std::ostream *out)
{
    *out << '{' << row.date.toStdString() << " | " << row.description.toStdString() << " | "
         << row.operation.toStdString() << " | " << row.balance.toStdString() << '}';
}

} // namespace velmora::accountbook
