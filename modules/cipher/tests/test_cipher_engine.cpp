// The cipher engine: exact bytes against hand-computed vectors and against a byte-at-a-time walk of
// the key, round trips, the refusal of bytes 255, the same-file guard, failures that leave the former
// destination whole, progress, memory that stays constant over a large file, and the text-file
// procedures.
#include "CipherFixture.h"
#include "FileFixtures.h"
#include "Module.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cctype>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmora::cipher;
using velmora::cipher::test::bytes;
using velmora::cipher::test::contents;
using velmora::cipher::test::ScratchFolder;

namespace {

// Copies the literal's bytes one for one, up to its first zero byte, with no conversion of text,
// so a key written with \x escapes reaches the cipher as exactly those bytes.
QByteArray codes(const char *windows1252)
{
    return QByteArray(windows1252);
}

// The cipher one byte at a time, as its steps read: key sum, then for each byte the code at the key
// position, the formula, and the position moved (up from 1, down from L; a one-character key stays).
QByteArray walkOneByteAtATime(const QByteArray &key, const QByteArray &data, bool decrypt)
{
    // The key sum S adds each byte read as unsigned, 0 to 255. As a qint32 it holds even the
    // 40,000-character key used below, whose sum is at most 10,200,000.
    const qint32 length = qint32(key.size());
    qint32 sum = 0;
    for (const char c : key)
        sum += static_cast<unsigned char>(c);
    // Positions count from 1, as in the formulas, and key.at(position - 1) turns them into an
    // index. `up` starts false, but position 1 always turns the walk upward before the first move.
    qint32 position = 1;
    bool up = false;
    QByteArray out;
    for (const char c : data) {
        const qint32 b = static_cast<unsigned char>(c);
        const qint32 k = static_cast<unsigned char>(key.at(position - 1));
        // Encryption adds k, b and S and reduces mod 255, so it never gives 255. Decryption first
        // adds 255 × (L + 1). Since k is at most 255 and S at most 255 × L, the value stays
        // non-negative and % gives the true residue. With key "A" and byte 227: 227 + 510 − 65 −
        // 65 = 607, and 607 mod 255 = 97, the 'a' of the first known answer.
        out.append(char((decrypt ? b + 255 * (length + 1) - k - sum : k + b + sum) % 255));
        // The walk bounces between the two ends and visits each end once per bounce: for L = 3 it
        // reads 1 2 3 2 1 2 3…, a period of 2 × (L − 1) bytes. Without this guard, a one-character
        // key would move to position 0 and read before the key.
        if (length > 1) {
            if (position == 1)
                up = true;
            if (position == length)
                up = false;
            position += up ? 1 : -1;
        }
    }
    return out;
}

// Records what the cipher reports.
class RecordingProgress : public ProgressReceiver
{
public:
    // The comma operator runs both assignments, so a new maximum also restarts the count from
    // zero.
    void setMaximum(qint64 value) override { maximum = value, current = 0; }
    void step(qint64 amount) override
    {
        current += amount;
        ++steps;
        // `highest` keeps the peak of `current`, because reset() sets current back to 0 at the end
        // and the tests still need to see how far the count went.
        highest = qMax(highest, current);
    }
    void reset() override { current = 0, ++resets; }

