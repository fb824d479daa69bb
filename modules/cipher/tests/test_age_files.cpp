// The strong format between files: round trips at the chunk boundaries, the exact length of what is
// written, the reference command-line tool as a real peer both ways (and its refusal of a changed
// file), and every refusal (wrong passphrase, changed, cut or lengthened file, a work factor too
// large, a stanza beside the passphrase one, a non-canonical encoding, a full disk) leaving the
// destination as it was, with no temporary file beside it.
#include "AgeCommandLine.h"
#include "AgeEngine.h"
#include "AgeFile.h"
#include "AgeScrypt.h"
#include "CipherFixture.h"
#include "FileFixtures.h"
#include "MemoryInput.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace velmora::cipher;
using velmora::cipher::test::ageProgram;
using velmora::cipher::test::contents;
using velmora::cipher::test::runAge;
using velmora::cipher::test::ScratchFolder;

namespace {

// Low enough that the tests do not wait on scrypt, where the work factor is not what is tested.
constexpr int QuickLogN = 10;

// Spaces at both ends and non-ASCII letters. The reference tool is given exactly these UTF-8
// bytes, so the interoperability tests pass only if CipherPad uses them unchanged and untrimmed.
const QString Passphrase = QStringLiteral("  Clé d'été : « mûre » ");

// Empty, one byte, one short of a 65536-byte chunk, exactly one chunk, one byte over, exactly two
// chunks, and 10 MiB for many chunks.
const std::vector<qint64> BoundarySizes = {0, 1, 65535, 65536, 65537, 131072, 10 * 1024 * 1024};

QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Seeded from the size, so each length gets the same bytes on every run and a failure repeats.
    QRandomGenerator generator(quint32(size) + 7);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

std::string sizeName(qint64 size)
{
    return std::to_string(size) + " bytes";
}

// The length of a file this program writes: header, payload nonce, then each chunk and its tag; an
// empty file still has one (empty) chunk.
qint64 sealedPayloadSize(qint64 plain)
{
    // Rounds up, with at least one chunk. With 65536-byte chunks, 65537 plain bytes make 2 chunks
    // and 16 + 65537 + 32 = 65585 bytes; 0 plain bytes make 1 chunk and 32 bytes.
    const qint64 chunks = qMax<qint64>(1, (plain + AgeEngine::ChunkSize - 1) / AgeEngine::ChunkSize);
    return 16 + plain + 16 * chunks;
}

TEST(AgeFiles, RoundTripAtTheChunkBoundaries)
{
    const ScratchFolder folder = ScratchFolder::forCurrentTest();
    for (const qint64 size : BoundarySizes) {
        SCOPED_TRACE(sizeName(size));
        const QByteArray plain = randomBytes(size);
        const QString source = folder.write(QStringLiteral("plain"), plain);
        ASSERT_TRUE(AgeFile::encrypt(source, folder.file(QStringLiteral("sealed.age")), Passphrase, {}, QuickLogN));
        const QByteArray sealed = contents(folder.file(QStringLiteral("sealed.age")));
        // Payload start: past the line end and "--- " (5 characters), the MAC's 43 base64
        // characters, and its line end.
        const qsizetype headerEnd = sealed.indexOf("\n--- ") + 5 + 43 + 1;
        EXPECT_TRUE(sealed.startsWith("age-encryption.org/v1\n-> scrypt "));
        // The length must be exact, so any padding or extra bytes written after the last chunk
        // fail here.
        EXPECT_EQ(sealed.size() - headerEnd, sealedPayloadSize(size));
        ASSERT_TRUE(AgeFile::decrypt(folder.file(QStringLiteral("sealed.age")), folder.file(QStringLiteral("back")),
                                     Passphrase));
        EXPECT_TRUE(contents(folder.file(QStringLiteral("back"))) == plain);
    }
}

TEST(AgeFiles, WritesTheWorkFactorOf2To18)
{
    const ScratchFolder folder = ScratchFolder::forCurrentTest();
    const QString source = folder.write(QStringLiteral("plain"), "x");
    // No work factor is given, so the stanza must show the default one.
    ASSERT_TRUE(AgeFile::encrypt(source, folder.file(QStringLiteral("sealed.age")), Passphrase));
    // The second line is the stanza: arrow, "scrypt", salt, then the work factor as a power of
    // two.
    const QList<QByteArray> stanza = contents(folder.file(QStringLiteral("sealed.age"))).split('\n').at(1).split(' ');
    ASSERT_EQ(stanza.size(), 4);
    EXPECT_EQ(stanza[3], "18");
}

TEST(AgeFiles, TwoEncryptionsOfOneFileDiffer)
{
    // A fresh file key, salt and nonce each time: equal files do not show as equal.
    const ScratchFolder folder = ScratchFolder::forCurrentTest();
    const QString source = folder.write(QStringLiteral("plain"), QByteArray(1000, '\0'));
    ASSERT_TRUE(AgeFile::encrypt(source, folder.file(QStringLiteral("a.age")), Passphrase, {}, QuickLogN));
    ASSERT_TRUE(AgeFile::encrypt(source, folder.file(QStringLiteral("b.age")), Passphrase, {}, QuickLogN));
    const QByteArray a = contents(folder.file(QStringLiteral("a.age")));
    const QByteArray b = contents(folder.file(QStringLiteral("b.age")));
    EXPECT_NE(a, b);
    // A run of 32 zero bytes would be plaintext from the all-zero source showing through.
    EXPECT_FALSE(a.contains(QByteArray(32, '\0')));
}

// The reference tool is part of the test suite's machine (the setup installs it): without it the
// interoperability tests fail, they do not skip.
class AgeCommandLineTool : public ::testing::Test
{
protected:
    // A failed assertion in SetUp ends the test as failed, so a missing tool cannot pass
    // unnoticed.
    void SetUp() override { ASSERT_FALSE(ageProgram().isEmpty()) << "the 'age' program is not installed"; }
};

TEST_F(AgeCommandLineTool, OpensWhatCipherPadWrites)
{
    const ScratchFolder folder = ScratchFolder::forCurrentTest();
    for (const qint64 size : BoundarySizes) {
        SCOPED_TRACE(sizeName(size));
        const QByteArray plain = randomBytes(size);
        const QString source = folder.write(QStringLiteral("plain"), plain);
        const QString sealed = folder.file(QStringLiteral("sealed.age"));
        const QString back = folder.file(QStringLiteral("back"));
        // Removed first, or the previous length's output could satisfy the check, above all in the
        // empty case, where no file at all is accepted.
        QFile::remove(back);
        // No work factor is passed here, unlike the round trip, so the tool reads the default one.
        ASSERT_TRUE(AgeFile::encrypt(source, sealed, Passphrase));
        // -d decrypts to the -o path; runAge answers the passphrase prompt with the same UTF-8
        // bytes.
        const auto run = runAge({QStringLiteral("-d"), QStringLiteral("-o"), back, sealed}, Passphrase.toUtf8());
        ASSERT_EQ(run.exitCode, 0) << run.terminal.toStdString();
        // The tool creates its output at its first byte: an empty file leaves none.
        EXPECT_TRUE(size == 0 ? !QFile::exists(back) || contents(back).isEmpty() : contents(back) == plain);
    }
}

TEST_F(AgeCommandLineTool, WritesWhatCipherPadOpens)
{
    const ScratchFolder folder = ScratchFolder::forCurrentTest();
    for (const bool armored : {false, true}) {
        for (const qint64 size : BoundarySizes) {
            SCOPED_TRACE(sizeName(size) + (armored ? ", armored" : ""));
            const QByteArray plain = randomBytes(size);
            const QString source = folder.write(QStringLiteral("plain"), plain);
            const QString sealed = folder.file(QStringLiteral("sealed.age"));
            // Removed first, so the prefix check reads what this run of the tool wrote, not the
            // previous length's file.
            QFile::remove(sealed);
            // -p asks the tool for a passphrase instead of a recipient; -a, added in front, makes
            // it write the armored text form.
            QStringList arguments = {QStringLiteral("-p"), QStringLiteral("-o"), sealed, source};
            if (armored)
                arguments.prepend(QStringLiteral("-a"));
            const auto run = runAge(arguments, Passphrase.toUtf8());
            ASSERT_EQ(run.exitCode, 0) << run.terminal.toStdString();
            ASSERT_EQ(contents(sealed).startsWith("-----BEGIN AGE ENCRYPTED FILE-----"), armored);
            // Both the binary and the armored start must be recognised before decryption is tried.
            ASSERT_TRUE(AgeFile::recognise(sealed));
            const AgeFileResult result = AgeFile::decrypt(sealed, folder.file(QStringLiteral("back")), Passphrase);
            ASSERT_TRUE(result) << int(result.failure);
            EXPECT_TRUE(contents(folder.file(QStringLiteral("back"))) == plain);
            if (armored && size > 65536)
                break; // the armor is read line by line whatever the length: the longest cases add nothing
        }
    }
}

TEST_F(AgeCommandLineTool, RefusesACipherPadFileWithOneByteChanged)
{
    const ScratchFolder folder = ScratchFolder::forCurrentTest();
    const QString source = folder.write(QStringLiteral("plain"), randomBytes(100000));
    const QString sealed = folder.file(QStringLiteral("sealed.age"));
    ASSERT_TRUE(AgeFile::encrypt(source, sealed, Passphrase));
    const QByteArray good = contents(sealed);
    // Here the offset stops at the start of the MAC characters. So +3 lands in the MAC, and +200
    // lands in the first chunk, past the MAC line and the 16-byte nonce.
    const qsizetype headerEnd = good.indexOf("\n--- ") + 5;
    // In the stanza's body, in the MAC, in the first chunk, in the last chunk's tag.
    for (const qsizetype at : {qsizetype(good.indexOf('\n', 30) + 5), headerEnd + 3, headerEnd + 200,
                               good.size() - 1}) {
        SCOPED_TRACE(at);
        QByteArray changed = good;
        changed[at] = char(changed[at] ^ 0x01);
        // In the text header, a flip that yields a line end changes the lines rather than one byte
        // of content, so that offset is skipped.
        if (at < headerEnd + 44 && changed.at(at) == '\n')
            continue;
        folder.write(QStringLiteral("changed.age"), changed);
        const auto run = runAge({QStringLiteral("-d"), QStringLiteral("-o"), folder.file(QStringLiteral("out")),
                                 folder.file(QStringLiteral("changed.age"))},
                                Passphrase.toUtf8());
        EXPECT_NE(run.exitCode, 0) << run.terminal.toStdString();
        // -1 means runAge killed the tool at its deadline: a hang must not count as a refusal.
        EXPECT_NE(run.exitCode, -1) << "it did not end";
    }
}

// A CipherPad file of 3 full chunks, changed in one way.
struct Damage
{
    const char *name;
    // Takes a copy of the good file and returns the damaged one.
    std::function<QByteArray(QByteArray)> apply;
    AgeFailure expected;
    // The right passphrase unless a case gives another, so only the named damage differs.
    QString passphrase = Passphrase;
};

QByteArray replaceLine(QByteArray file, int index, const QByteArray &line)
{
    // Split and join restore every line end, so the binary payload comes back unchanged whatever
    // newline bytes it holds.
    QList<QByteArray> lines = file.split('\n');
    lines[index] = line;
    return lines.join('\n');
}

TEST(AgeFiles, EveryRefusalLeavesTheDestinationAsItWas)
{
    const ScratchFolder folder = ScratchFolder::forCurrentTest();
    const QString source = folder.write(QStringLiteral("plain"), randomBytes(3 * 65536));
    const QString sealed = folder.file(QStringLiteral("sealed.age"));
    ASSERT_TRUE(AgeFile::encrypt(source, sealed, Passphrase, {}, QuickLogN));
    const QByteArray good = contents(sealed);
    // Same payload start as in the round trip. The MAC's last characters sit just before it, so
    // payload - 10 is inside the MAC.
    const qsizetype payload = good.indexOf("\n--- ") + 5 + 43 + 1;
    // A full chunk plus its 16-byte tag. Chunks start 16 bytes after payload, past the nonce.
    const qint64 sealedChunk = AgeEngine::ChunkSize + 16;
    // The file's second line, the scrypt stanza, which the work-factor and salt cases rewrite.
    const QByteArray stanzaLine = good.split('\n').at(1);

    // A cut on a chunk boundary is expected as Truncated, but a cut inside a chunk as
    // PayloadChanged: the engine must tell a missing last chunk from a damaged one.
    const std::vector<Damage> damages = {
        {"wrong passphrase", [](QByteArray f) { return f; }, AgeFailure::WrongPassphrase, QStringLiteral("Clé d'été")},
        {"passphrase in another case", [](QByteArray f) { return f; }, AgeFailure::WrongPassphrase,
         Passphrase.toUpper()},
        {"MAC changed", [&](QByteArray f) { f[payload - 10] = f[payload - 10] == 'A' ? 'B' : 'A'; return f; },
         AgeFailure::HeaderChanged},
        {"stanza body changed",
         [](QByteArray f) {
             // The first line end after offset 25 closes the stanza line. Three bytes on is inside
             // its body, the wrapped file key, so the key cannot be unwrapped and the failure
             // reads as a wrong passphrase.
             char &c = f[f.indexOf('\n', 25) + 3];
             c = c == 'A' ? 'B' : 'A';
             return f;
         },
         AgeFailure::WrongPassphrase},
        {"first chunk changed", [&](QByteArray f) { f[payload + 16 + 100] ^= 0x40; return f; },
         AgeFailure::PayloadChanged},
        {"last chunk changed", [](QByteArray f) { f[f.size() - 1] ^= 0x40; return f; }, AgeFailure::PayloadChanged},
        {"cut after a chunk", [&](QByteArray f) { return f.left(payload + 16 + 2 * sealedChunk); },
         AgeFailure::Truncated},
        {"cut in a chunk", [&](QByteArray f) { return f.left(payload + 16 + sealedChunk + 1000); },
         AgeFailure::PayloadChanged},
        {"cut in the nonce", [&](QByteArray f) { return f.left(payload + 8); }, AgeFailure::Truncated},
        {"cut in the header", [&](QByteArray f) { return f.left(payload - 20); }, AgeFailure::HeaderMalformed},
        {"a byte after the last chunk", [](QByteArray f) { return f + 'x'; }, AgeFailure::TrailingData},
        {"a chunk after the last one", [&](QByteArray f) { return f + f.right(sealedChunk); }, AgeFailure::TrailingData},
        {"chunks swapped",
         [&](QByteArray f) {
             // Each chunk is sealed for its position, so two valid chunks exchanged still fail as
             // PayloadChanged.
             const QByteArray first = f.mid(payload + 16, sealedChunk);
             f.replace(payload + 16, sealedChunk, f.mid(payload + 16 + sealedChunk, sealedChunk));
             f.replace(payload + 16 + sealedChunk, sealedChunk, first);
             return f;
         },
         AgeFailure::PayloadChanged},
        {"work factor 2^23",
         [&](QByteArray f) { return replaceLine(f, 1, stanzaLine.left(stanzaLine.lastIndexOf(' ')) + " 23"); },
         AgeFailure::WorkFactorTooLarge},
        {"work factor written 010",
         [&](QByteArray f) { return replaceLine(f, 1, stanzaLine.left(stanzaLine.lastIndexOf(' ')) + " 010"); },
         AgeFailure::HeaderMalformed},
        {"a second stanza",
         [](QByteArray f) {
             // An X25519 stanza is inserted before the MAC line: a passphrase file must hold the
             // scrypt stanza alone.
             return f.replace("\n--- ", "\n-> X25519 SVrzdFfkPxf0LPHOUGB1gNb9E5Vr8EUDa9kxk04iQ0o\n"
                                        "0OrTkKHpE7klNLd0k+9Uam5hkQkzMxaqKcIPRIO1sNE\n--- ");
         },
         AgeFailure::OtherStanzas},
        {"salt not canonical",
         [&](QByteArray f) {
             QList<QByteArray> parts = stanzaLine.split(' ');
             QByteArray salt = parts[2];
             // The last of 22 characters carries 4 unused bits: set one.
             const char last = salt.back();
             const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
             // Works on indices of the alphabet. OR 1 sets the lowest unused bit, so 'A' (0)
             // becomes 'B' (1); if that bit was already set, OR 2 sets the next one.
             salt.back() = alphabet.at(alphabet.indexOf(last) | 1);
             if (salt.back() == last)
                 salt.back() = alphabet.at(alphabet.indexOf(last) | 2);
             parts[2] = salt;
             return replaceLine(f, 1, parts.join(' '));
         },
         AgeFailure::HeaderMalformed},
        {"version 2", [](QByteArray f) { return f.replace("org/v1", "org/v2"); }, AgeFailure::UnsupportedVersion},
    };
    for (const Damage &damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each time, the damage is applied to a fresh copy of the good file, and the destination
        // is rewritten with its old content before the attempt.
        const QString broken = folder.write(QStringLiteral("broken.age"), damage.apply(good));
        const QString destination = folder.write(QStringLiteral("destination"), "ancien contenu");
        // The listing before the attempt. If it is equal afterwards, no temporary file was left
        // and none was removed.
        const QStringList before = folder.entries();
        const AgeFileResult result = AgeFile::decrypt(broken, destination, damage.passphrase);
        EXPECT_EQ(result.failure, damage.expected);
        // The old content must survive every refusal, including damage that lies only in the last
        // chunk, after earlier chunks have read correctly.
        EXPECT_EQ(contents(destination), "ancien contenu");
        EXPECT_EQ(folder.entries(), before);
    }
}

TEST(AgeFiles, AFullDiskLeavesTheDestinationAsItWas)
{
    const ScratchFolder folder = ScratchFolder::forCurrentTest();
    const QByteArray plain = randomBytes(600 * 1024);
    const QString source = folder.write(QStringLiteral("plain"), plain);
    const QString sealed = folder.file(QStringLiteral("sealed.age"));
    ASSERT_TRUE(AgeFile::encrypt(source, sealed, Passphrase, {}, QuickLogN));
    for (const bool encrypt : {true, false}) {
        SCOPED_TRACE(encrypt ? "encryption" : "decryption");
        const QString destination = folder.write(QStringLiteral("destination"), "ancien contenu");
        const QStringList before = folder.entries();
        AgeFileResult result;
        {
            // A limit of 200 KiB, scoped to this block, is below the roughly 600 KiB either output
            // needs, so writing fails partway.
            const velmora::test::FileSizeLimit limit(200 * 1024);
            result = encrypt ? AgeFile::encrypt(source, destination, Passphrase, {}, QuickLogN)
                             : AgeFile::decrypt(sealed, destination, Passphrase);
        }
        EXPECT_EQ(result.failure, AgeFailure::DestinationUnwritable);
        EXPECT_FALSE(result.detail.isEmpty());
        EXPECT_EQ(contents(destination), "ancien contenu");
        EXPECT_EQ(folder.entries(), before);
    }
}

TEST(AgeFiles, ACancelledRunLeavesTheDestinationAsItWas)
{
    const ScratchFolder folder = ScratchFolder::forCurrentTest();
    // 3 MiB gives many blocks, so the cancel set at half way is seen with work still left.
    const QString source = folder.write(QStringLiteral("plain"), randomBytes(3 * 1024 * 1024));
    const QString sealed = folder.file(QStringLiteral("sealed.age"));
    ASSERT_TRUE(AgeFile::encrypt(source, sealed, Passphrase, {}, QuickLogN));

    // Cancelled from the progress, once part of the work is done.
    class CancelHalfWay final : public ProgressReceiver
    {
    public:
        std::atomic<bool> cancel{false};
        qint64 maximum = 0, value = 0;
        // Starts a new count at each maximum, so half way is measured against the current maximum.
        void setMaximum(qint64 m) override { maximum = m, value = 0; }
        void step(qint64 amount) override
        {
            value += amount;
            // Example: with a maximum of 1000, cancel turns true once the steps add up to 500.
            if (maximum > 0 && value * 2 >= maximum)
                cancel = true;
        }
        void reset() override { value = 0; }
    };
    for (const bool encrypt : {true, false}) {
        SCOPED_TRACE(encrypt ? "encryption" : "decryption");
        const QString destination = folder.write(QStringLiteral("destination"), "ancien contenu");
        const QStringList before = folder.entries();
        CancelHalfWay progress;
        // The engine gets both the progress and a pointer to its flag, so setting the flag in
        // step() is what stops the run.
        const AgeControl control{&progress, &progress.cancel};
        const AgeFileResult result = encrypt ? AgeFile::encrypt(source, destination, Passphrase, control, QuickLogN)
                                             : AgeFile::decrypt(sealed, destination, Passphrase, control);
        EXPECT_EQ(result.failure, AgeFailure::Cancelled);
        EXPECT_EQ(contents(destination), "ancien contenu");
        EXPECT_EQ(folder.entries(), before);
    }
}

TEST(AgeFiles, RecognisesAgeFilesByTheirStart)
{
    // Leading spaces, tabs and CRLF before the armor line are accepted, while the binary start
    // must match with its exact case.
    const struct
    {
        const char *start;
        bool age;
    } cases[] = {
        {"age-encryption.org/v1\n-> scrypt", true},
        {"age-encryption.org/v2\n", true}, // refused later, by its version
        {"-----BEGIN AGE ENCRYPTED FILE-----\n", true},
        {"\r\n \t-----BEGIN AGE ENCRYPTED FILE-----\r\n", true},
        {"-----BEGIN PGP MESSAGE-----\n", false},
        {"Age-encryption.org/v1\n", false},
        {"", false},
        {"Texte ordinaire\r\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(AgeEngine::looksLikeAgeFile(c.start), c.age);
    }
}

} // namespace
