#pragma once

// Regional text: the one place where dates, times and numbers meet the user's regional settings.
//
// "The user's regional settings" are Qt's default locale, QLocale(). Every program calls
// applyRegionalDefault() once at start, which makes the default follow the system locale, or
// French (France) when the system runs under the bare C/POSIX locale.
//
// Everything that shows, checks, sorts or computes with a date or an amount goes through these
// functions, so that a text the program wrote always reads back to the same value and the account
// book's checks, sort and balance computation agree with each other.
//
// Number text form: up to 15 significant digits, the regional decimal separator, no digit
// grouping, no trailing zeros, "0" before a leading decimal separator, a leading "-" for negative
// values; magnitudes of 1E+15 and more, and below 1E-05, in exponent form ("1E+15", "1,5E+20",
// "-2,5E-07", the exponent with its sign and at least two digits).

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

#include <memory>
#include <optional>

namespace velmora {

// The locale a program should use when the system reports systemLocale.
[[nodiscard]] QLocale regionalLocaleFor(const QLocale &systemLocale);
void applyRegionalDefault();

// "25/03/2005" under French settings.
[[nodiscard]] QString shortDateText(const QDate &date);
// Hours, minutes and seconds in the locale's long time layout, without its time-zone field
// ("14:07:52" under French settings).
[[nodiscard]] QString longTimeText(const QTime &time);
// The layout longTimeText() applies, for callers that format many times in a row.
[[nodiscard]] QString longTimeFormat(const QLocale &locale = QLocale());
// Short date, a blank, long time; the date alone when the time is 00:00:00 (to the second).
[[nodiscard]] QString dateTimeText(const QDateTime &dateTime);
// The same from a date and a time of day already in local time.
[[nodiscard]] QString dateTimeText(QDate date, QTime time);

[[nodiscard]] QString numberText(double value);
// numberText(value) added at the end of text, in place (a text kept in a row reuses its storage).
void appendNumberText(QString &text, double value);
// Two decimals, halves to the even neighbour, decided on value * 100 as computed in double:
// 0.125 → 0.12, 0.375 → 0.38, 12.345 → 12.34, 2.675 → 2.68.
[[nodiscard]] double roundHalfEven2(double value);

// The regional short date in the locale's field order, day and month of one or two digits, a year
// of four digits or of two (00–29 → 2000–2029, 30–99 → 1930–1999), "/", "-" or "." between the
// fields (the same one twice), blanks around the whole. Anything else, or a date that does not
// exist, gives nullopt.
[[nodiscard]] std::optional<QDate> parseDate(const QString &text);

// The regional number: an optional sign ("+", "-" or the locale's own signs) directly before the
// digits; the integer part plain or grouped by threes with a blank, U+00A0, U+202F or the locale's
// group separator; the regional decimal separator with digits on at least one side; an optional
// exponent "E" or "e", optional sign, one to three digits; blanks around the whole. A value beyond
// the double range, "inf", "nan" and anything else give nullopt.
[[nodiscard]] std::optional<double> parseNumber(const QString &text);

// While one lives, this thread's conversions take the default locale's rules as they were when it
// was made instead of looking the default locale up at each call: for the loops that convert every
// row of a book. The default locale must not change while it lives.
class RegionalBatch
{
public:
    RegionalBatch();
    // The same with the rules of the given locale, whatever the default is now.
    explicit RegionalBatch(const QLocale &locale);
    ~RegionalBatch();
    RegionalBatch(const RegionalBatch &) = delete;
    RegionalBatch &operator=(const RegionalBatch &) = delete;

private:
    const void *m_outer;              // the batch this one is nested in, restored at its end
    std::shared_ptr<const void> m_own; // the rules of a locale other than the default
};

namespace detail {
// The complete readings and writing under the rules above. parseDate, parseNumber and numberText
// take a short way for the plain spellings (digits and separators only; the positional number
// form) and give exactly these functions' results; they are here for the checks that say so.
[[nodiscard]] std::optional<QDate> parseDateFull(const QString &text);
[[nodiscard]] std::optional<double> parseNumberFull(const QString &text);
[[nodiscard]] QString numberTextFull(double value);
} // namespace detail

} // namespace velmora
