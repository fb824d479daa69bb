/*
 * Checks the regional number, rounding, date and time text functions against French (France) as
 * the default locale and against several other locales. LocaleScope switches the process-wide
 * default for one block and then puts French back. show turns an optional double into comparable
 * text, so exact values and refusals are checked in one comparison. Round-trip tests require
 * writing then reading to give back the same value. The RegionalShortWays tests run the quick
 * paths against the detail::*Full versions on generated texts and values, and the two must agree.
 */
#include "RegionalText.h"

#include <QTimeZone>

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace velmora;

namespace {

// Switches the default locale for one test and puts French (France) back afterwards.
class LocaleScope
{
public:
    // Sets the process-wide default QLocale, which the functions under test are expected to
    // follow; copying is deleted so one scope cannot restore twice.
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    // Restores French (France), not whatever was default before, so every test without a scope of
    // its own relies on French being the default when it starts.
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;
};

// Seventeen significant digits are enough to tell any two doubles apart, and "nullopt" marks a
// refusal; comparing these strings checks value and absence together and prints a readable
// failure.
std::string show(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'g', 17).toStdString() : std::string("nullopt");
}

} // namespace

TEST(NumberText, GeneralFormUnderFrenchSettings)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1500, "1500"},
        {100, "100"},
        {450.5, "450,5"},
        {0.25, "0,25"},
        {0.01, "0,01"},
        {-12.75, "-12,75"},
        {-0.5, "-0,5"},
        {1234567.5, "1234567,5"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {0.1 + 0.2, "0,3"},
        {123456789012.34, "123456789012,34"},
        {100000000000000.0, "100000000000000"},
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E+15"},
        {1e15, "1E+15"},
        {-1e15, "-1E+15"},
        {1.5e15, "1,5E+15"},
        {123456789012345678.0, "1,23456789012346E+17"},
        {-2.5e20, "-2,5E+20"},
        {1e100, "1E+100"},
        {0.00001, "0,00001"},
        {0.0000123, "0,0000123"},
        {0.000001, "1E-06"},
        {-2.5e-7, "-2,5E-07"},
        {1e-300, "1E-300"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberText(c.value), QString::fromUtf8(c.text));
    }
}

TEST(NumberText, FollowsTheRegionalSeparatorButKeepsAnAsciiMinus)
{
    {
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        // English (United States) switches the decimal separator to a point but still writes no
        // grouping commas.
        EXPECT_EQ(numberText(1234567.5), QStringLiteral("1234567.5"));
        EXPECT_EQ(numberText(1.5e15), QStringLiteral("1.5E+15"));
    }
    {
        // Swedish has U+2212 as its minus sign and "×10^" as exponent: the text form keeps its own.
        LocaleScope swedish(QLocale(QLocale::Swedish, QLocale::Sweden));
        EXPECT_EQ(numberText(-12.75), QStringLiteral("-12,75"));
        EXPECT_EQ(numberText(2e16), QStringLiteral("2E+16"));
        // The reader still accepts the locale's own minus sign U+2212, although the writer never
        // produces it.
        EXPECT_EQ(parseNumber(QString::fromUtf8("\u221212,75")), -12.75);
    }
}

TEST(RoundHalfEven2, DecidesOnTheScaledDoubleAsComputed)
{
    // Scaling by 100 decides the case: 0.125 becomes exactly 12.5, a half, which goes to the even
    // 12, giving 0.12, while 0.375 becomes 37.5 and goes to 38; values that are too large to carry
    // hundredths, such as 1e300, come back unchanged.
    const struct
    {
        double value;
        double rounded;
    } cases[] = {
        {0.125, 0.12},   {0.375, 0.38},   {0.625, 0.62},   {-0.125, -0.12}, {-0.375, -0.38},
        // 12.345 is stored a little above 12.345, 2.675 a little below; both scale to an exact
        // half, which goes to the even hundredth.
        {12.345, 12.34}, {2.675, 2.68},
        // 1.005 is stored below and stays below the half after scaling.
        {1.005, 1.0},    {1.234, 1.23},   {1.236, 1.24},   {450.5, 450.5},  {1500, 1500},
        {1e15, 1e15},    {1e300, 1e300},  {-1e300, -1e300},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::number(c.value, 'g', 17).toStdString());
        // The comparison is exact double equality, so each result must be the very double nearest
        // its two-decimal value.
        EXPECT_EQ(roundHalfEven2(c.value), c.rounded);
    }
}