    // Stays -1 until setMaximum is called, so a run that never reports a maximum can be told apart
    // from a zero maximum.
    qint64 maximum = -1;
    qint64 current = 0;
    qint64 highest = 0;
    // Counts calls to step(), not bytes; the progress test bounds it to show that reports are
    // coarse.
    int steps = 0;
    int resets = 0;
};

// bounded(top + 1) draws from 0 to top. The default 254 therefore leaves out byte 255, which
// encryption refuses, while 255 allows any byte. The same seed always gives the same bytes, so a
// failing case repeats exactly.
QByteArray randomBytes(qint64 size, quint32 seed, int top = 254)
{
    QRandomGenerator random(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out)
        c = char(random.bounded(top + 1));
    return out;
}

class CipherEngineTest : public ::testing::Test
{
protected:
    // A scratch folder for each fixture. The tests write every file into it and compare its
    // entries() with the files they expect.
    ScratchFolder folder = ScratchFolder::forCurrentTest();
};

// Worked by hand from the formulas: e = (k + b + S) mod 255.
TEST_F(CipherEngineTest, KnownAnswers)
{
    // Each case gives the key bytes, the plain bytes and the expected cipher bytes; the sum for
    // each is worked in the comment above it.
    const struct
    {
        const char *name;
        QByteArray key, plain, encrypted;
    } cases[] = {
        // S = 65; 'a' 97 + 65 + 65 = 227, and so on: one character serves every byte.
        {"one character", codes("A"), "abc", bytes({227, 228, 229})},
        // S = 131; positions 1 2 1 2: 84+65+131 = 280 → 25, 101+66+131 = 298 → 43, 115+65+131 = 311 → 56,
        // 116+66+131 = 313 → 58.
        {"two characters", codes("AB"), "Test", bytes({25, 43, 56, 58})},
        // S = 294; positions 1 2 3 2 1 2: 0+97+294 = 391 → 136, 1+98 → 138, 2+99 → 140, 3+98 → 140,
        // 4+97 → 140, 254+98+294 = 646 → 136.
        {"three characters", codes("abc"), bytes({0, 1, 2, 3, 4, 254}), bytes({136, 138, 140, 140, 140, 136})},
        // "é" is 0xE9 = 233: 120 + 233 + 233 = 586 → 76.
        {"accented key", codes("\xE9"), "x", bytes({76})},
        // "€" is 0x80 = 128, S = 225: 72+128+225 = 425 → 170, 101+97+225 = 423 → 168, 108+128+225 = 461 → 206.
        {"euro sign in the key", codes("\x80" "a"), "Hello", bytes({170, 168, 206, 175, 209})},
        {"empty file", codes("abc"), "", ""},
    };
    // The cases share the same file names, so each case overwrites the files of the case before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString plain = folder.write("clair.txt", c.plain);
        const QString encrypted = folder.file("chiffré.cfd");
        const QString decrypted = folder.file("déchiffré.txt");
        ASSERT_TRUE(EncryptFile(plain, encrypted, c.key, nullptr));
        EXPECT_EQ(contents(encrypted), c.encrypted);
        // Decryption starts from the hand-computed bytes written afresh, not from the engine's own
        // output, so each direction is checked against the formulas on its own.
        folder.write("donné.cfd", c.encrypted);
        ASSERT_TRUE(DecryptFile(folder.file("donné.cfd"), decrypted, c.key, nullptr));
        EXPECT_EQ(contents(decrypted), c.plain);
        // Nothing is added to the file, so the encrypted size equals the plain size; the empty
        // case gives an empty file.
        EXPECT_EQ(QFileInfo(encrypted).size(), c.plain.size()) << "the same length, no header";
    }
}

// Blocks of the stream and the phase of the key walk must join exactly, for every key length and
// at every block boundary.
TEST_F(CipherEngineTest, SameBytesAsTheWalkOneByteAtATime)
{
    // The sizes below are multiples of this length plus or minus a few bytes, so each case ends
    // on, just before or just after a block edge. The 300-character key has a period of 2 × 299 =
    // 598 bytes, which does not divide 262,144.
    const qint64 block = 256 * 1024;
    const struct
    {
        const char *name;
        int keyLength;
        qint64 size;
    } cases[] = {
        {"1 character, several blocks", 1, 2 * block + 3},
        {"2 characters, one byte short of a block", 2, block - 1},
        {"3 characters, one block and one byte", 3, block + 1},
        {"7 characters, odd length", 7, 3 * block + 17},
        {"period not dividing the block", 300, 2 * block + 599},
        {"key longer than the file", 1000, 10},
        {"key of 40,000 characters", 40000, block + 123457},
        {"large file read from a mapping, 5 characters", 5, 6 * block + 77},
        {"large file read from a mapping, long key", 2000, 4 * block},
    };
    quint32 seed = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Once zero bytes become 'z', the key holds no zero byte. The seed rises after each draw,
        // so every key and file in the loop differs.
        QByteArray key = randomBytes(c.keyLength, seed++, 255);
        key.replace('\0', 'z');
        // The plain bytes come from the default range and never hold 255, so encryption accepts
        // them.
        const QByteArray plain = randomBytes(c.size, seed++);
        const QByteArray scrambled = randomBytes(c.size, seed++, 255); // any file may be "decrypted"
        const QString source = folder.write("source.bin", plain);
        const QString other = folder.write("autre.bin", scrambled);

        ASSERT_TRUE(EncryptFile(source, folder.file("e.cfd"), key, nullptr));
        const QByteArray encrypted = contents(folder.file("e.cfd"));
        // The engine's output must match the one-byte walk over the whole file. Comparing with ==
        // inside EXPECT_TRUE keeps a mismatch from printing megabytes of bytes.
        EXPECT_TRUE(encrypted == walkOneByteAtATime(key, plain, false));
        // Every encrypted byte is a residue mod 255, so it lies between 0 and 254.
        EXPECT_FALSE(encrypted.contains(char(255)));

        ASSERT_TRUE(DecryptFile(folder.file("e.cfd"), folder.file("d.bin"), key, nullptr));
        EXPECT_TRUE(contents(folder.file("d.bin")) == plain);

        // Random data holding 255s, which encryption never produces, still decrypts, and gives
        // exactly what the walk gives.
        ASSERT_TRUE(DecryptFile(other, folder.file("x.bin"), key, nullptr));
        EXPECT_TRUE(contents(folder.file("x.bin")) == walkOneByteAtATime(key, scrambled, true));
    }
}

