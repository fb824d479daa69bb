#include "RegionalText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace velmora {

namespace {

constexpr int SignificantDigits = 15;
constexpr int ExponentFormFrom = 15;  // 1E+15 and beyond
constexpr int ExponentFormBelow = -5; // 0,00001 is still written in full, 0,000001 is 1E-06

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The locale's long time layout without its time-zone field ('t') and the blanks it leaves.
QString timeFormatWithoutZone(const QString &format)
{
    QString out;
    bool skipBlanks = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            const qsizetype close = format.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? format.size() : close + 1;
            out += QStringView(format).mid(i, end - i);
            i = end - 1;
            skipBlanks = false;
            continue;
        }
        if (c == u't') {
            while (i + 1 < format.size() && format.at(i + 1) == u't')
                ++i;
            if (out.endsWith(u'(') && i + 1 < format.size() && format.at(i + 1) == u')') {
                out.chop(1); // "(t)" goes as a whole
                ++i;
            }
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            skipBlanks = out.isEmpty();
            continue;
        }
        if (skipBlanks && c.isSpace())
            continue;
        skipBlanks = false;
        out += c;
    }
    return out.trimmed();
}

struct FieldOrder
{
    // Positions 0, 1, 2 in the text hold these fields.
    std::array<char, 3> fields{'d', 'M', 'y'};
};

FieldOrder shortDateFieldOrder(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    FieldOrder order;
    std::array<char, 3> found{};
    int count = 0;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        const char letter = c == u'd' ? 'd' : c == u'M' ? 'M' : c == u'y' ? 'y' : 0;
        if (!letter)
            continue;
        bool seen = false;
        for (int k = 0; k < count; ++k)
            seen = seen || found[k] == letter;
        if (!seen && count < 3)
            found[count++] = letter;
    }
    if (count == 3)
        order.fields = found;
    return order;
}

// Reads a run of ASCII digits at pos; returns the digits and moves pos past them.
QString takeDigits(const QString &text, qsizetype &pos)
{
    const qsizetype start = pos;
    while (pos < text.size() && isAsciiDigit(text.at(pos)))
        ++pos;
    return text.mid(start, pos - start);
}

bool startsAt(const QString &text, qsizetype pos, const QString &what)
{
    return !what.isEmpty() && QStringView(text).mid(pos).startsWith(what);
}

// A date or time layout of the locale when it holds only numeric fields (d, dd, M, MM, yy, yyyy
// for dates; H, HH, m, mm, s, ss for times, and h, hh, which stand for the 24-hour clock where no
// AM/PM field is) and characters that stand for themselves; empty otherwise (names of days or
// months, AM/PM, quotes, other letters), and the text then goes through the locale's own formatting.
struct DatePart
{
    char16_t field = 0; // 'd', 'M', 'y', 'H', 'm', 's', or 0 for a literal
    int width = 0;      // 1 or 2, or 2 or 4 for years
    char16_t literal = 0;
};

std::vector<DatePart> plainLayout(const QString &format, bool time)
{
    std::vector<DatePart> layout;
    for (qsizetype i = 0; i < format.size();) {
        const char16_t c = format.at(i).unicode();
        const bool field = time ? c == u'H' || c == u'h' || c == u'm' || c == u's' : c == u'd' || c == u'M' || c == u'y';
        if (field) {
            qsizetype run = 1;
            while (i + run < format.size() && format.at(i + run).unicode() == c)
                ++run;
            const bool numeric = c == u'y' ? run == 2 || run == 4 : run <= 2;
            if (!numeric)
                return {};
            layout.push_back({c == u'h' ? u'H' : c, int(run), 0});
            i += run;
            continue;
        }
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\'' || QChar::isSurrogate(c))
            return {};
        layout.push_back({0, 0, c});
        ++i;
    }
    return layout;
}