TEST(RoundHalfEven2, NeverGivesANegativeZero)
{
    // -0.001 and -0.004 scale to -0.1 and -0.4, which round to negative zero, and -0.005 scales to
    // a half whose even neighbour is zero; every result must still be +0.
    for (const double tiny : {-0.001, -0.004, -0.005, -0.0}) {
        SCOPED_TRACE(tiny);
        const double rounded = roundHalfEven2(tiny);
        EXPECT_EQ(rounded, 0.0);
        // The sign bit is checked on its own because -0.0 == 0.0 holds and the equality above
        // cannot tell the two apart.
        EXPECT_FALSE(std::signbit(rounded));
        EXPECT_EQ(numberText(rounded), QStringLiteral("0"));
    }
}

TEST(RoundHalfEven2, RunningBalanceOfTenthsComesBackToZero)
{
    const double amounts[] = {0.1, 0.2, -0.3};
    const char *expected[] = {"0,1", "0,3", "0"};
    double balance = 0;
    for (int i = 0; i < 3; ++i) {
        // Rounding after each step keeps the balance on hundredths: 0.30000000000000004 comes back
        // to 0.3, so subtracting 0.3 leaves exactly 0 and not a residue near 5.6E-17.
        balance = roundHalfEven2(balance + amounts[i]);
        EXPECT_EQ(numberText(balance), QString::fromLatin1(expected[i])) << "after operation " << i + 1;
    }
}