TEST_F(CipherEngineTest, EveryByteFrom0To254ComesBack)
{
    QByteArray everyByte;
    for (int b = 0; b <= 254; ++b)
        everyByte.append(char(b));
    // Single bytes at both ends of the range, runs of high bytes, and a long key with accented
    // bytes, so that lengths and sums vary widely.
    const QByteArray keys[] = {codes("k"), codes("\xFF"), codes("\x01"), codes("Clef"), codes("\xFF\xFE\xFD"),
                               codes("Mot de passe tr\xE8s long, avec \x80 et \x9C")};
    for (const QByteArray &key : keys) {
        // Every byte at every key position: lengths 255 and 255 × 2 + 1 shift the pairing.
        for (const int copies : {1, 3}) {
            SCOPED_TRACE(key.toStdString() + " × " + std::to_string(copies));
            QByteArray plain = everyByte.repeated(copies);
            // Three copies make 765 bytes; taking off 254 leaves 511.
            plain.chop(copies == 3 ? 254 : 0);
            const QString source = folder.write("tous.bin", plain);
            ASSERT_TRUE(EncryptFile(source, folder.file("tous.cfd"), key, nullptr));
            ASSERT_TRUE(DecryptFile(folder.file("tous.cfd"), folder.file("retour.bin"), key, nullptr));
            EXPECT_EQ(contents(folder.file("retour.bin")), plain);
        }
    }
}

TEST_F(CipherEngineTest, SameCharactersInAnotherOrderGiveAnotherFile)
{
    const QString source = folder.write("texte.txt", "Rendez-vous au port à midi.");
    ASSERT_TRUE(EncryptFile(source, folder.file("abc.cfd"), codes("abc"), nullptr));
    ASSERT_TRUE(EncryptFile(source, folder.file("cab.cfd"), codes("cab"), nullptr));
    // "abc" and "cab" have the same key sum, but the byte at each key position differs, so the two
    // files differ.
    EXPECT_NE(contents(folder.file("abc.cfd")), contents(folder.file("cab.cfd")));
    // Each decrypts with its own key only.
    ASSERT_TRUE(DecryptFile(folder.file("cab.cfd"), folder.file("avec abc.txt"), codes("abc"), nullptr));
    ASSERT_TRUE(DecryptFile(folder.file("cab.cfd"), folder.file("avec cab.txt"), codes("cab"), nullptr));
    EXPECT_NE(contents(folder.file("avec abc.txt")), contents(source));
    EXPECT_EQ(contents(folder.file("avec cab.txt")), contents(source));
    // Encrypting twice gives the same file.
    ASSERT_TRUE(EncryptFile(source, folder.file("abc bis.cfd"), codes("abc"), nullptr));
    // No random part enters the encryption, so the same key and source give identical bytes.
    EXPECT_EQ(contents(folder.file("abc bis.cfd")), contents(folder.file("abc.cfd")));
}

