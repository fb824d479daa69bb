/*
 * Tests a Windows-1252 codec and a line splitter and joiner. For bytes 0x80 to 0x9F the expected
 * characters come from HighControls; for every other byte they equal the byte value. The strict
 * encoder refuses with the index of the first UTF-16 unit it cannot encode, and the lossy one
 * writes '?' for each missing character. A POSIX iconv converter is the outside reference for
 * every code unit. splitLines accepts CR LF, LF or CR, and joinCrLf ends every line with CR LF, so
 * joined lines split back to the same list.
 */
#include "WindowsText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iconv.h>

using namespace velmora;

namespace {

// The characters of bytes 0x80 to 0x9F; the five unassigned bytes stand for themselves.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80 to 0x9F each byte maps to the code point with the same number, so 0xE9 gives
// U+00E9; inside, the table gives the character.
char16_t expectedCharacter(int byte)
{
    return byte >= 0x80 && byte <= 0x9F ? HighControls[byte - 0x80] : char16_t(byte);
}

QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

} // namespace

TEST(Windows1252, EveryByteDecodesToItsCharacterAndBack)
{
    const QString decoded = fromWindows1252(allBytes());
    // Decoding all 256 bytes must give exactly 256 characters, one per byte, none dropped or
    // merged.
    ASSERT_EQ(decoded.size(), 256);
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(decoded.at(b).unicode(), expectedCharacter(b));
        const QByteArray single(1, char(b));
        EXPECT_EQ(fromWindows1252(single), QString(QChar(expectedCharacter(b))));
        // Each character must encode back to its own single byte, including the characters of the
        // five unassigned bytes.
        EXPECT_EQ(toWindows1252(QString(QChar(expectedCharacter(b)))), single);
    }
    EXPECT_EQ(toWindows1252(decoded), allBytes());
}

TEST(Windows1252, FrenchTextAndTheEuroSign)
{
    const QString text = QString::fromUtf8("Dépôt 12,50 € — œuvre, Ÿ ÿ « àâçéèêëîïôùûü ÀÂÇÉÈÊËÎÏÔÙÛÜ »");
    const QByteArray bytes("D\xE9p\xF4t 12,50 \x80 \x97 \x9Cuvre, \x9F \xFF \xAB \xE0\xE2\xE7\xE9\xE8\xEA\xEB\xEE\xEF\xF4\xF9\xFB\xFC"
                           " \xC0\xC2\xC7\xC9\xC8\xCA\xCB\xCE\xCF\xD4\xD9\xDB\xDC \xBB");
    EXPECT_EQ(toWindows1252(text), bytes);
    EXPECT_EQ(fromWindows1252(bytes), text);
}

TEST(Windows1252, EmptyTextAndEmbeddedNulConvert)
{
    const std::optional<QByteArray> empty = toWindows1252(QString());
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(fromWindows1252(QByteArray()).isEmpty());

    // The explicit length 5 keeps the QByteArray from stopping at the first NUL; the UTF-8
    // expectation is 7 bytes because the euro sign takes three.
    const QByteArray withNul("a\0\x80\0b", 5);
    EXPECT_EQ(fromWindows1252(withNul), QString::fromUtf8("a\0€\0b", 7));
    EXPECT_EQ(toWindows1252(fromWindows1252(withNul)), withNul);
}

TEST(Windows1252, LongTextRoundTrips)
{
    QByteArray bytes;
    // 7 is odd, so (i * 7) & 0xFF passes through all 256 byte values every 256 entries.
    for (int i = 0; i < 200000; ++i)
        bytes.append(char((i * 7) & 0xFF));
    const QString text = fromWindows1252(bytes);
    EXPECT_EQ(text.size(), bytes.size());
    EXPECT_EQ(toWindows1252(text), bytes);
}

TEST(Windows1252, RefusesCharactersOutsideTheCodePageAtTheirPosition)
{
    // The index counts UTF-16 code units, not characters: in "€ab😀c" the emoji's high surrogate is
    // unit 3.
    const struct
    {
        QString text;
        qsizetype index;
    } cases[] = {
        {QString::fromUtf8("ā"), 0},
        {QString::fromUtf8("Prix ā"), 5},
        {QString::fromUtf8("€ab😀c"), 3},    // the first half of the surrogate pair
        {QString::fromUtf8("Œuvre ĳ €"), 6}, // a letter beside ones the code page has
        {QString(QChar(0x0080)), 0},         // a C1 control whose byte is the euro sign
        {QString::fromUtf8("a") + QChar(0x0100), 1},
        {QString::fromUtf8("ab") + QChar(0xD83D), 2},                  // a high surrogate at the end
        {QString::fromUtf8("ab") + QChar(0xDE00) + QStringLiteral("c"), 2}, // a lone low surrogate
        {QString::fromUtf8("x\u2212y"), 1},                            // the minus sign U+2212
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Starting at -1 shows whether the refusal actually wrote an index.
        qsizetype badIndex = -1;
        EXPECT_FALSE(toWindows1252(c.text, &badIndex).has_value());
        EXPECT_EQ(badIndex, c.index);
    }
}

