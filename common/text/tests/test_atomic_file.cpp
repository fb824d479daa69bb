/*
 * Tests writeFileAtomically and AtomicWriter in a temporary folder that starts with one file,
 * book.ccp, holding Former. Most tests check both the target's bytes and the folder listing, so
 * any temporary file left beside the target shows up as an extra entry. Streamed writes must leave
 * the former content in place until commit, and a cancel, a destruction, a failed write or a
 * reopen must drop the pending file. The permission tests change modes and run under
 * WithoutPermissionOverride, skipping when it is not effective. The remaining tests cover folders,
 * missing folders, modes, symbolic links and relative paths.
 */
#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include "FileFixtures.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace velmora;
using velmora::test::WithoutPermissionOverride;

namespace {

// The explicit length keeps the bytes after the embedded \x00. Without it, construction from a C
// string would stop there, so the content would lose its NUL and what follows.
const QByteArray Former = QByteArray("former content\r\n\x80\x00 end", 23);

// A failed open yields a marker instead of an empty array, so an unreadable or missing file can
// never match an expected empty content, such as the one at 375.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The ASSERT macros here return only from this helper. A failed write records a fatal failure, but
// the calling test goes on.
void writePlain(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(data), data.size());
}

// Masking with 07777 drops the file-type bits and keeps the permission and special bits, so a
// regular file written 0644 compares as 0644. A failed stat gives mode_t(-1), which matches no
// expected mode.
mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

// A folder holding one former file, "book.ccp".
class AtomicFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        target = m_dir.filePath(QStringLiteral("book.ccp"));
        writePlain(target, Former);
    }

    // Everything in the folder, hidden entries included.
    QStringList entries() const
    {
        // Hidden and system entries are listed too, so a dot-named temporary file is counted.
        // Sorting by name makes list comparisons independent of the folder's order.
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Name);
    }

    void expectFormerFileAlone() const
    {
        EXPECT_EQ(readAll(target), Former);
        EXPECT_EQ(entries(), QStringList{QStringLiteral("book.ccp")});
    }

    QTemporaryDir m_dir;
    QString target;
};

using velmora::test::FileSizeLimit;

} // namespace

TEST_F(AtomicFileTest, ReplacesAnExistingFileWithoutLeavingAnythingBeside)
{
    const QByteArray data("\"Carnet de comptes Velmora\"\r\n0\r\n");
    QString error = QStringLiteral("stale");
    // The error starts non-empty so the test can see that a success clears it.
    ASSERT_TRUE(writeFileAtomically(target, data, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(readAll(target), data);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("book.ccp")});

    // An empty array must replace the file with an empty one, not leave the old bytes.
    ASSERT_TRUE(writeFileAtomically(target, QByteArray()));
    EXPECT_EQ(readAll(target), QByteArray());
}

TEST_F(AtomicFileTest, StreamedWritesReachTheTargetOnlyAtCommit)
{
    AtomicWriter writer;
    ASSERT_TRUE(writer.open(target)) << writer.errorText().toStdString();
    // Five blocks of 100000 bytes plus "end" make 500003 bytes expected after commit.
    const QByteArray block(100000, 'x');
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(writer.write(block.constData(), block.size()));
    ASSERT_TRUE(writer.write("end", 3));
    EXPECT_EQ(readAll(target), Former);
    EXPECT_EQ(entries().size(), 2); // the former file and the file being written

    ASSERT_TRUE(writer.commit()) << writer.errorText().toStdString();
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(readAll(target), block.repeated(5) + "end");
    EXPECT_EQ(entries(), QStringList{QStringLiteral("book.ccp")});
}

TEST_F(AtomicFileTest, CancelledOrAbandonedWriterLeavesTheFormerFile)
{
    {
        AtomicWriter writer;
        ASSERT_TRUE(writer.open(target));
        ASSERT_TRUE(writer.write("partial", 7));
        writer.cancel();
        EXPECT_FALSE(writer.isOpen());
        // Once cancelled, the writer has nothing to commit.
        EXPECT_FALSE(writer.commit());
    }
    expectFormerFileAlone();
    {
        AtomicWriter writer;
        ASSERT_TRUE(writer.open(target));
        ASSERT_TRUE(writer.write("partial", 7));
    }
    expectFormerFileAlone();
    {
        // Opening again drops the first temporary file.
        AtomicWriter writer;
        ASSERT_TRUE(writer.open(target));
        ASSERT_TRUE(writer.write("first", 5));
        // A second open on the same writer must discard the first pending file, so only "second"
        // reaches the target.
        ASSERT_TRUE(writer.open(target));
        ASSERT_TRUE(writer.write("second", 6));
        ASSERT_TRUE(writer.commit());
    }
    EXPECT_EQ(readAll(target), QByteArray("second"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("book.ccp")});
}