TEST_F(CipherEngineTest, LongerDestinationEndsAsLongAsTheSource)
{
    const QString source = folder.write("court.txt", "court");
    // The destination starts far longer than the five-byte result and with mode 0640. The test can
    // then see both that it is cut to the new length and that its mode survives the replacement.
    const QString destination = folder.write("long.cfd", QByteArray(100000, 'x'));
    ::chmod(QFile::encodeName(destination).constData(), 0640);
    ASSERT_TRUE(EncryptFile(source, destination, codes("A"), nullptr));
    EXPECT_EQ(contents(destination), walkOneByteAtATime("A", "court", false));
    struct stat info
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(destination).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the replaced file keeps its permissions";
    // No temporary or leftover file remains beside the two.
    EXPECT_EQ(folder.entries(), (QStringList{"court.txt", "long.cfd"}));
}

// A byte 255 cannot come back: such a source is refused, wherever the byte lies, and nothing of the
// work done up to it is left (the destination is untouched, no temporary file remains).
TEST_F(CipherEngineTest, SourceHoldingByte255IsRefusedAndNothingIsWritten)
{
    const qint64 block = 256 * 1024;
    const struct
    {
        const char *name;
        QByteArray plain;
        bool destinationExists;
    } cases[] = {
        {"\"ÿ\" in a text", "Un caf\xE9 \xE0 l'ha\xFF les-Roses", true},
        {"first byte", bytes({255, 1, 2}), false},
        {"last byte of a long file", randomBytes(5 * block, 7) + bytes({255}), true},
        {"middle of a short file", randomBytes(block, 8) + bytes({255}) + randomBytes(block, 9), true},
        {"only byte", bytes({255}), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works in its own folder, named after the test's folder plus the first five
        // characters of the case name, so the entries check sees only that case's files.
        ScratchFolder here(folder.path().mid(folder.path().lastIndexOf('/') + 1) + QString::fromUtf8(c.name).left(5));
        const QString source = here.write("source.bin", c.plain);
        const QString destination = here.file("destination.cfd");
        // Some cases start with a former destination, to show it is left as it was; the others
        // show that none is created.
        if (c.destinationExists)
            here.write("destination.cfd", "ancien contenu");
        const CipherResult result = EncryptFile(source, destination, codes("cl\xE9"), nullptr);
        EXPECT_EQ(result.failure, CipherFailure::SourceHoldsByte255);
        if (c.destinationExists)
            EXPECT_EQ(contents(destination), "ancien contenu");
        else
            EXPECT_FALSE(QFileInfo::exists(destination));
        const QStringList expected = c.destinationExists ? QStringList{"destination.cfd", "source.bin"}
                                                         : QStringList{"source.bin"};
        EXPECT_EQ(here.entries(), expected);
        // Decryption takes any byte.
        EXPECT_TRUE(DecryptFile(source, destination, codes("cl\xE9"), nullptr));
        // This decryption writes over the destination, so it has to come after the checks that the
        // refused encryption left the destination alone.
        EXPECT_EQ(contents(destination), walkOneByteAtATime("cl\xE9", c.plain, true));
    }
}

// When the work fails part way, the former destination stays whole and nothing else is left.
TEST_F(CipherEngineTest, FailureLeavesTheFormerDestinationWhole)
{
    const QByteArray former = "contenu précieux de l'ancienne destination";
    // The 2 MiB source is twice the size limit below, so the writes fail part way through rather
    // than at the start.
    const QString source = folder.write("source.bin", randomBytes(2 * 1024 * 1024, 3));
    const QString destination = folder.write("destination.cfd", former);
    const QStringList before = folder.entries();

    // The file-size limit stops every write beyond 1 MiB, root's too.
    RecordingProgress progress;
    // Both results are filled inside the block and checked after it, once `limit` has gone out of
    // scope.
    CipherResult encrypted, decrypted;
    {
        const velmora::test::FileSizeLimit limit(1024 * 1024);
        encrypted = EncryptFile(source, destination, codes("clef"), &progress);
        // Decryption accepts the random source, 255s included, so it too can fail only on the
        // write.
        decrypted = DecryptFile(source, destination, codes("clef"), nullptr);
    }

    EXPECT_EQ(encrypted.failure, CipherFailure::DestinationUnwritable);
    EXPECT_EQ(decrypted.failure, CipherFailure::DestinationUnwritable);
    EXPECT_GT(progress.highest, 0) << "the work had begun";
    EXPECT_EQ(contents(destination), former);
    // The folder lists the same entries as before, so no temporary file survives the failed
    // writes.
    EXPECT_EQ(folder.entries(), before);

    const struct
    {
        const char *name;
        QString source, destination;
        CipherFailure failure;
    } cases[] = {
        {"missing source", folder.file("absent.bin"), destination, CipherFailure::SourceUnreadable},
        {"source is a folder", folder.path(), destination, CipherFailure::SourceUnreadable},
        {"destination in a missing folder", source, folder.file("absent/d.cfd"), CipherFailure::DestinationUnwritable},
        {"destination is a folder", source, folder.path(), CipherFailure::DestinationUnwritable},
    };
    // Each failure is checked in both directions. After each one, the former destination and the
    // folder's entries must be as before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncryptFile(c.source, c.destination, codes("clef"), nullptr).failure, c.failure);
        EXPECT_EQ(DecryptFile(c.source, c.destination, codes("clef"), nullptr).failure, c.failure);
        EXPECT_EQ(contents(destination), former);
        EXPECT_EQ(folder.entries(), before);
    }
    // An empty key is refused as NoKey.
    EXPECT_EQ(EncryptFile(source, folder.file("d.cfd"), QByteArray(), nullptr).failure, CipherFailure::NoKey);
}

