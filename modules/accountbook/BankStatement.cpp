/*
 * Turns a bank statement file into dated, signed operations. readStatementFile first checks the
 * file: it must exist, be a file, stay within the size limit, be readable, non-empty and not
 * binary. It then picks the format from the leading bytes or the suffix. OFX goes to readOfxFile
 * once checkOfxBytes passes, QIF to readQif, and CSV to readCsv and then csvOperations with the
 * guessed columns; needsMapping is set when those columns are incomplete. The readers share the
 * date, amount and text helpers. Failures come back as a French message naming the statement line.
 */
#include "BankStatement.h"

#include "BankStatementOfx.h"
#include "WindowsText.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace velmora::accountbook {

namespace {

// dateOf refuses years outside FirstYear..LastYear, and badDate quotes the same range to the user.
constexpr int FirstYear = 1900;
constexpr int LastYear = 2099;
// The integer part of an accepted amount stays below 10^13, well inside the range where a double
// holds whole numbers exactly.
constexpr int MostIntegerDigits = 13;
// Lines among which a CSV file's header is looked for (banks put account lines before it).
constexpr int HeaderSearch = 20;

bool isBlank(QChar c)
{
    // Besides space and tab, the two no-break spaces (U+00A0 and U+202F) count as blanks, so they
    // can group thousands in amounts and be skipped in dates.
    return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F);
}