// What the conversions need from the default locale, taken once per locale rather than at every
// call: a book of 100,000 rows converts 300,000 texts on opening.
struct RegionalRules
{
    QLocale locale;
    FieldOrder dateOrder;
    QString decimalPoint;
    QString groupSeparator;
    QString negativeSign;
    QString positiveSign;
    QString longTimeFormat;                // hours, minutes, seconds in the locale's long layout
    std::vector<DatePart> shortDateLayout; // empty when the locale's own formatting is needed
    std::vector<DatePart> longTimeLayout;  // the same for longTimeFormat
    bool asciiDigits = true;               // the locale writes its digits as ASCII ones
    // The decimal separator when it is one character that cannot be taken for a digit or a sign;
    // 0 otherwise (the plain number form then goes through the full reading).
    char16_t plainDecimalPoint = 0;
};

// The rules a RegionalBatch of this thread holds, when one lives.
thread_local const RegionalRules *batchRules = nullptr;

RegionalRules rulesFor(const QLocale &locale)
{
    RegionalRules fresh;
    fresh.locale = locale;
    fresh.dateOrder = shortDateFieldOrder(locale);
    fresh.decimalPoint = locale.decimalPoint();
    fresh.groupSeparator = locale.groupSeparator();
    fresh.negativeSign = locale.negativeSign();
    fresh.positiveSign = locale.positiveSign();
    fresh.longTimeFormat = timeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat));
    fresh.shortDateLayout = plainLayout(locale.dateFormat(QLocale::ShortFormat), false);
    fresh.longTimeLayout = plainLayout(fresh.longTimeFormat, true);
    fresh.asciiDigits = locale.zeroDigit() == QStringLiteral("0");
    if (fresh.decimalPoint.size() == 1) {
        const QChar c = fresh.decimalPoint.at(0);
        const auto startsWithPointOrDigit = [c](const QString &s) {
            return !s.isEmpty() && (s.at(0) == c || isAsciiDigit(s.at(0)));
        };
        if (!isAsciiDigit(c) && c != u'+' && c != u'-' && c != u'e' && c != u'E' &&
            !startsWithPointOrDigit(fresh.groupSeparator) && !startsWithPointOrDigit(fresh.negativeSign) &&
            !startsWithPointOrDigit(fresh.positiveSign))
            fresh.plainDecimalPoint = c.unicode();
    }
    return fresh;
}

const RegionalRules &currentRules()
{
    if (batchRules)
        return *batchRules;
    thread_local std::optional<RegionalRules> rules;
    const QLocale locale;
    if (!rules || !(rules->locale == locale))
        rules = rulesFor(locale);
    return *rules;
}

} // namespace

RegionalBatch::RegionalBatch() : m_outer(batchRules)
{
    batchRules = nullptr; // the rules of the default locale as it is now, not as an outer batch saw it
    batchRules = &currentRules();
}

RegionalBatch::RegionalBatch(const QLocale &locale) : m_outer(batchRules)
{
    if (locale == QLocale()) {
        batchRules = nullptr;
        batchRules = &currentRules();
        return;
    }
    auto own = std::make_shared<const RegionalRules>(rulesFor(locale));
    batchRules = own.get();
    m_own = std::move(own);
}

RegionalBatch::~RegionalBatch()
{
    batchRules = static_cast<const RegionalRules *>(m_outer);
}

QLocale regionalLocaleFor(const QLocale &systemLocale)
{
    if (systemLocale.language() == QLocale::C)
        return QLocale(QLocale::French, QLocale::France);
    return systemLocale;
}

void applyRegionalDefault()
{
    QLocale::setDefault(regionalLocaleFor(QLocale::system()));
}

// The text of a plain layout, each field's value given by value(field); empty when it would not fit.
template<typename Value>
QString layoutText(const std::vector<DatePart> &layout, Value value)
{
    std::array<char16_t, 64> out;
    std::size_t length = 0;
    const auto put = [&](char16_t c) {
        if (length < out.size())
            out[length++] = c;
    };
    for (const DatePart &part : layout) {
        if (part.field == 0) {
            put(part.literal);
            continue;
        }
        int v = value(part.field);
        if (part.field == u'y' && part.width == 2)
            v %= 100;
        if (part.width == 4) {
            put(char16_t(u'0' + v / 1000));
            put(char16_t(u'0' + v / 100 % 10));
        }
        if (part.width >= 2 || v >= 10)
            put(char16_t(u'0' + v / 10 % 10));
        put(char16_t(u'0' + v % 10));
    }
    if (length >= out.size())
        return {};
    return QString(reinterpret_cast<const QChar *>(out.data()), qsizetype(length));
}