// Cuts the source short when the work is under way.
class ShrinkingSource : public RecordingProgress
{
public:
    explicit ShrinkingSource(QString path, qint64 newSize) : m_path(std::move(path)), m_newSize(newSize) {}
    void step(qint64 amount) override
    {
        RecordingProgress::step(amount);
        // The cut happens once, at the first report past 100 counted bytes, which include the
        // key's. m_done turns true only when truncate succeeds, so a failed cut is tried again at
        // the next report.
        if (current > 100 && !m_done)
            m_done = ::truncate(QFile::encodeName(m_path).constData(), m_newSize) == 0;
    }

private:
    QString m_path;
    qint64 m_newSize;
    bool m_done = false;
};

// A source that shrinks under the cipher gives a failure, never a shorter file reported as done,
// whether it was read through calls or from a mapping (whose vanished pages would end the program).
TEST_F(CipherEngineTest, SourceShrinkingDuringTheWorkIsAFailure)
{
    const struct
    {
        const char *name;
        qint64 size, cutTo;
    } cases[] = {
        {"small file", 900 * 1024, 300 * 1024},
        {"large file, cut to nothing", 8 * 1024 * 1024, 0},
        {"large file, cut in the middle of a page", 8 * 1024 * 1024, 3 * 1024 * 1024 + 100},
    };
    for (const auto &c : cases) {
        for (const bool encrypt : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (encrypt ? ", encryption" : ", decryption"));
            // The source is written anew for each run, because the run before cut it.
            const QString source = folder.write("source.bin", randomBytes(c.size, 5));
            const QString destination = folder.write("destination.cfd", "ancienne destination");
            ShrinkingSource progress(source, c.cutTo);
            const CipherResult result = encrypt ? EncryptFile(source, destination, codes("clef"), &progress)
                                                : DecryptFile(source, destination, codes("clef"), &progress);
            EXPECT_EQ(result.failure, CipherFailure::SourceUnreadable);
            // Confirms the cut took place, so the failure above comes from it.
            EXPECT_EQ(QFileInfo(source).size(), c.cutTo) << "the source was cut during the work";
            EXPECT_EQ(contents(destination), "ancienne destination");
            EXPECT_EQ(folder.entries(), (QStringList{"destination.cfd", "source.bin"}));
        }
    }
    // The work goes on as before.
    const QString source = folder.write("source.bin", randomBytes(2 * 1024 * 1024, 6));
    // After the failed runs, a whole 2 MiB file encrypts to exactly the bytes the walk gives.
    ASSERT_TRUE(EncryptFile(source, folder.file("e.cfd"), codes("clef"), nullptr));
    EXPECT_TRUE(contents(folder.file("e.cfd")) == walkOneByteAtATime("clef", contents(source), false));
}