QStringView trimmedView(QStringView text)
{
    // QChar::isSpace adds line breaks and the other Unicode spaces to the blanks that are trimmed.
    while (!text.isEmpty() && (isBlank(text.front()) || text.front().isSpace()))
        text = text.mid(1);
    while (!text.isEmpty() && (isBlank(text.back()) || text.back().isSpace()))
        text.chop(1);
    return text;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString quoted(QStringView text)
{
    // Texts longer than 60 characters are cut and end with an ellipsis, so a message about a wild
    // cell stays short.
    constexpr qsizetype Shown = 60;
    const QString shown = text.size() > Shown ? text.left(Shown).toString() + QStringLiteral("…") : text.toString();
    return QStringLiteral("« ") + shown + QStringLiteral(" »");
}

// The three numbers of a date and whether the first one has four digits (year first); the third
// field's digit count tells a two-digit year; apostropheYear for QIF's "1/ 3'05".
struct DateFields
{
    int a = 0, b = 0, c = 0;
    int cDigits = 0;
    bool yearFirst = false;
    bool apostropheYear = false;
};

// Splits a date into three digit runs separated by '/', '-', '.' or an apostrophe, ignoring
// blanks. For example "1/ 3'05" gives 1, 3 and 5, with cDigits 2 and apostropheYear set.
// "2005-03-01" gives yearFirst. Calendar validity is left to dateOf.
std::optional<DateFields> dateFields(QStringView raw)
{
    std::array<int, 3> numbers{};
    std::array<int, 3> digits{};
    std::array<QChar, 2> separators{};
    int field = 0;
    int length = 0;
    for (QChar ch : raw) {
        if (isBlank(ch) || ch.isSpace())
            continue;
        // At most ten non-blank characters: "31/12/2005" is exactly ten.
        if (++length > 10)
            return std::nullopt;
        if (isDigit(ch)) {
            if (digits[std::size_t(field)] == 4)
                return std::nullopt;
            numbers[std::size_t(field)] = numbers[std::size_t(field)] * 10 + (ch.unicode() - u'0');
            ++digits[std::size_t(field)];
        } else if (ch == u'/' || ch == u'-' || ch == u'.' || ch == u'\'') {
            // A fourth run, or a separator with no digits before it ("/1/2", "1//2"), is refused.
            if (field == 2 || digits[std::size_t(field)] == 0)
                return std::nullopt;
            separators[std::size_t(field)] = ch;
            ++field;
        } else {
            return std::nullopt;
        }
    }
    // A date needs exactly three runs, the last of them non-empty.
    if (field != 2 || digits[2] == 0)
        return std::nullopt;
    DateFields f;
    f.a = numbers[0];
    f.b = numbers[1];
    f.c = numbers[2];
    f.cDigits = digits[2];
    f.yearFirst = digits[0] == 4;
    // The apostrophe is allowed only as the second separator. Otherwise both separators must
    // match, so "01/02-2005" is refused.
    f.apostropheYear = separators[1] == u'\'' && separators[0] != u'\'';
    if (separators[0] == u'\'')
        return std::nullopt;
    if (!f.apostropheYear && separators[0] != separators[1])
        return std::nullopt;
    // Year-first dates take at most two digits for month and day, and never the apostrophe form.
    if (f.yearFirst && (digits[1] > 2 || digits[2] > 2 || f.apostropheYear))
        return std::nullopt;
    // Other dates take at most two digits for each of the first two runs, and a year of two or
    // four digits; "1/2/205" is refused.
    if (!f.yearFirst && (digits[0] > 2 || digits[1] > 2 || (digits[2] != 2 && digits[2] != 4)))
        return std::nullopt;
    if (f.apostropheYear && digits[2] != 2)
        return std::nullopt;
    return f;
}

std::optional<QDate> dateOf(const DateFields &f, bool dayFirst)
{
    int year = 0, month = 0, day = 0;
    if (f.yearFirst) {
        year = f.a;
        month = f.b;
        day = f.c;
    } else {
        // dayFirst only decides the order of the first two runs; year-first dates are always year,
        // month, day.
        day = dayFirst ? f.a : f.b;
        month = dayFirst ? f.b : f.a;
        year = f.c;
        if (f.cDigits == 2)
            year += f.apostropheYear || year < 30 ? 2000 : 1900;
    }
    if (year < FirstYear || year > LastYear)
        return std::nullopt;
    const QDate date(year, month, day);
    // QDate rejects impossible days such as 31/02 or 29/02/2005.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Compares header names loosely: decomposes the text, drops the non-spacing marks, folds the case
// and collapses whitespace. For example "Date de l'Opération" becomes "date de l'operation".
QString withoutAccents(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (QChar ch : decomposed)
        if (ch.category() != QChar::Mark_NonSpacing)
            plain.append(ch);
    return plain.toCaseFolded().simplified();
}

} // namespace

// Reads an amount written with a trailing euro sign or "EUR", a sign in front (plus, hyphen or the
// Unicode minus) or a trailing hyphen. Only digits, blanks, '.', ',' and apostrophes may remain.
// The result is built as plain ASCII and converted with std::from_chars, so the locale plays no
// part.
std::optional<double> parseStatementAmount(QStringView raw)
{
    QStringView text = trimmedView(raw);
    if (text.endsWith(QChar(0x20AC)))
        text.chop(1);
    else if (text.endsWith(u"EUR", Qt::CaseInsensitive))
        text.chop(3);
    text = trimmedView(text);
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+' || text.front() == QChar(0x2212))) {
        negative = text.front() != u'+';
        text = trimmedView(text.mid(1));
    } else if (!text.isEmpty() && text.back() == u'-') {
        negative = true;
        text = trimmedView(text.chopped(1));
    }
    if (text.isEmpty() || text.size() > 40)
        return std::nullopt;
    for (QChar ch : text)
        if (!isDigit(ch) && !isBlank(ch) && ch != u'.' && ch != u',' && ch != u'\'')
            return std::nullopt;

    // The decimal mark: the last "," or "." when one or two digits end the text after it.
    qsizetype mark = -1;
    // Only the last '.' or ',' is examined: "1.234" has three digits after it, so it has no
    // decimal mark and reads as 1234, while "1 234,5" reads as 1234.5 and "12,345.67" as 12345.67.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] == u',' || text[i] == u'.') {
            const qsizetype after = text.size() - 1 - i;
            bool digitsOnly = true;
            for (qsizetype k = i + 1; k < text.size(); ++k)
                digitsOnly = digitsOnly && isDigit(text[k]);
            if (digitsOnly && (after == 1 || after == 2))
                mark = i;
            break;
        }
    }
    const QStringView integer = mark < 0 ? text : text.left(mark);
    const QStringView fraction = mark < 0 ? QStringView() : text.mid(mark + 1);

    // The integer part: digits, or groups of three after a first group of one to three.
    std::string number;
    number.reserve(std::size_t(text.size()) + 2);
    int group = 0;
    bool grouped = false;
    for (QChar ch : integer) {
        if (isDigit(ch)) {
            number.push_back(char(ch.unicode()));
            ++group;
        } else {
            // Group separators may be blanks, apostrophes, commas or dots. The first group takes
            // one to three digits and every later group exactly three, so "1 234 567" passes and
            // "12 34" fails.
            if (group == 0 || (grouped && group != 3) || (!grouped && group > 3))
                return std::nullopt;
            grouped = true;
            group = 0;
        }
    }
    if (grouped && group != 3)
        return std::nullopt;
    // An amount such as ",50" has no integer digits and becomes "0.50".
    if (number.empty())
        number.push_back('0');
    if (number.size() > std::size_t(MostIntegerDigits) || (integer.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    if (!fraction.isEmpty()) {
        number.push_back('.');
        for (QChar ch : fraction)
            number.push_back(char(ch.unicode()));
    }
    double value = 0;
    // The whole string must convert; an overflowing or non-finite result is refused.
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<QDate> parseStatementDate(QStringView text, bool dayFirst)
{
    const std::optional<DateFields> fields = dateFields(text);
    if (!fields)
        return std::nullopt;
    return dateOf(*fields, dayFirst);
}

// Bytes that are not valid UTF-8 are taken as Windows-1252. Plain ASCII is valid UTF-8 and reads
// the same either way. A leading UTF-8 mark is dropped.
QString decodeStatementText(const QByteArray &bytes)
{
    if (!bytes.isValidUtf8())
        return fromWindows1252(bytes);
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    return QString::fromUtf8(mark ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes));
}

// Replaces each control or separator character with one space and trims the ends; inner runs of
// spaces are kept. For example "Carte\nCB" becomes "Carte CB".
QString cleanStatementText(const QString &text)
{
    // Control characters (C0, DEL, C1) and the Unicode line and paragraph separators become blanks.
    // Below U+00A0 the controls are known without the character tables.
    const auto isBreak = [](QChar ch) {
        const char16_t c = ch.unicode();
        if (c < 0xA0)
            return c < 0x20 || c >= 0x7F;
        return ch.category() == QChar::Other_Control || c == 0x2028 || c == 0x2029;
    };
    // A first pass finds whether anything needs replacing, so the usual plain text is only trimmed
    // and not copied character by character.
    bool plain = true;
    for (QChar ch : text)
        plain = plain && !isBreak(ch);
    if (plain)
        return text.trimmed();
    QString clean = text;
    for (QChar &ch : clean)
        if (isBreak(ch))
            ch = u' ';
    return clean.trimmed();
}

// Splits CSV text into records of fields. A quote opens a quoted part only at the start of a
// field, after blanks, and only once per field; inside it a doubled quote gives one quote, and
// separators and line breaks are kept. Text after the closing quote joins the same field. Each
// record's starting physical line goes to lines, breaks inside quotes included, so messages point
// at the real line. Records wider than MaxCsvFields and an unclosed quote are refused.
std::optional<QList<QStringList>> splitCsv(const QString &text, QChar separator, QString *error, QList<int> *lines)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    int line = 1;
    int recordLine = 1;
    bool quoted = false;
    bool wasQuoted = false;
    const qsizetype n = text.size();
    const auto endField = [&]() -> bool {
        record.append(field);
        field.clear();
        wasQuoted = false;
        if (record.size() > MaxCsvFields) {
            if (error)
                *error = QStringLiteral("La ligne %1 du relevé a plus de %2 colonnes.").arg(recordLine).arg(MaxCsvFields);
            return false;
        }
        return true;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // A CR followed by LF is counted once, at the LF.
                if (ch == u'\n' || (ch == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
                    ++line;
                field.append(ch);
            }
            continue;
        }
        // Blanks before the opening quote are dropped; a later quote in a field already quoted is
        // kept as a plain character.
        if (ch == u'"' && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else if (ch == separator) {
            if (!endField())
                return std::nullopt;
        } else if (ch == u'\r' || ch == u'\n') {
            // CR LF ends one record, not two; a lone CR or LF also ends one.
            if (ch == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            if (!endField())
                return std::nullopt;
            records.append(record);
            if (lines)
                lines->append(recordLine);
            record.clear();
            ++line;
            recordLine = line;
        } else {
            // A run of plain characters at once.
            qsizetype end = i + 1;
            while (end < n && text[end] != separator && text[end] != u'"' && text[end] != u'\r' && text[end] != u'\n')
                ++end;
            if (field.isEmpty())
                field = QString(text.constData() + i, end - i); // the usual field: one run, one allocation
            else
                field.append(QStringView(text).mid(i, end - i));
            i = end - 1;
        }
    }
    if (quoted) {
        if (error)
            *error = QStringLiteral("Un guillemet ouvert à la ligne %1 du relevé n'est jamais fermé : le fichier "
                                    "semble tronqué.")
                         .arg(recordLine);
        return std::nullopt;
    }
    // A last record without a final line break is still kept. wasQuoted keeps a lone "" as a
    // one-field record, while a trailing line break adds no empty record.
    if (!field.isEmpty() || !record.isEmpty() || wasQuoted) {
        if (!endField())
            return std::nullopt;
        records.append(record);
        if (lines)
            lines->append(recordLine);
    }
    return records;
}

namespace {

QString noOperations()
{
    return QStringLiteral("Le relevé ne contient aucune opération.");
}

QString badAmount(QStringView text, int line)
{
    return QStringLiteral("Le montant %1 de la ligne %2 n'est pas un nombre.").arg(quoted(text)).arg(line);
}

QString badDate(QStringView text, int line)
{
    if (trimmedView(text).isEmpty())
        return QStringLiteral("La ligne %1 du relevé n'a pas de date.").arg(line);
    return QStringLiteral("La date %1 de la ligne %2 n'est pas une date valide (jour/mois/année, des années "
                          "%3 à %4).")
        .arg(quoted(text))
        .arg(line)
        .arg(FirstYear)
        .arg(LastYear);
}

// CR, LF and CR LF each end a line. A final break adds no empty line after it.
QStringList splitLinesOf(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.append(text.mid(start, i - start));
            if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

} // namespace

// Reads a QIF statement in two passes. The first collects the operations between '^' lines in the
// readable sections. The second converts them once the order of day and month is known. Bank,
// cash, card and other-asset or other-liability sections are read, investment sections are
// refused, and other types and unknown headers are skipped. An !Account block is skipped up to its
// '^'.
StatementResult readQif(const QByteArray &bytes)
{
    StatementResult result;
    const QStringList lines = splitLinesOf(decodeStatementText(bytes));

    struct Record
    {
        QString date, amount, payee, memo;
        int line = 0;
        bool hasDate = false, hasAmount = false, hasT = false;
    };
    std::vector<Record> records;
    enum class Section { Operations, Skipped, Account };
    Section section = Section::Operations;
    Record current;
    bool open = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const int number = i + 1;
        if (line.isEmpty())
            continue;
        // A header line inside an operation not yet ended by '^' is an error.
        if (line.startsWith(u'!')) {
            if (open) {
                result.error = QStringLiteral("L'opération commencée à la ligne %1 du relevé n'est pas terminée par "
                                              "« ^ ».")
                                   .arg(current.line);
                return result;
            }
            const QString head = withoutAccents(line);
            // The header is compared lowercased and without accents, so "!Type:Bank" and "!TYPE:
            // Oth A" both match.
            if (head.startsWith(QStringLiteral("!type:"))) {
                const QString type = head.mid(6).trimmed();
                if (type == QStringLiteral("bank") || type == QStringLiteral("cash") ||
                    type == QStringLiteral("ccard") || type == QStringLiteral("oth a") ||
                    type == QStringLiteral("oth l")) {
                    section = Section::Operations;
                } else if (type.startsWith(QStringLiteral("invst"))) {
                    result.error = QStringLiteral("Les relevés de placements (!Type:Invst) ne sont pas pris en charge : "
                                                  "seuls les comptes bancaires le sont.");
                    return result;
                } else {
                    section = Section::Skipped;
                }
            } else if (head.startsWith(QStringLiteral("!account"))) {
                section = Section::Account;
            } else if (head.startsWith(QStringLiteral("!option")) || head.startsWith(QStringLiteral("!clear"))) {
                // Settings of the exporting program.
            } else {
                section = Section::Skipped;
            }
            continue;
        }
        const QChar code = line.front();
        // '^' ends an !Account block, or closes an operation and keeps it if it lies in a readable
        // section; in skipped sections it only resets the record.
        if (code == u'^') {
            if (section == Section::Account)
                section = Section::Operations;
            else if (open && section == Section::Operations)
                records.push_back(current);
            current = Record();
            open = false;
            continue;
        }
        if (section != Section::Operations)
            continue;
        if (!open) {
            // An operation is numbered by its first line, the one quoted in its messages.
            current.line = number;
            open = true;
        }
        const QString value = line.mid(1);
        switch (code.unicode()) {
        case u'D':
            current.date = value;
            current.hasDate = true;
            break;
        case u'T':
            current.amount = value;
            current.hasAmount = current.hasT = true;
            break;
        case u'U':
            // A T amount wins over a U amount, in whichever order the two lines come.
            if (!current.hasT) {
                current.amount = value;
                current.hasAmount = true;
            }
            break;
        case u'P':
            current.payee = value;
            break;
        case u'M':
            current.memo = value;
            break;
        default:
            break; // number, category, cleared mark, address, split lines
        }
    }
    // An operation still open at the end of the file means the file was cut.
    if (open && section == Section::Operations) {
        result.error = QStringLiteral("Le relevé s'arrête au milieu d'une opération (ligne %1) : le fichier semble "
                                      "tronqué.")
                           .arg(current.line);
        return result;
    }
    if (records.empty()) {
        result.error = noOperations();
        return result;
    }

    // The order of day and month, from the dates that tell it.
    bool dayFirstSeen = false, monthFirstSeen = false;
    for (const Record &record : records) {
        // A first number above 12 proves day first, and a second above 12 proves month first;
        // year-first dates prove nothing. With both proven the file is refused. With neither,
        // dates read day first, so "03/15/2005" makes every date read month first.
        if (const std::optional<DateFields> f = dateFields(record.date); f && !f->yearFirst) {
            dayFirstSeen = dayFirstSeen || f->a > 12;
            monthFirstSeen = monthFirstSeen || f->b > 12;
        }
    }
    if (dayFirstSeen && monthFirstSeen) {
        result.error = QStringLiteral("Les dates du relevé mêlent l'ordre jour/mois et l'ordre mois/jour.");
        return result;
    }
    const bool dayFirst = !monthFirstSeen;

    std::vector<StatementOperation> operations;
    operations.reserve(records.size());
    for (const Record &record : records) {
        // One bad operation refuses the whole statement; no operations are returned with the
        // error.
        if (!record.hasDate) {
            result.error = QStringLiteral("L'opération de la ligne %1 du relevé n'a pas de date.").arg(record.line);
            return result;
        }
        if (!record.hasAmount) {
            result.error = QStringLiteral("L'opération de la ligne %1 du relevé n'a pas de montant.").arg(record.line);
            return result;
        }
        const std::optional<QDate> date = parseStatementDate(record.date, dayFirst);
        if (!date) {
            result.error = badDate(record.date, record.line);
            return result;
        }
        const std::optional<double> amount = parseStatementAmount(record.amount);
        if (!amount) {
            result.error = badAmount(record.amount, record.line);
            return result;
        }
        QString text = cleanStatementText(record.payee);
        const QString memo = cleanStatementText(record.memo);
        // The payee is the text, or the memo when there is no payee. The memo is appended after "
        // - " unless the payee already contains it, case ignored: payee "CARREFOUR" with memo
        // "Carrefour" stays "CARREFOUR".
        if (text.isEmpty())
            text = memo;
        else if (!memo.isEmpty() && !text.contains(memo, Qt::CaseInsensitive))
            text += QStringLiteral(" - ") + memo;
        operations.push_back({*date, text, *amount});
    }
    result.operations = std::move(operations);
    return result;
}

namespace {

// Header names, accents and case ignored, each the start of a name; earlier ones are preferred.
const QStringList DateNames = {QStringLiteral("date operation"), QStringLiteral("date de l'operation"),
                               QStringLiteral("date d'operation"), QStringLiteral("date comptable"),
                               QStringLiteral("date"), QStringLiteral("jour")};
// Text names are tried only on the columns left unclaimed by the date, amount, debit and credit
// names, so a "Date opération" column never turns into the text column.
const QStringList TextNames = {QStringLiteral("libelle"), QStringLiteral("description"), QStringLiteral("intitule"),
                               QStringLiteral("nature"), QStringLiteral("detail"), QStringLiteral("operation"),
                               QStringLiteral("motif"), QStringLiteral("tiers"), QStringLiteral("beneficiaire"),
                               QStringLiteral("commentaire")};
const QStringList AmountNames = {QStringLiteral("montant"), QStringLiteral("somme")};
const QStringList DebitNames = {QStringLiteral("debit")};
const QStringList CreditNames = {QStringLiteral("credit")};

// The index of the first name that begins the header name, so "date operation bancaire" ranks 0
// and "date valeur" ranks 4.
int rank(const QString &name, const QStringList &names)
{
    for (int k = 0; k < names.size(); ++k)
        if (name.startsWith(names[k]))
            return k;
    return -1;
}

// The lowest rank wins, and ties go to the leftmost column. A value-date column is lowered to the
// last rank, so it loses to a plain "Date" column but is still taken when it is the only one.
int bestColumn(const QStringList &normalized, const QStringList &names, const QList<int> &taken)
{
    int best = -1;
    int bestRank = int(names.size());
    for (int c = 0; c < normalized.size(); ++c) {
        if (taken.contains(c))
            continue;
        const int r = rank(normalized[c], names);
        // "Date valeur" only when no other date column is named.
        const int adjusted = r >= 0 && normalized[c].contains(QStringLiteral("valeur")) ? int(names.size()) - 1 : r;
        if (r >= 0 && adjusted < bestRank) {
            best = c;
            bestRank = adjusted;
        }
    }
    if (best < 0) {
        for (int c = 0; c < normalized.size(); ++c)
            if (!taken.contains(c) && rank(normalized[c], names) >= 0)
                return c;
    }
    return best;
}

// Columns are claimed in order (date, amount, debit, credit, then text), each pick excluding the
// earlier ones. A single amount column sets debit and credit aside. "Date;Libellé;Débit;Crédit"
// gives date 0, text 1, debit 2, credit 3 and no amount.
CsvColumns columnsNamed(const QStringList &header)
{
    QStringList normalized;
    for (const QString &name : header)
        normalized.append(withoutAccents(name));
    CsvColumns columns;
    columns.date = bestColumn(normalized, DateNames, {});
    columns.amount = bestColumn(normalized, AmountNames, {columns.date});
    columns.debit = bestColumn(normalized, DebitNames, {columns.date, columns.amount});
    columns.credit = bestColumn(normalized, CreditNames, {columns.date, columns.amount, columns.debit});
    columns.text = bestColumn(normalized, TextNames, {columns.date, columns.amount, columns.debit, columns.credit});
    if (columns.amount >= 0) {
        columns.debit = -1;
        columns.credit = -1;
    }
    return columns;
}

// Every non-blank cell must split as a date, with calendar validity unchecked, and at least one
// cell must be non-blank. Short records count as blank in that column.
bool columnHoldsDates(const QList<QStringList> &records, int column)
{
    bool any = false;
    for (const QStringList &record : records) {
        const QString cell = record.value(column);
        if (trimmedView(cell).isEmpty())
            continue;
        if (!dateFields(cell))
            return false;
        any = true;
    }
    return any;
}

bool recordIsEmpty(const QStringList &record)
{
    for (const QString &cell : record)
        if (!trimmedView(cell).isEmpty())
            return false;
    return true;
}

} // namespace

// Reads a CSV statement into its header, records and line numbers, with the columns guessed from
// the header, or the date column found from the cells. Errors go to *error.
std::optional<CsvStatement> readCsv(const QByteArray &bytes, QString *error)
{
    const QString text = decodeStatementText(bytes);
    // The separator: ";" when any of the first lines holds one outside quotes, else ",".
    QChar separator = u',';
    {
        bool inQuotes = false;
        int line = 1;
        // Only the first 20 lines are looked at; lines are counted at LF, and quotes simply
        // toggle, so a semicolon inside quotes is ignored.
        for (qsizetype i = 0; i < text.size() && line <= HeaderSearch; ++i) {
            const QChar ch = text[i];
            if (ch == u'"')
                inQuotes = !inQuotes;
            else if (!inQuotes && ch == u'\n')
                ++line;
            else if (!inQuotes && ch == u';') {
                separator = u';';
                break;
            }
        }
    }
    QString splitError;
    QList<int> lines;
    std::optional<QList<QStringList>> all = splitCsv(text, separator, &splitError, &lines);
    if (!all) {
        *error = splitError;
        return std::nullopt;
    }
    QList<QStringList> records;
    QList<int> recordLines;
    // Blank records are dropped, but each kept record keeps its own line number for messages.
    for (qsizetype i = 0; i < all->size(); ++i) {
        if (!recordIsEmpty(all->at(i))) {
            records.append(all->at(i));
            recordLines.append(lines[i]);
        }
    }
    if (records.isEmpty()) {
        *error = noOperations();
        return std::nullopt;
    }

    CsvStatement csv;
    csv.separator = separator;
    // The header: the first of the first records that names a date column; else the first record
    // unless it holds a date itself.
    qsizetype headerAt = -1;
    // The header is searched among the first 20 non-blank records. Account lines above it are
    // dropped together with it when the records are cut below it.
    for (qsizetype i = 0; i < records.size() && i < HeaderSearch; ++i) {
        if (columnsNamed(records[i]).date >= 0) {
            headerAt = i;
            break;
        }
    }
    // With no named date column, the first record is the header unless one of its cells splits as
    // a date. In that case headerAt stays -1 and every record is data.
    if (headerAt < 0) {
        bool holdsDate = false;
        for (const QString &cell : records.front())
            holdsDate = holdsDate || dateFields(cell).has_value();
        if (!holdsDate)
            headerAt = 0;
    }
    // The width is that of the widest data record or of the header. Missing or blank header names
    // become "Colonne N", counted from 1, so every column can be offered for the mapping.
    qsizetype width = 0;
    for (qsizetype i = headerAt + 1; i < records.size(); ++i)
        width = std::max(width, records[i].size());
    if (headerAt >= 0) {
        csv.header = records[headerAt];
        for (QString &name : csv.header)
            name = cleanStatementText(name);
        width = std::max(width, csv.header.size());
    }
    for (qsizetype c = 0; c < width; ++c) {
        if (c >= csv.header.size())
            csv.header.append(QString());
        if (csv.header[c].isEmpty())
            csv.header[c] = QStringLiteral("Colonne %1").arg(c + 1);
    }
    csv.records = records.mid(headerAt + 1);
    csv.lines = recordLines.mid(headerAt + 1);
    if (csv.records.isEmpty()) {
        *error = noOperations();
        return std::nullopt;
    }

    // A statement has a column of dates whatever its header says.
    int datesAt = -1;
    // The leftmost column holding only dates. It is required even when the header names a date
    // column, and it stands in only when the header names none.
    for (int c = 0; c < int(width) && datesAt < 0; ++c)
        if (columnHoldsDates(csv.records, c))
            datesAt = c;
    if (datesAt < 0) {
        *error = QStringLiteral("Le relevé n'a pas de colonne de dates : aucune colonne ne contient des dates "
                                "jj/mm/aaaa sur toutes ses lignes.");
        return std::nullopt;
    }
    // Guessed again from the cleaned header; the "Colonne N" fillers match no name.
    csv.guessed = headerAt >= 0 ? columnsNamed(csv.header) : CsvColumns();
    if (csv.guessed.date < 0)
        csv.guessed.date = datesAt;
    return csv;
}

// The mapping needs a date column and at least one of amount, debit or credit, each inside the
// header's width.
bool csvColumnsComplete(const CsvColumns &columns, int width)
{
    const auto valid = [width](int c) { return c >= 0 && c < width; };
    return valid(columns.date) && (valid(columns.amount) || valid(columns.debit) || valid(columns.credit));
}

// Converts every record with the chosen columns. A single bad date or amount clears all operations
// and returns only the error, naming the record's line. With one amount column its sign is kept;
// otherwise debit and credit are combined per row.
StatementResult csvOperations(const CsvStatement &csv, const CsvColumns &columns)
{
    StatementResult result;
    const int width = int(csv.header.size());
    const auto valid = [width](int c) { return c >= 0 && c < width; };
    if (!valid(columns.date)) {
        result.error = QStringLiteral("Choisissez la colonne des dates.");
        return result;
    }
    const bool single = valid(columns.amount);
    if (!single && !valid(columns.debit) && !valid(columns.credit)) {
        result.error = QStringLiteral("Choisissez la colonne des montants, ou celles des débits et des crédits.");
        return result;
    }
    result.operations.reserve(std::size_t(csv.records.size()));
    for (qsizetype i = 0; i < csv.records.size(); ++i) {
        const QStringList &record = csv.records[i];
        const int line = csv.lines.value(i);
        const QString dateText = record.value(columns.date);
        const std::optional<QDate> date = parseStatementDate(dateText);
        if (!date) {
            result.error = badDate(dateText, line);
            result.operations.clear();
            return result;
        }
        double amount = 0;
        if (single) {
            const QString amountText = record.value(columns.amount);
            const std::optional<double> value = parseStatementAmount(amountText);
            if (!value) {
                result.error = badAmount(amountText, line);
                result.operations.clear();
                return result;
            }
            amount = *value;
        } else {
            const QString debitText = valid(columns.debit) ? record.value(columns.debit) : QString();
            const QString creditText = valid(columns.credit) ? record.value(columns.credit) : QString();
            // A row must hold a debit or a credit; a row holding both sums them.
            const bool hasDebit = !trimmedView(debitText).isEmpty();
            const bool hasCredit = !trimmedView(creditText).isEmpty();
            if (!hasDebit && !hasCredit) {
                result.error = QStringLiteral("La ligne %1 du relevé n'a ni débit ni crédit.").arg(line);
                result.operations.clear();
                return result;
            }
            for (const auto &[present, text, sign] :
                 {std::tuple{hasDebit, debitText, -1.0}, std::tuple{hasCredit, creditText, 1.0}}) {
                if (!present)
                    continue;
                const std::optional<double> value = parseStatementAmount(text);
                if (!value) {
                    result.error = badAmount(text, line);
                    result.operations.clear();
                    return result;
                }
                // The sign in the cell is ignored: a debit always subtracts and a credit always
                // adds. Debit "12,50" with credit "3" gives -9.5.
                amount += sign * std::fabs(*value);
            }
        }
        // Without a text column the operation's text is empty.
        const QString text = valid(columns.text) ? cleanStatementText(record.value(columns.text)) : QString();
        result.operations.push_back({*date, text, amount});
    }
    return result;
}

// An empty result means the OFX bytes passed. The tag <OFX> must appear, in any case. After
// trailing whitespace and NUL bytes the file must end with </OFX>. Each of the four statement
// aggregates must open as many times as it closes. A failure of either of the last two gives the
// truncation message.
QString checkOfxBytes(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    // The exact-case search comes first, so the whole file is uppercased only when it fails.
    if (!view.contains(QByteArrayView("<OFX>")) && bytes.toUpper().indexOf("<OFX>") < 0)
        return QStringLiteral("Ce fichier n'est pas un relevé OFX : la balise <OFX> manque.");
    qsizetype end = bytes.size();
    while (end > 0 && (std::isspace(static_cast<unsigned char>(bytes[end - 1])) || bytes[end - 1] == '\0'))
        --end;
    // The last six bytes before the trimmed end, or fewer when the file is shorter.
    const QByteArray tail = bytes.mid(std::max<qsizetype>(0, end - 6), std::min<qsizetype>(end, 6)).toUpper();
    const QString truncated =
        QStringLiteral("Le relevé OFX est incomplet : sa fin manque, le fichier semble tronqué.");
    if (tail != "</OFX>")
        return truncated;
    const QByteArray upper = bytes.toUpper();
    for (const char *name : {"STMTTRN", "BANKTRANLIST", "STMTRS", "CCSTMTRS"}) {
        const QByteArray open = QByteArray("<") + name + '>';
        const QByteArray close = QByteArray("</") + name + '>';
        if (upper.count(open) != upper.count(close))
            return truncated;
    }
    return QString();
}

StatementFormat statementFormat(const QByteArray &bytes, const QString &fileName)
{
    // The content decides first: its first 4096 bytes, uppercased, with the leading UTF-8 mark and
    // whitespace skipped. The suffix decides next, and CSV is the default. An XML declaration
    // counts as OFX only when "OFX" appears within those bytes.
    const QByteArray head = bytes.left(4096).toUpper();
    qsizetype start = 0;
    if (head.startsWith("\xEF\xBB\xBF"))
        start = 3;
    while (start < head.size() && std::isspace(static_cast<unsigned char>(head[start])))
        ++start;
    const QByteArray begin = head.mid(start);
    if (begin.startsWith("OFXHEADER") || begin.startsWith("<OFX>") ||
        (begin.startsWith("<?XML") && head.contains("OFX")))
        return StatementFormat::Ofx;
    if (begin.startsWith("!TYPE:") || begin.startsWith("!ACCOUNT") || begin.startsWith("!OPTION"))
        return StatementFormat::Qif;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QStringLiteral("ofx") || suffix == QStringLiteral("qfx"))
        return StatementFormat::Ofx;
    if (suffix == QStringLiteral("qif"))
        return StatementFormat::Qif;
    return StatementFormat::Csv;
}

namespace {

// Bytes that text files do not hold: NUL, and more than one in a hundred other control bytes.
bool looksBinary(const QByteArray &bytes)
{
    // For example, 1000 bytes with 11 control bytes count as binary (1100 > 1000), while 10
    // control bytes do not. Tab, line breaks and form feed are not counted.
    qsizetype controls = 0;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b == 0)
            return true;
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 0x7F)
            ++controls;
    }
    return controls * 100 > bytes.size();
}

} // namespace