TEST_F(AtomicFileTest, WriteFailingPartWayLeavesTheFormerFile)
{
    const QByteArray data(64 * 1024, 'n');
    {
        // The limit covers only this block. Under it, a 64 KiB write is expected to fail both as
        // one call and streamed.
        FileSizeLimit limit(4096);
        QString error;
        EXPECT_FALSE(writeFileAtomically(target, data, &error));
        EXPECT_FALSE(error.isEmpty());

        AtomicWriter writer;
        ASSERT_TRUE(writer.open(target));
        EXPECT_FALSE(writer.write(data.constData(), data.size()));
        EXPECT_FALSE(writer.isOpen());
        EXPECT_EQ(entries(), QStringList{QStringLiteral("book.ccp")}); // gone at once, not at destruction
        EXPECT_FALSE(writer.commit());
        EXPECT_FALSE(writer.errorText().isEmpty());
    }
    expectFormerFileAlone();
}

TEST_F(AtomicFileTest, ReadOnlyFolderRefusesAndKeepsTheFormerFile)
{
    // 0555 removes write permission on the folder, so no temporary file can be created beside the
    // target.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0555), 0);
    {
        WithoutPermissionOverride asUser;
        if (!asUser.effective()) {
            ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
            GTEST_SKIP() << "cannot give up the permission override of root";
        }
        QString error;
        EXPECT_FALSE(writeFileAtomically(target, "new", &error));
        EXPECT_FALSE(error.isEmpty());
        // Creating a new file in the read-only folder must fail as well.
        EXPECT_FALSE(writeFileAtomically(m_dir.filePath(QStringLiteral("other.ccp")), "new"));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0700), 0);
    expectFormerFileAlone();
}

TEST_F(AtomicFileTest, ReadOnlyFileIsRefusedAsAPlainWriteWouldBe)
{
    // The folder stays writable, so a rename could still replace the file. The write must
    // nonetheless be refused, and the mode must stay 0444.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    {
        WithoutPermissionOverride asUser;
        if (!asUser.effective())
            GTEST_SKIP() << "cannot give up the permission override of root";
        EXPECT_FALSE(writeFileAtomically(target, "new"));
    }
    expectFormerFileAlone();
    EXPECT_EQ(modeOf(target), mode_t(0444));
}

TEST_F(AtomicFileTest, FolderAsTargetIsRefused)
{
    const QString folder = m_dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(folder));
    writePlain(folder + QStringLiteral("/inside.txt"), "kept");
    QString error;
    EXPECT_FALSE(writeFileAtomically(folder, "new", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(readAll(folder + QStringLiteral("/inside.txt")), QByteArray("kept"));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("book.ccp"), QStringLiteral("sub")}));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("inside.txt")});
}

TEST_F(AtomicFileTest, MissingFolderIsRefused)
{
    QString error;
    EXPECT_FALSE(writeFileAtomically(m_dir.filePath(QStringLiteral("absent/book.ccp")), "new", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(writeFileAtomically(QString(), "new"));
    expectFormerFileAlone();
}

TEST_F(AtomicFileTest, NewFileGetsTheDefaultPermissions)
{
    // With umask 027, a new file created 0666 ends as 0666 & ~027 = 0640. The umask is restored
    // before any ASSERT, so a failure cannot leave it changed for later tests.
    const mode_t previous = ::umask(027);
    const QString fresh = m_dir.filePath(QStringLiteral("fresh.ccp"));
    const bool written = writeFileAtomically(fresh, "data");
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(modeOf(fresh), mode_t(0640));
    EXPECT_EQ(readAll(fresh), QByteArray("data"));
}

TEST_F(AtomicFileTest, ReplacedFileKeepsItsMode)
{
    // 0604 gives others a permission that the group lacks, so the replaced file must copy the
    // former mode exactly rather than derive one.
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0755), mode_t(0604)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode), 0);
        ASSERT_TRUE(writeFileAtomically(target, "replaced"));
        EXPECT_EQ(modeOf(target), mode);
        EXPECT_EQ(readAll(target), QByteArray("replaced"));
    }
}

TEST_F(AtomicFileTest, SymbolicLinkStaysAndItsFileIsReplaced)
{
    const QString link = m_dir.filePath(QStringLiteral("link.ccp"));
    // link is created as a symbolic link pointing at target. Writing through it must replace
    // target's content and keep the link itself.
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(writeFileAtomically(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), QByteArray("through the link"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("book.ccp"), QStringLiteral("link.ccp")}));
}

TEST_F(AtomicFileTest, RelativePathLandsInTheCurrentFolder)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // The current folder is restored before the ASSERT, so a failure does not leave later tests
    // running in the temporary folder.
    const bool written = writeFileAtomically(QStringLiteral("book.ccp"), "relative");
    QDir::setCurrent(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(readAll(target), QByteArray("relative"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("book.ccp")});
}