// The resident size of this process, in bytes (mapped file pages included).
qint64 residentBytes()
{
    // Reads /proc/self/statm, whose second field counts resident pages, and multiplies by the page
    // size.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    // If the file cannot be opened, the result is -1; a missing second field gives 0.
    return statm.readAll().split(' ').value(1).toLongLong() * ::sysconf(_SC_PAGESIZE);
}

// Watches the resident size at every step of the work.
class ResidentSize : public ProgressReceiver
{
public:
    // Every callback samples the resident size, whatever its argument, so the samples follow the
    // engine's own reports.
    void setMaximum(qint64) override { watch(); }
    void step(qint64) override { watch(); }
    void reset() override { watch(); }
    void watch()
    {
        highest = qMax(highest, residentBytes());
        ++samples;
    }

    // Starts at -1, below any real size.
    qint64 highest = -1;
    int samples = 0;
};

// However long the file, the cipher holds a block or two of it at a time: neither a buffer of the
// whole file nor pages of the source kept once read.
TEST_F(CipherEngineTest, MemoryStaysConstantOverALargeFile)
{
    // 96 MiB of source against 32 MiB of allowed growth. Holding the whole file in memory, or
    // keeping the pages already read resident, would pass the bound.
    constexpr qint64 Size = qint64(96) << 20;
    constexpr qint64 MostGrowth = qint64(32) << 20;
    const QString source = folder.file("grand.bin");
    {
        // Written a mebibyte at a time, so that the fixture itself leaves no large allocation behind.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each mebibyte uses its own index as seed, and randomBytes allocates only that mebibyte.
        for (qint64 written = 0; written < Size; written += 1 << 20)
            ASSERT_EQ(file.write(randomBytes(1 << 20, quint32(written >> 20))), 1 << 20);
    }
    for (const bool encrypt : {true, false}) {
        SCOPED_TRACE(encrypt ? "encryption" : "decryption");
        // Measured anew before each direction, after the previous run's output has been removed.
        const qint64 before = residentBytes();
        ASSERT_GT(before, 0);
        ResidentSize watch;
        const CipherResult result = encrypt ? EncryptFile(source, folder.file("d.cfd"), codes("clef"), &watch)
                                            : DecryptFile(source, folder.file("d.cfd"), codes("clef"), &watch);
        ASSERT_TRUE(result);
        // One more sample after the work, in case the peak came after the last report.
        watch.watch();
        // At least 50 samples over 96 MiB show that the bound is checked throughout the work, not
        // only at its ends.
        EXPECT_GE(watch.samples, 50) << "watched all along the work";
        EXPECT_LT(watch.highest - before, MostGrowth) << "grew by " << (watch.highest - before) / 1024 << " KiB";
        EXPECT_EQ(QFileInfo(folder.file("d.cfd")).size(), Size);
        // Removing the output means the second run creates a new file rather than replacing this
        // one.
        QFile::remove(folder.file("d.cfd"));
    }
}

TEST_F(CipherEngineTest, SourceIsNeverItsOwnDestination)
{
    const QByteArray plain = "à garder tel quel";
    const QString source = folder.write("source.txt", plain);
    // The symbolic link's target is relative, so it resolves inside the scratch folder. The hard
    // link shares the source's inode.
    ASSERT_EQ(::symlink("source.txt", QFile::encodeName(folder.file("lien.txt")).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(folder.file("dur.txt")).constData()), 0);
    // Four spellings of one file: the path itself, a symbolic link, a hard link and a path through
    // "./".
    for (const QString &destination : {source, folder.file("lien.txt"), folder.file("dur.txt"),
                                       folder.path() + "/./source.txt"}) {
        SCOPED_TRACE(destination.toStdString());
        EXPECT_EQ(EncryptFile(source, destination, codes("k"), nullptr).failure, CipherFailure::SameFile);
        // With the roles swapped, the same pairs must be refused with the file as destination and
        // as source.
        EXPECT_EQ(DecryptFile(destination, source, codes("k"), nullptr).failure, CipherFailure::SameFile);
        EXPECT_EQ(contents(source), plain);
    }
    // No output file appeared under any spelling.
    EXPECT_EQ(folder.entries(), (QStringList{"dur.txt", "lien.txt", "source.txt"}));
}