QString shortDateText(const QDate &date)
{
    const RegionalRules &rules = currentRules();
    // Years of four digits written directly, with the locale's ASCII digits; anything else (an
    // invalid date, a locale with other digits) as the locale writes it.
    if (rules.shortDateLayout.empty() || !date.isValid() || date.year() < 1000 || date.year() > 9999 ||
        !rules.asciiDigits)
        return rules.locale.toString(date, QLocale::ShortFormat);
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    QString text = layoutText(rules.shortDateLayout, [&](char16_t field) {
        return field == u'd' ? day : field == u'M' ? month : year;
    });
    return text.isEmpty() ? rules.locale.toString(date, QLocale::ShortFormat) : text;
}

QString longTimeFormat(const QLocale &locale)
{
    return timeFormatWithoutZone(locale.timeFormat(QLocale::LongFormat));
}

QString longTimeText(const QTime &time)
{
    const RegionalRules &rules = currentRules();
    if (rules.longTimeLayout.empty() || !time.isValid() || !rules.asciiDigits)
        return rules.locale.toString(time, rules.longTimeFormat);
    QString text = layoutText(rules.longTimeLayout, [&](char16_t field) {
        return field == u'H' ? time.hour() : field == u'm' ? time.minute() : time.second();
    });
    return text.isEmpty() ? rules.locale.toString(time, rules.longTimeFormat) : text;
}

QString dateTimeText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    return dateTimeText(dateTime.date(), dateTime.time());
}

QString dateTimeText(QDate date, QTime time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return shortDateText(date);
    return shortDateText(date) + u' ' + longTimeText(time);
}

namespace detail {

QString numberTextFull(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    if (value == 0)
        return QStringLiteral("0");

    // d.dddddddddddddde±x: the value rounded to 15 significant digits, exponent decided after
    // rounding (999999999999999,9 becomes 1E+15).
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific, SignificantDigits - 1);
    const std::string scientific(buffer.data(), result.ptr);
    const auto ePos = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, ePos - 2);
    int exponent = 0;
    std::from_chars(scientific.data() + ePos + 1 + (scientific[ePos + 1] == '+' ? 1 : 0),
                    scientific.data() + scientific.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    const QString &separator = currentRules().decimalPoint;
    QString text = value < 0 ? QStringLiteral("-") : QString();
    const auto latin = [](const std::string &s) {
        return QString::fromLatin1(s.data(), qsizetype(s.size()));
    };

    if (exponent >= ExponentFormFrom || exponent < ExponentFormBelow) {
        text += QChar::fromLatin1(digits[0]);
        if (digits.size() > 1)
            text += separator + latin(digits.substr(1));
        const int magnitude = std::abs(exponent);
        text += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        if (magnitude < 10)
            text += u'0';
        text += QString::number(magnitude);
        return text;
    }
    if (exponent < 0) {
        text += u'0' + separator + QString(-exponent - 1, u'0') + latin(digits);
        return text;
    }
    const auto integerDigits = std::size_t(exponent) + 1;
    if (digits.size() <= integerDigits) {
        text += latin(digits) + QString(qsizetype(integerDigits - digits.size()), u'0');
        return text;
    }
    text += latin(digits.substr(0, integerDigits)) + separator + latin(digits.substr(integerDigits));
    return text;
}

} // namespace detail

double roundHalfEven2(double value)
{
    const double scaled = value * 100;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 0x1p52)
        return value; // already a whole number of hundredths, or nothing to round
    const double rounded = std::nearbyint(scaled) / 100;
    return rounded == 0 ? 0.0 : rounded; // no "-0" balance
}

namespace detail {

std::optional<QDate> parseDateFull(const QString &rawText)
{
    const QString text = rawText.trimmed();
    std::array<QString, 3> parts;
    qsizetype pos = 0;
    QChar separator;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (pos >= text.size())
                return std::nullopt;
            const QChar c = text.at(pos);
            if (k == 1 && c != u'/' && c != u'-' && c != u'.')
                return std::nullopt;
            if (k == 2 && c != separator)
                return std::nullopt;
            separator = c;
            ++pos;
        }
        parts[k] = takeDigits(text, pos);
        if (parts[k].isEmpty())
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;