TEST(Windows1252, ConverterRecoversAfterARefusal)
{
    // Two refusals come first, one ending on an unpaired high surrogate, so the last line checks
    // that the encoder still gives correct bytes after them.
    EXPECT_FALSE(toWindows1252(QString::fromUtf8("😀")).has_value());
    EXPECT_FALSE(toWindows1252(QString(QChar(0xD83D))).has_value()); // left incomplete
    EXPECT_EQ(toWindows1252(QString::fromUtf8("é€")), QByteArray("\xE9\x80"));
}

// The C library's own converter agrees with the suite's encoder on every 16-bit code unit: the same
// byte where it has one, a refusal (or '?') where it has none; the five unassigned bytes' control
// characters, which it refuses, are the suite's own rule and stand for themselves.
TEST(Windows1252, EveryCodeUnitEncodesAsTheCLibraryConverterDoes)
{
    const iconv_t cd = iconv_open("WINDOWS-1252", "UTF-16LE");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's documented failure value
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int mismatches = 0;
    for (unsigned unit = 0; unit <= 0xFFFF && mismatches < 10; ++unit) {
        char in[2] = {char(unit & 0xFF), char(unit >> 8)};
        char out[8];
        char *input = in;
        char *output = out;
        std::size_t inputLeft = 2;
        std::size_t outputLeft = sizeof out;
        // Calling iconv with null input returns the converter to its initial state, so a refusal
        // on one unit, such as a lone surrogate, cannot affect the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool converted = iconv(cd, &input, &inputLeft, &output, &outputLeft) != std::size_t(-1);
        // These five units are the characters of the unassigned bytes, which the suite encodes as
        // themselves and iconv refuses.
        const bool unassigned = unit == 0x81 || unit == 0x8D || unit == 0x8F || unit == 0x90 || unit == 0x9D;
        std::optional<QByteArray> expected;
        if (converted)
            expected = QByteArray(out, output - out);
        else if (unassigned)
            expected = QByteArray(1, char(unit));
        const QString text{QChar(char16_t(unit))};
        qsizetype badIndex = -1;
        const std::optional<QByteArray> strict = toWindows1252(text, &badIndex);
        const QByteArray lossy = toWindows1252Lossy(text);
        // A unit fails if the strict result differs, if the lossy result is neither the expected
        // bytes nor '?', or if a refusal does not report index 0; the loop stops after ten
        // failures to keep the output short.
        if (strict != expected || lossy != expected.value_or(QByteArray("?")) || (!expected && badIndex != 0)) {
            ++mismatches;
            ADD_FAILURE() << "code unit " << std::hex << unit;
        }
    }
    iconv_close(cd);
}

TEST(Windows1252, LossyFormWritesAQuestionMarkForEachMissingCharacter)
{
    struct Case
    {
        const char *what;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"all in the code page", QString::fromUtf8("Cœur à 5 €"), "C\x9c" "ur \xe0 5 \x80"},
        {"missing characters", QString::fromUtf8("日本 ok"), "?? ok"},
        {"one for a surrogate pair", QString::fromUtf8("a😀b"), "a?b"},
        {"a lone surrogate at the end", QString("x") + QChar(0xD800), "x?"},
        {"unassigned bytes stand for themselves", QString(QChar(0x81)) + QChar(0xFFFD), "\x81?"},
        {"empty", QString(), QByteArray()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toWindows1252Lossy(c.text), c.bytes) << c.what;
    // Long texts with many missing characters convert in one pass.
    QString many;
    QByteArray expected;
    for (int i = 0; i < 100000; ++i) {
        // Every other character is outside the code page, so 50000 question marks are expected.
        many += i % 2 ? QChar(u'a') : QChar(0x65E5);
        expected += i % 2 ? 'a' : '?';
    }
    EXPECT_EQ(toWindows1252Lossy(many), expected);
}

TEST(CrLfLines, SplitAcceptsEveryLineEnd)
{
    // Only CR followed by LF counts as one line end, and a final line end adds no empty line, so
    // "\r\n" is one empty line and "" gives none.
    const struct
    {
        QByteArray bytes;
        QList<QByteArray> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR: two line ends
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"x\r", {"x"}},
        {"\"Carnet\"\r\n3\r\n", {"\"Carnet\"", "3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(splitLines(c.bytes), c.lines);
    }
}

TEST(CrLfLines, JoinEndsEveryLineAndSplitsBackToTheSameLines)
{
    EXPECT_EQ(joinCrLf({}), QByteArray());
    EXPECT_EQ(joinCrLf({"a"}), QByteArray("a\r\n"));
    const QList<QByteArray> lines = {"\"Carnet de comptes Velmora\"", "0", "", "d\xE9p\xF4t"};
    const QByteArray joined = joinCrLf(lines);
    EXPECT_EQ(joined, QByteArray("\"Carnet de comptes Velmora\"\r\n0\r\n\r\nd\xE9p\xF4t\r\n"));
    // joinCrLf also ends the last line, so splitting its output adds no empty line and gives back
    // all four lines, the empty third included.
    EXPECT_EQ(splitLines(joined), lines);
}