// Checks and reads a statement file, then hands it to the reader of its format. fileName is always
// set. format, csv and needsMapping are set only once the bytes have been read and accepted.
StatementFile readStatementFile(const QString &path)
{
    StatementFile file;
    const QFileInfo info(path);
    file.fileName = info.fileName();
    const QString name = quoted(file.fileName);
    if (!info.exists()) {
        file.result.error = QStringLiteral("Le fichier %1 n'existe pas.").arg(name);
        return file;
    }
    if (!info.isFile()) {
        file.result.error = QStringLiteral("%1 n'est pas un fichier.").arg(name);
        return file;
    }
    if (info.size() > LargestStatement) {
        file.result.error = QStringLiteral("Le fichier %1 fait %2 Mo : un relevé de plus de %3 Mo n'est pas lu.")
                                .arg(name)
                                .arg(info.size() / (1024 * 1024))
                                .arg(LargestStatement / (1024 * 1024));
        return file;
    }
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        file.result.error = QStringLiteral("Impossible de lire le fichier %1 : %2").arg(name, input.errorString());
        return file;
    }
    // The size found above, and whatever the file has grown by since up to the limit (a buffer of
    // the limit's size is never set aside for a small statement).
    QByteArray bytes = input.read(std::min<qint64>(info.size(), LargestStatement) + 1);
    if (bytes.size() > info.size() && bytes.size() <= LargestStatement && input.error() == QFileDevice::NoError)
        bytes += input.read(LargestStatement + 1 - bytes.size());
    if (input.error() != QFileDevice::NoError) {
        file.result.error = QStringLiteral("Impossible de lire le fichier %1 : %2").arg(name, input.errorString());
        return file;
    }
    if (bytes.size() > LargestStatement) {
        file.result.error = QStringLiteral("Le fichier %1 fait plus de %2 Mo : il n'est pas lu.")
                                .arg(name)
                                .arg(LargestStatement / (1024 * 1024));
        return file;
    }
    if (bytes.trimmed().isEmpty()) {
        file.result.error = QStringLiteral("Le fichier %1 est vide.").arg(name);
        return file;
    }
    if (looksBinary(bytes)) {
        file.result.error = QStringLiteral("Le fichier %1 n'est pas un relevé bancaire : il contient des données "
                                           "binaires.")
                                .arg(name);
        return file;
    }
    file.format = statementFormat(bytes, file.fileName);
    switch (file.format) {
    case StatementFormat::Ofx:
        file.result.error = checkOfxBytes(bytes);
        // The OFX reader opens the file again by its path, only once the byte checks pass.
        if (file.result.ok())
            file.result = readOfxFile(path);
        break;
    case StatementFormat::Qif:
        file.result = readQif(bytes);
        break;
    case StatementFormat::Csv: {
        QString error;
        file.csv = readCsv(bytes, &error);
        if (!file.csv) {
            file.result.error = error;
            break;
        }
        // Operations are tried with the guessed columns, so the result may already hold an error
        // from them. needsMapping marks a guess too incomplete to use, for the caller to let the
        // user choose the columns.
        file.result = csvOperations(*file.csv, file.csv->guessed);
        file.needsMapping = !csvColumnsComplete(file.csv->guessed, int(file.csv->header.size()));
        break;
    }
    }
    return file;
}

} // namespace velmora::accountbook