TEST(RoundHalfEven2, TypedAmountBecomesItsTwoDecimalText)
{
    const struct
    {
        const char *typed;
        const char *text;
    } cases[] = {
        {"12,345", "12,34"}, {"0,125", "0,12"}, {"0,375", "0,38"}, {"2,675", "2,68"},
        {"1500,00", "1500"}, {"-0,004", "0"},   {"0,001", "0"},    {"1 234,567", "1234,57"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // The typed text is parsed, then rounded: "1 234,567" reads as 1234.567 and becomes
        // 1234,57, "-0,004" becomes an unsigned "0", and "1500,00" loses its zeros.
        const std::optional<double> amount = parseNumber(QString::fromUtf8(c.typed));
        ASSERT_TRUE(amount.has_value());
        EXPECT_EQ(numberText(roundHalfEven2(*amount)), QString::fromUtf8(c.text));
    }
}

// Accepted spellings include an optional sign, leading zeros, surrounding spaces or tabs, and a
// bare leading or trailing comma. Digits may be grouped by three with a space, U+00A0 or U+202F,
// and the exponent may use E or e.
TEST(ParseNumber, AcceptsRegionalSpellings)
{
    const struct
    {
        const char *text;
        double value;
    } cases[] = {
        {"1500", 1500},
        {"12,5", 12.5},
        {"-12,75", -12.75},
        {"+3", 3},
        {"-0", 0},
        {"007", 7},
        {" 12,5\t", 12.5},
        {"0,25", 0.25},
        {",5", 0.5},
        {"5,", 5},
        {"1 500,5", 1500.5},
        {"1\u00A0500,5", 1500.5},
        {"1\u202F500,5", 1500.5},
        {"-1 234 567,89", -1234567.89},
        {" 12 345 ", 12345},
        {"1E+15", 1e15},
        {"1e15", 1e15},
        {"1,5E+20", 1.5e20},
        {"-2,5E-07", -2.5e-7},
        {"0,1", 0.1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(show(parseNumber(QString::fromUtf8(c.text))), show(c.value));
    }
}

TEST(ParseNumber, RefusesEverythingElse)
{
    // Refused spellings include a point as separator and uneven or misplaced groups ("1 50,5",
    // "1234 567", "1  500"). Grouping after the comma, repeated or detached signs, incomplete
    // exponents, exponents past the double range such as 1E+400, inf, nan, hexadecimal, units and
    // other digit sets are refused too.
    const char *refused[] = {
        "",        "   ",      "12.5",     "1.500,5", "1 500.5", "abc",     "12a",   "1,2,3",   "-",
        "+",       "- 12",     "--5",      "+-5",     ",",       "1,5,",    "inf",   "-inf",    "nan",
        "1 50,5",  "1 5000",   "1234 567", "12 ,5",   "1  500",  "1,5 000", "1E",    "1E+",     "1E+1000",
        "1E+400",  "E5",       "0x10",     "12,5 €",  "1_000",   "１２",    "1'000", "(12,5)", "12-",
    };
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(show(parseNumber(QString::fromUtf8(text))), "nullopt");
    }
}

TEST(ParseNumber, GroupingAndSeparatorFollowTheLocale)
{
    LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    // Under English (United States) the comma groups three digits and the point separates
    // decimals, so "12,5" and "1,2,3" fail because their groups are short.
    EXPECT_EQ(parseNumber(QStringLiteral("1,500.5")), 1500.5);
    EXPECT_EQ(parseNumber(QStringLiteral("12.5")), 12.5);
    EXPECT_FALSE(parseNumber(QStringLiteral("12,5")));
    EXPECT_FALSE(parseNumber(QStringLiteral("1,2,3")));
}

TEST(ParseNumber, ReadsBackEveryNumberText)
{
    const double amounts[] = {0,       0.01,    -0.01,   0.1,     0.3,      450.5,    1029.25,
                              -12.75,  1500,    1e15,    1.5e15,  -2.5e20,  1e-6,     2.5e-7,
                              1e300,   -1e300,  123456789012.34,  99999999999.99, 1.0 / 3, 2e-300};
    for (const double amount : amounts) {
        // 1/3 has more than 15 digits: what must read back is its text, not the double itself.
        char buffer[64];
        // std::to_chars at precision 15 in general form gives the 15-digit rounding without any
        // locale, and from_chars reads it back, giving the double that numberText's output must
        // parse to.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::general, 15);
        double expected = 0;
        std::from_chars(buffer, written.ptr, expected);
        SCOPED_TRACE(numberText(amount).toStdString());
        EXPECT_EQ(show(parseNumber(numberText(amount))), show(expected));
    }
    // Every amount of hundredths that the account book can produce, from -300 to 300 and far up.
    for (int cents = -30000; cents <= 30000; ++cents) {
        // cents / 100.0 can sit a hair off the decimal, so it is rounded first to get the double a
        // stored amount would hold; that double must survive writing and reading exactly.
        const double amount = roundHalfEven2(cents / 100.0);
        const std::optional<double> back = parseNumber(numberText(amount));
        ASSERT_TRUE(back && *back == amount) << cents;
    }
    // NOLINTNEXTLINE(cert-flp30-c): amounts growing geometrically up to the largest the format holds
    for (double amount = 0.07; amount < 1e13; amount = roundHalfEven2(amount * 3.7 + 0.01)) {
        const std::optional<double> back = parseNumber(numberText(amount));
        ASSERT_TRUE(back && *back == amount) << numberText(amount).toStdString();
    }
}

TEST(ParseNumber, DoesNotDependOnTheCLibraryLocale)
{
    // Under a QCoreApplication with LANG=fr_FR the C library may read "1,5" as 1.5 and stop at
    // "1.5"; the reading must be the same whatever the C library does.
    EXPECT_EQ(parseNumber(QStringLiteral("1,5")), 1.5);
    EXPECT_FALSE(parseNumber(QStringLiteral("1.5")));
}

TEST(ParseDate, AcceptsTheShortFormAndItsVariants)
{
    const struct
    {
        const char *text;
        QDate date;
    } cases[] = {
        {"25/03/2005", QDate(2005, 3, 25)}, {"3/1/2005", QDate(2005, 1, 3)},   {"03/01/05", QDate(2005, 1, 3)},
        {"3-1-2005", QDate(2005, 1, 3)},    {"03.01.2005", QDate(2005, 1, 3)}, {" 25/03/2005 ", QDate(2005, 3, 25)},
        {"29/02/2004", QDate(2004, 2, 29)}, {"1/1/00", QDate(2000, 1, 1)},     {"31/12/29", QDate(2029, 12, 31)},
        {"01/01/30", QDate(1930, 1, 1)},    {"15/06/99", QDate(1999, 6, 15)},  {"01/01/1900", QDate(1900, 1, 1)},
        {"31/12/9999", QDate(9999, 12, 31)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDate> date = parseDate(QString::fromUtf8(c.text));
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(*date, c.date);
    }
}

TEST(ParseDate, RefusesEverythingElse)
{
    // Refused dates include impossible days such as 29/02/2005, a zero day or month, year 0000,
    // missing fields, mixed separators, and three- or five-digit years. Three-digit day or month
    // fields, trailing text or a time, signs, year-first order under French, and other digit sets
    // are refused too.
    const char *refused[] = {
        "",           "31/02/2005",   "29/02/2005",  "32/01/2005",   "00/01/2005",       "01/13/2005",
        "01/00/2005", "25/03",        "25/03/",      "/03/2005",     "25//2005",         "25/03/2005/1",
        "25/03-2005", "25 03 2005",   "25,03,2005",  "aa/bb/cccc",   "25 mars 2005",     "2005/03/25",
        "25/03/205",  "25/03/20055",  "025/03/2005", "25/003/2005",  "25/03/2005 14:00", "25/03/0000",
        "+5/03/2005", "25/03/-2005",  "25/3/2005x",  "٢٥/٠٣/٢٠٠٥",
    };
    for (const char *text : refused) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseDate(QString::fromUtf8(text)).has_value());
    }
}