TEST_F(CipherEngineTest, SameFileByIdentity)
{
    const QString a = folder.write("a.txt", "a");
    folder.write("A.txt", "A");
    // The sub-folder exists so that paths through "sous-dossier/.." resolve.
    QDir().mkpath(folder.file("sous-dossier"));
    ::symlink("a.txt", QFile::encodeName(folder.file("lien vers a")).constData());
    ::link(QFile::encodeName(a).constData(), QFile::encodeName(folder.file("lien dur")).constData());
    ::symlink(QFile::encodeName(folder.path()).constData(), QFile::encodeName(folder.file("dossier lié")).constData());
    // Files that do not exist yet still count as the same when they name the same place, whether
    // through ".." or through the linked folder.
    const struct
    {
        const char *name;
        QString first, second;
        bool same;
    } cases[] = {
        {"same spelling", a, a, true},
        {"./", a, folder.path() + "/./a.txt", true},
        {"..", a, folder.file("sous-dossier/../a.txt"), true},
        {"symbolic link", a, folder.file("lien vers a"), true},
        {"hard link", folder.file("lien dur"), a, true},
        {"through a linked folder", a, folder.file("dossier lié/a.txt"), true},
        {"other letter case is another file here", a, folder.file("A.txt"), false},
        {"other file", a, folder.file("lien dur/../A.txt"), false},
        {"new file, two spellings", folder.file("neuf.cfd"), folder.file("sous-dossier/../neuf.cfd"), true},
        {"new file through a linked folder", folder.file("neuf.cfd"), folder.file("dossier lié/neuf.cfd"), true},
        {"new file and an existing one", folder.file("neuf.cfd"), a, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pair is checked in both orders, so the answer cannot depend on which path comes
        // first.
        EXPECT_EQ(sameFile(c.first, c.second), c.same);
        EXPECT_EQ(sameFile(c.second, c.first), c.same);
    }
}

TEST_F(CipherEngineTest, ProgressGoesFromKeyToLastByteInCoarseSteps)
{
    // An empty file still counts its key, so its maximum is 4.
    const struct
    {
        const char *name;
        qint64 size;
        QByteArray key;
    } cases[] = {
        {"empty file", 0, codes("clef")},
        {"small file", 1000, codes("A")},
        {"several blocks", 5 * 256 * 1024 + 3, codes("Une clef assez longue")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = folder.write("s.bin", randomBytes(c.size, 11));
        for (const bool encrypt : {true, false}) {
            RecordingProgress progress;
            const CipherResult result = encrypt ? EncryptFile(source, folder.file("d.bin"), c.key, &progress)
                                                : DecryptFile(source, folder.file("d.bin"), c.key, &progress);
            ASSERT_TRUE(result);
            // The maximum counts key bytes as well as file bytes. For the third case that is 21 +
            // 1,310,723 = 1,310,744.
            EXPECT_EQ(progress.maximum, c.key.size() + c.size);
            EXPECT_EQ(progress.highest, progress.maximum) << "every byte is counted";
            EXPECT_EQ(progress.current, 0) << "and the bar goes back to 0";
            // Exactly one reset. Since `current` ends at 0 after `highest` reached the maximum,
            // the reset comes after the last byte.
            EXPECT_EQ(progress.resets, 1);
            EXPECT_LE(progress.steps, 101) << "steps of about a hundredth, not one per byte";
        }
    }
}

TEST_F(CipherEngineTest, TextFilesByteForByte)
{
    const struct
    {
        const char *name;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"lines with CR LF, nothing added", QStringLiteral("Première ligne\r\nÉté : 12 €, œuvre, ÿ"),
         "Premi\xE8re ligne\r\n\xC9t\xE9 : 12 \x80, \x9Cuvre, \xFF"},
        {"empty text", QString(), ""},
        {"unassigned bytes survive", QString(QChar(0x81)) + QChar(0x9D) + QChar(0), bytes({0x81, 0x9D, 0})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The file is refilled with 5000 bytes before each write, so a shorter text shows that the
        // write cuts the file to its new length.
        const QString path = folder.write("texte.txt", QByteArray(5000, 'z'));
        ASSERT_TRUE(WriteTextFile(path, c.text));
        EXPECT_EQ(contents(path), c.bytes);
        // Reading back gives the same text, so each of these bytes maps to one character and back.
        EXPECT_EQ(ReadTextFile(path), c.text);
    }
    EXPECT_EQ(folder.entries(), QStringList{"texte.txt"});

    const QString former = folder.write("ancien.txt", "ancien");
    // The check mark has no byte in the code page, so the whole write is refused and the file
    // keeps its former bytes.
    EXPECT_FALSE(WriteTextFile(former, QStringLiteral("coche ✓"))) << "no character is silently changed";
    EXPECT_EQ(contents(former), "ancien");
    EXPECT_FALSE(WriteTextFile(folder.file("absent/texte.txt"), QStringLiteral("texte")));
    // A missing file and a folder both read as an empty string.
    EXPECT_EQ(ReadTextFile(folder.file("absent.txt")), QString());
    EXPECT_EQ(ReadTextFile(folder.path()), QString());
}

// A named pipe chosen as a file has no writer: the cipher refuses it and the view shows it empty, at
// once, instead of waiting for a writer with the window frozen.
TEST_F(CipherEngineTest, NamedPipeIsAnsweredWithoutWaitingForAWriter)
{
    const QString pipe = folder.file("tube.cfd");
    // The pipe is created with no process at either end, so an ordinary open for reading would
    // block until a writer came.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct
    {
        const char *name;
        std::function<bool()> answersAsExpected;
    } cases[] = {
        {"encryption",
         [&] { return EncryptFile(pipe, folder.file("e.cfd"), codes("k"), nullptr).failure ==
                      CipherFailure::SourceUnreadable; }},
        {"decryption",
         [&] { return DecryptFile(pipe, folder.file("d.txt"), codes("k"), nullptr).failure ==
                      CipherFailure::SourceUnreadable; }},
        {"whole text", [&] { return ReadTextFile(pipe).isEmpty(); }},
        {"start of the text", [&] { return ReadTextFileStart(pipe, 4096).text.isEmpty(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each call runs on its own thread, so a blocking open cannot hang the test; the main
        // thread waits at most 10 seconds.
        std::future<bool> answer = std::async(std::launch::async, c.answersAsExpected);
        if (answer.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            // Still waiting for a writer: become one, so that the call returns and the test ends.
            const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            // With O_NONBLOCK the open fails when no reader is waiting, hence the check. When it
            // succeeds, closing at once gives the reader end of file.
            if (writer >= 0)
                ::close(writer);
            ADD_FAILURE() << "the call waited for a writer of the pipe";
            // The thread must finish before the next case, because the lambdas refer to this
            // test's locals.
            answer.wait();
            continue;
        }
        EXPECT_TRUE(answer.get());
    }
    // Nothing was created beside the pipe.
    EXPECT_EQ(folder.entries(), QStringList{"tube.cfd"});
}

TEST_F(CipherEngineTest, StartOfALargeFile)
{
    // 2000 bytes. Each byte reads as one character, so the byte limit equals the number of
    // characters shown.
    const QByteArray data = QByteArray("\x80\xE9", 2).repeated(1000);
    const QString path = folder.write("grand.cfd", data);
    const struct
    {
        qint64 limit;
        bool cut;
        qsizetype shown;
    } cases[] = {{10, true, 10}, {1999, true, 1999}, {2000, false, 2000}, {5000, false, 2000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        const TextFileStart start = ReadTextFileStart(path, c.limit);
        EXPECT_EQ(start.cut, c.cut);
        // fileSize gives the whole size, whatever the limit.
        EXPECT_EQ(start.fileSize, 2000);
        EXPECT_EQ(start.text, ReadTextFile(path).left(c.shown));
    }
    // A missing file gives empty text and is not marked as cut.
    const TextFileStart missing = ReadTextFileStart(folder.file("absent"), 10);
    EXPECT_TRUE(missing.text.isEmpty());
    EXPECT_FALSE(missing.cut);
}

} // namespace