    int day = 0, month = 0, year = 0;
    const FieldOrder &order = currentRules().dateOrder;
    for (int k = 0; k < 3; ++k) {
        const QString &part = parts[k];
        const int number = part.toInt();
        switch (order.fields[k]) {
        case 'd':
            if (part.size() > 2)
                return std::nullopt;
            day = number;
            break;
        case 'M':
            if (part.size() > 2)
                return std::nullopt;
            month = number;
            break;
        default:
            if (part.size() == 2)
                year = number < 30 ? 2000 + number : 1900 + number;
            else if (part.size() == 4)
                year = number;
            else
                return std::nullopt;
            break;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<double> parseNumberFull(const QString &rawText)
{
    const QString text = rawText.trimmed();
    const RegionalRules &rules = currentRules();
    const QString &decimalPoint = rules.decimalPoint;
    const QString &localeGroup = rules.groupSeparator;
    const auto isGroupSeparator = [&](qsizetype at) {
        const QChar c = text.at(at);
        if (c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F))
            return 1;
        if (localeGroup != decimalPoint && startsAt(text, at, localeGroup))
            return int(localeGroup.size());
        return 0;
    };

    std::string ascii;
    qsizetype pos = 0;
    if (startsAt(text, pos, QStringLiteral("-")) || startsAt(text, pos, rules.negativeSign)) {
        ascii += '-';
        pos += startsAt(text, pos, QStringLiteral("-")) ? 1 : rules.negativeSign.size();
    } else if (startsAt(text, pos, QStringLiteral("+")) || startsAt(text, pos, rules.positiveSign)) {
        pos += startsAt(text, pos, QStringLiteral("+")) ? 1 : rules.positiveSign.size();
    }

    QString integerPart = takeDigits(text, pos);
    if (!integerPart.isEmpty() && integerPart.size() <= 3) {
        // Grouped by threes: every further group after a separator has exactly three digits.
        while (pos < text.size()) {
            const int separatorLength = isGroupSeparator(pos);
            if (!separatorLength)
                break;
            qsizetype groupPos = pos + separatorLength;
            const QString group = takeDigits(text, groupPos);
            if (group.size() != 3)
                return std::nullopt;
            integerPart += group;
            pos = groupPos;
        }
    }
    QString fractionPart;
    if (startsAt(text, pos, decimalPoint)) {
        pos += decimalPoint.size();
        fractionPart = takeDigits(text, pos);
    }
    if (integerPart.isEmpty() && fractionPart.isEmpty())
        return std::nullopt;
    ascii += integerPart.isEmpty() ? std::string("0") : integerPart.toStdString();
    if (!fractionPart.isEmpty())
        ascii += '.' + fractionPart.toStdString();

    if (pos < text.size() && (text.at(pos) == u'E' || text.at(pos) == u'e')) {
        ++pos;
        std::string exponent = "e";
        if (pos < text.size() && (text.at(pos) == u'+' || text.at(pos) == u'-'))
            exponent += char(text.at(pos++).unicode());
        const QString exponentDigits = takeDigits(text, pos);
        if (exponentDigits.isEmpty() || exponentDigits.size() > 3)
            return std::nullopt;
        ascii += exponent + exponentDigits.toStdString();
    }
    if (pos != text.size())
        return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace detail

namespace {

// The plain spellings that nearly every text of a book holds, read without the full reading's
// copies: an outer nullopt means "not a plain spelling", and the full reading decides.

// Only ASCII digits and the separators "/", "-", ".": no blank to trim, no other character. The
// result is the full reading's for every such text (fields of more than four digits fit no field).
std::optional<std::optional<QDate>> plainDate(QStringView text, const FieldOrder &order)
{
    if (text.isEmpty())
        return std::nullopt;
    std::array<int, 3> values{};
    std::array<int, 3> lengths{};
    int part = 0;
    char16_t separator = 0;
    bool refused = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= u'0' && c <= u'9') {
            if (refused)
                continue;
            if (lengths[part] == 4) {
                refused = true;
                continue;
            }
            values[part] = values[part] * 10 + int(c - u'0');
            ++lengths[part];
        } else if (c == u'/' || c == u'-' || c == u'.') {
            if (refused)
                continue;
            if (lengths[part] == 0 || part == 2 || (part == 1 && c != separator)) {
                refused = true;
                continue;
            }
            separator = c;
            ++part;
        } else {
            return std::nullopt;
        }
    }
    if (refused || part != 2 || lengths[2] == 0)
        return std::optional<QDate>();
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        switch (order.fields[std::size_t(k)]) {
        case 'd':
            if (lengths[std::size_t(k)] > 2)
                return std::optional<QDate>();
            day = values[std::size_t(k)];
            break;
        case 'M':
            if (lengths[std::size_t(k)] > 2)
                return std::optional<QDate>();
            month = values[std::size_t(k)];
            break;
        default:
            if (lengths[std::size_t(k)] == 2)
                year = values[std::size_t(k)] < 30 ? 2000 + values[std::size_t(k)]
                                                   : 1900 + values[std::size_t(k)];
            else if (lengths[std::size_t(k)] == 4)
                year = values[std::size_t(k)];
            else
                return std::optional<QDate>();
            break;
        }
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::optional<QDate>();
    return std::optional<QDate>(date);
}

// An optional "-" or "+", ASCII digits, the regional decimal separator when it is one plain
// character, ASCII digits; nothing else (no blank, group or exponent).
std::optional<std::optional<double>> plainNumber(QStringView text, char16_t decimalPoint)
{
    constexpr qsizetype Longest = 40;
    if (!decimalPoint || text.isEmpty() || text.size() > Longest)
        return std::nullopt;
    std::array<char, Longest + 4> ascii{};
    std::size_t length = 0;
    qsizetype pos = 0;
    if (text[0] == u'-') {
        ascii[length++] = '-';
        pos = 1;
    } else if (text[0] == u'+') {
        pos = 1;
    }
    const auto isDigit = [&](qsizetype at) { return text[at] >= u'0' && text[at] <= u'9'; };
    const qsizetype integerStart = pos;
    while (pos < text.size() && isDigit(pos))
        ++pos;
    const qsizetype integerEnd = pos;
    qsizetype fractionStart = pos, fractionEnd = pos;
    if (pos < text.size() && text[pos] == decimalPoint) {
        fractionStart = ++pos;
        while (pos < text.size() && isDigit(pos))
            ++pos;
        fractionEnd = pos;
    }
    if (pos != text.size())
        return std::nullopt;
    if (integerStart == integerEnd && fractionStart == fractionEnd)
        return std::optional<double>();
    // Up to 15 digits in all: the digits make an integer below 2^53 and the power of ten below
    // 10^16, both exact in a double, and their quotient, rounded once by the division, is the
    // double nearest to the number written, the one the full reading gives.
    constexpr qsizetype ExactDigits = 15;
    if ((integerEnd - integerStart) + (fractionEnd - fractionStart) <= ExactDigits) {
        std::uint64_t digits = 0;
        for (qsizetype i = integerStart; i < integerEnd; ++i)
            digits = digits * 10 + (text[i].unicode() - u'0');
        double scale = 1;
        for (qsizetype i = fractionStart; i < fractionEnd; ++i) {
            digits = digits * 10 + (text[i].unicode() - u'0');
            scale *= 10;
        }
        const double value = double(digits) / scale;
        return std::optional<double>(ascii[0] == '-' ? -value : value);
    }
    if (integerStart == integerEnd)
        ascii[length++] = '0';
    for (qsizetype i = integerStart; i < integerEnd; ++i)
        ascii[length++] = char(text[i].unicode());
    if (fractionStart != fractionEnd) {
        ascii[length++] = '.';
        for (qsizetype i = fractionStart; i < fractionEnd; ++i)
            ascii[length++] = char(text[i].unicode());
    }
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + length, value);
    if (error != std::errc() || end != ascii.data() + length || !std::isfinite(value))
        return std::optional<double>();
    return std::optional<double>(value);
}

} // namespace