TEST(ParseDate, FollowsTheLocaleFieldOrder)
{
    {
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates)); // M/d/yy
        // The field order follows the default locale's short format: month first for English
        // (United States), year first for Swedish, where "05-3-25" still reads its two-digit year
        // as 2005.
        EXPECT_EQ(parseDate(QStringLiteral("3/25/2005")), QDate(2005, 3, 25));
        EXPECT_EQ(parseDate(QStringLiteral("12/1/05")), QDate(2005, 12, 1));
        EXPECT_FALSE(parseDate(QStringLiteral("25/3/2005")));
    }
    {
        LocaleScope swedish(QLocale(QLocale::Swedish, QLocale::Sweden)); // yyyy-MM-dd
        EXPECT_EQ(parseDate(QStringLiteral("2005-03-25")), QDate(2005, 3, 25));
        EXPECT_EQ(parseDate(QStringLiteral("05-3-25")), QDate(2005, 3, 25));
        EXPECT_FALSE(parseDate(QStringLiteral("25-03-2005")));
    }
}

TEST(ParseDate, ReadsBackEveryShortDateText)
{
    // Every day from 1900 to 2100 under French must come back from its own text.
    for (QDate day(1900, 1, 1); day <= QDate(2100, 12, 31); day = day.addDays(1)) {
        const std::optional<QDate> back = parseDate(shortDateText(day));
        ASSERT_TRUE(back && *back == day) << shortDateText(day).toStdString();
    }
    // Years far outside that span, including ones below 1000, must also read back from the text
    // shortDateText writes for them.
    for (const QDate day : {QDate(1, 1, 1), QDate(999, 7, 14), QDate(9999, 12, 31)}) {
        SCOPED_TRACE(shortDateText(day).toStdString());
        EXPECT_EQ(parseDate(shortDateText(day)), day);
    }
    // Two-digit years read back within the window they stand for.
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        LocaleScope scope(locale);
        // These locales write two-digit years, so only the 1930 to 2029 window can come back;
        // steps of 13 days sample that whole window.
        for (QDate day(1930, 1, 1); day <= QDate(2029, 12, 31); day = day.addDays(13)) {
            const std::optional<QDate> back = parseDate(shortDateText(day));
            ASSERT_TRUE(back && *back == day) << locale.name().toStdString() << " " << shortDateText(day).toStdString();
        }
    }
}

// Dates and times are written directly for the plain numeric layouts; whatever the layout, the
// text is the locale's own.
TEST(DateAndTimeText, ShortDateAndLongTimeAreTheLocalesOwn)
{
    const QDate days[] = {QDate(2005, 3, 25), QDate(2005, 1, 3),  QDate(1999, 12, 31), QDate(2000, 10, 9),
                          QDate(1000, 1, 1),  QDate(9999, 12, 31), QDate(999, 7, 14),   QDate(1, 1, 1),
                          QDate(-44, 3, 15),  QDate()};
    for (const QLocale &locale :
         {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::French, QLocale::Canada),
          QLocale(QLocale::French, QLocale::Switzerland), QLocale(QLocale::English, QLocale::UnitedStates),
          QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::German), QLocale(QLocale::Japanese),
          QLocale(QLocale::Hungarian), QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::Persian),
          QLocale(QLocale::Chinese), QLocale(QLocale::Korean), QLocale(QLocale::Dutch), QLocale::c()}) {
        LocaleScope scope(locale);
        for (const QDate &day : days) {
            SCOPED_TRACE(locale.name().toStdString() + " " + locale.dateFormat(QLocale::ShortFormat).toStdString());
            // The expected text comes from QLocale itself, so shortDateText must match it exactly,
            // including for a negative year, an invalid QDate and locales with other digits.
            EXPECT_EQ(shortDateText(day), locale.toString(day, QLocale::ShortFormat));
        }
        for (const QTime &time : {QTime(0, 0, 0), QTime(9, 5, 3), QTime(12, 0, 0), QTime(13, 7, 52, 999),
                                  QTime(23, 59, 59), QTime()}) {
            SCOPED_TRACE(locale.name().toStdString() + " " + longTimeFormat(locale).toStdString());
            // longTimeFormat(locale) gives the expected layout, so longTimeText must write the
            // same text; the test further down shows that this layout has no zone field.
            EXPECT_EQ(longTimeText(time), locale.toString(time, longTimeFormat(locale)));
        }
    }
}