void appendNumberText(QString &text, double value)
{
    if (!std::isfinite(value) || value == 0) {
        text += detail::numberTextFull(value);
        return;
    }
    const QString &separator = currentRules().decimalPoint;
    std::array<char16_t, 64> out;
    std::size_t length = 0;
    const auto put = [&](char16_t c) {
        if (length < out.size())
            out[length++] = c;
    };
    const auto putSeparator = [&] {
        for (const QChar c : separator)
            put(c.unicode());
    };

    // A whole number of hundredths below 1E+13 (every amount and balance): the double nearest to
    // k / 100 has k / 100 itself as its 15 significant digits, since k has at most 15 digits and
    // the double lies far closer to it than half a unit of the 15th digit.
    if (std::fabs(value) < 1e13) {
        const long long hundredths = std::llround(value * 100);
        if (double(hundredths) / 100 == value) {
            unsigned long long magnitude =
                hundredths < 0 ? 0ull - (unsigned long long)hundredths : (unsigned long long)hundredths;
            std::array<char16_t, 24> digits;
            std::size_t count = 0;
            do {
                digits[count++] = char16_t(u'0' + magnitude % 10);
                magnitude /= 10;
            } while (magnitude);
            while (count < 3) // at least "0" and two decimals
                digits[count++] = u'0';
            // digits holds the hundredths from the last digit up: [0] hundredths, [1] tenths.
            std::size_t firstDecimal = 0;
            while (firstDecimal < 2 && digits[firstDecimal] == u'0')
                ++firstDecimal;
            if (value < 0)
                put(u'-');
            for (std::size_t k = count; k > 2; --k)
                put(digits[k - 1]);
            if (firstDecimal < 2) {
                putSeparator();
                for (std::size_t k = 2; k > firstDecimal; --k)
                    put(digits[k - 1]);
            }
            if (length < out.size()) {
                text.append(reinterpret_cast<const QChar *>(out.data()), qsizetype(length));
                return;
            }
            length = 0;
        }
    }

    // The positional form built in place from the 15 significant digits; the exponent form goes
    // the full way.
    std::array<char, 64> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific, SignificantDigits - 1);
    const char *const end = result.ptr;
    const char *ePos = buffer.data();
    while (ePos < end && *ePos != 'e')
        ++ePos;
    if (result.ec != std::errc() || ePos == end || ePos < buffer.data() + 2) {
        text += detail::numberTextFull(value);
        return;
    }
    int exponent = 0;
    const char *exponentStart = ePos + 1 + (ePos[1] == '+' ? 1 : 0);
    if (std::from_chars(exponentStart, end, exponent).ec != std::errc()) {
        text += detail::numberTextFull(value);
        return;
    }
    if (exponent >= ExponentFormFrom || exponent < ExponentFormBelow) {
        text += detail::numberTextFull(value);
        return;
    }
    std::array<char, SignificantDigits + 1> digits{};
    std::size_t count = 0;
    digits[count++] = buffer[0];
    for (const char *p = buffer.data() + 2; p < ePos && count < digits.size(); ++p)
        digits[count++] = *p;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    if (value < 0)
        put(u'-');
    if (exponent < 0) {
        put(u'0');
        putSeparator();
        for (int k = 0; k < -exponent - 1; ++k)
            put(u'0');
        for (std::size_t k = 0; k < count; ++k)
            put(char16_t(digits[k]));
    } else {
        const auto integerDigits = std::size_t(exponent) + 1;
        for (std::size_t k = 0; k < integerDigits; ++k)
            put(k < count ? char16_t(digits[k]) : u'0');
        if (count > integerDigits) {
            putSeparator();
            for (std::size_t k = integerDigits; k < count; ++k)
                put(char16_t(digits[k]));
        }
    }
    if (length == out.size()) {
        text += detail::numberTextFull(value);
        return;
    }
    text.append(reinterpret_cast<const QChar *>(out.data()), qsizetype(length));
}

QString numberText(double value)
{
    QString text;
    appendNumberText(text, value);
    return text;
}

std::optional<QDate> parseDate(const QString &text)
{
    if (const auto plain = plainDate(text, currentRules().dateOrder))
        return *plain;
    return detail::parseDateFull(text);
}

std::optional<double> parseNumber(const QString &text)
{
    if (const auto plain = plainNumber(text, currentRules().plainDecimalPoint))
        return *plain;
    return detail::parseNumberFull(text);
}

} // namespace velmora