TEST(DateAndTimeText, FrenchForms)
{
    EXPECT_EQ(shortDateText(QDate(2005, 3, 25)), QStringLiteral("25/03/2005"));
    EXPECT_EQ(shortDateText(QDate(2005, 1, 3)), QStringLiteral("03/01/2005"));
    EXPECT_EQ(longTimeText(QTime(14, 7, 52)), QStringLiteral("14:07:52"));
    EXPECT_EQ(longTimeText(QTime(9, 5, 3)), QStringLiteral("09:05:03"));

    // dateTimeText drops the time when it reads 00:00:00 to the second, ignoring milliseconds, so
    // 00:00:00.500 gives the date alone. It drops milliseconds without rounding, so 23:59:59.999
    // stays 23:59:59, and an invalid QDateTime gives empty text.
    const struct
    {
        QDateTime value;
        const char *text;
    } cases[] = {
        {QDateTime(QDate(2005, 3, 25), QTime(14, 7, 52)), "25/03/2005 14:07:52"},
        {QDateTime(QDate(2005, 3, 25), QTime(0, 0, 0)), "25/03/2005"},
        {QDateTime(QDate(2005, 3, 25), QTime(0, 0, 0, 500)), "25/03/2005"},
        {QDateTime(QDate(2005, 3, 25), QTime(0, 0, 1)), "25/03/2005 00:00:01"},
        {QDateTime(QDate(2005, 3, 25), QTime(12, 0, 0)), "25/03/2005 12:00:00"},
        {QDateTime(QDate(2005, 3, 25), QTime(23, 59, 59, 999)), "25/03/2005 23:59:59"},
        {QDateTime(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dateTimeText(c.value), QString::fromUtf8(c.text));
    }
}

TEST(DateAndTimeText, LongTimeLeavesOutTheTimeZoneInEveryLayout)
{
    // The zone field sits at the end ("HH:mm:ss t"), at the start ("t HH:mm:ss"), in parentheses
    // ("H:mm:ss (t)") or after quoted words.
    const struct
    {
        const char *locale;
        const char *text;
    } cases[] = {
        {"fr_FR", "14:07:52"},      {"en_US", "2:07:52 PM"},         {"de_DE", "14:07:52"},
        {"zh_CN", "14:07:52"},      {"ja_JP", "14時07分52秒"},       {"bg_BG", "14:07:52 ч."},
        {"fr_CA", "14 h 07 min 52 s"}, {"fa_IR", "۱۴:۰۷:۵۲"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        LocaleScope scope{QLocale(QString::fromLatin1(c.locale))};
        // Only the zone field goes: literal words and units around the numbers, as in the ja_JP
        // and fr_CA forms, stay in the text.
        EXPECT_EQ(longTimeText(QTime(14, 7, 52)), QString::fromUtf8(c.text));
    }
}

TEST(RegionalDefault, CLocaleFallsBackToFrench)
{
    // Only the C locale is replaced, by French (France); any other locale, even another French
    // one, is kept as given.
    EXPECT_EQ(regionalLocaleFor(QLocale::c()), QLocale(QLocale::French, QLocale::France));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(regionalLocaleFor(english), english);
    const QLocale canadian(QLocale::French, QLocale::Canada);
    EXPECT_EQ(regionalLocaleFor(canadian), canadian);

    LocaleScope restore(QLocale::c());
    // Starting from the C default makes sure applyRegionalDefault itself sets the default, which
    // must equal the system locale passed through regionalLocaleFor.
    applyRegionalDefault(); // the test main runs under LANG=fr_FR.UTF-8
    EXPECT_EQ(QLocale(), regionalLocaleFor(QLocale::system()));
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
}

// The short ways for plain spellings against the full readings and writing, under locales that
// differ in field order, separators and signs: every text of a small alphabet up to five
// characters, spellings beyond the plain form, and numbers across the positional range and its
// edges.
// Plain numbers of up to 15 digits are read by integer arithmetic; every spelling of every length
// around that bound must give the very double the full reading gives.
TEST(RegionalShortWays, PlainNumbersOfEveryLengthReadAsTheFullReading)
{
    quint64 state = 0x2545F4914F6CDD1Dull;
    // A xorshift step over a fixed seed gives the same pseudo-random texts on every run, so a
    // failure can be replayed.
    const auto next = [&state] {
        state ^= state << 13, state ^= state >> 7, state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        // One to 18 digits puts several lengths on each side of the 15-digit bound of the integer
        // path.
        const int digits = 1 + int(next() % 18);
        QString text;
        // 0 means no sign, 1 a minus, 2 a plus.
        const quint64 sign = next() % 3;
        if (sign == 1)
            text += u'-';
        else if (sign == 2)
            text += u'+';
        // point runs from 0 to digits: with 3 digits, 0 gives ",123", 1 gives "1,23", and 3 gives
        // "123" with no comma.
        const int point = int(next() % (digits + 1)); // digits before the separator
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += u',';
            text += QChar(u'0' + int(next() % 10));
        }
        // The quick reading is judged only against the full one, so any spelling where the two
        // give different doubles, or only one refuses, fails.
        ASSERT_EQ(show(parseNumber(text)), show(detail::parseNumberFull(text))) << text.toStdString();
    }
}

TEST(RegionalShortWays, GiveTheFullResultsEverywhere)
{
    const QLocale locales[] = {
        QLocale(QLocale::French, QLocale::France),       QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::Swedish, QLocale::Sweden),      QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::Arabic, QLocale::Egypt),        QLocale(QLocale::German, QLocale::Switzerland),
        QLocale::c(),
    };
    const QString alphabet = QStringLiteral("019/-.,+ E");
    const char *beyondPlain[] = {
        " 25/03/2005", "25/03/2005\t", "1 500,5", "1\u00A0500,5", "1\u202F500,5", "1,500.5", "1.500,5",
        "\u221212,75", "1E+15", "-2,5E-07", "12,5 €", "٢٥/٠٣/٢٠٠٥", "25/03/2005x", "١٢٫٥", "1'500.5",
        "0000012/3/2005", "12/3/000002005", "1/2/3/4", "-", "+", ".", ",", "", "9999999999999999999999999999999999999999",
        "99999999999999999999999999999999999999999", "1,7976931348623157", "0,0000000000000000000000000000001",
    };
    for (const QLocale &locale : locales) {
        LocaleScope scope(locale);
        SCOPED_TRACE(locale.name().toStdString());
        std::vector<QString> texts;
        for (const char *text : beyondPlain)
            texts.push_back(QString::fromUtf8(text));
        texts.push_back(locale.toString(1234567.25, 'f', 2));
        // Each locale's own spelling of a number and of a date is added, so the native forms are
        // tried as well.
        texts.push_back(locale.toString(QDate(2005, 3, 25), QLocale::ShortFormat));
        // Builds every string of 1 to 5 characters over the ten-character alphabet, level by
        // level: 10, 100, 1000, 10000 and 100000 texts, 111110 per locale.
        std::vector<QString> level{QString()};
        for (int length = 1; length <= 5; ++length) {
            std::vector<QString> longer;
            for (const QString &prefix : level)
                for (const QChar c : alphabet)
                    longer.push_back(prefix + c);
            texts.insert(texts.end(), longer.begin(), longer.end());
            level = std::move(longer);
        }
        for (const QString &text : texts) {
            const std::optional<QDate> date = parseDate(text);
            const std::optional<QDate> fullDate = detail::parseDateFull(text);
            // Both date readers must agree on success before the dates are compared, so a text one
            // accepts and the other refuses fails here.
            ASSERT_EQ(date.has_value(), fullDate.has_value()) << text.toStdString();
            if (date) {
                ASSERT_EQ(*date, *fullDate) << text.toStdString();
            }
            ASSERT_EQ(show(parseNumber(text)), show(detail::parseNumberFull(text))) << text.toStdString();
        }

        // Edge values sit around the switches to E notation at 1E-05 and 1E+15. Others have a
        // 15-digit form that hides binary noise, and the list adds the smallest and largest
        // doubles, infinity, NaN and both zeros.
        std::vector<double> values = {1e-5, 9.99999e-6, 1e-6, 0.00001234, 999999999999999.0, 999999999999999.4,
                                      999999999999999.9, 1e15, 123456789012.34, 0.1 + 0.2, 1.0 / 3, 2.0 / 3,
                                      std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::infinity(), std::nan(""), 0.0, -0.0};
        quint64 state = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < 20000; ++i) {
            state ^= state << 13, state ^= state >> 7, state ^= state << 17;
            // The state modulo 2000000000001 minus 1e12 spans -1e12 to 1e12 hundredths, so amounts
            // run from -1e10 to 1e10 with two decimals.
            values.push_back(double(qint64(state % 2000000000001ull) - 1000000000000ll) / 100);
            // The top 53 bits times 2^-53 give a fraction in [0, 1), scaled by a power of ten from
            // -8 to 16, so values cross both E-notation bounds.
            values.push_back(double(state >> 11) * 0x1p-53 * std::pow(10.0, int(state % 25) - 8));
        }
        for (const double value : values) {
            for (const double signedValue : {value, -value}) {
                // Each value is tried with both signs: the quick writer must give numberTextFull's
                // text, and that text must then parse alike in both readers.
                ASSERT_EQ(numberText(signedValue), detail::numberTextFull(signedValue)) << show(signedValue);
                const QString text = numberText(signedValue);
                ASSERT_EQ(show(parseNumber(text)), show(detail::parseNumberFull(text))) << text.toStdString();
            }
        }
    }
}
