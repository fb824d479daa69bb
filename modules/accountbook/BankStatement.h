#pragma once
// Bank statements: the operations of a file a bank exports (OFX or QFX, QIF, CSV), each a date, a
// text and a signed amount, or a French message that says why the file cannot be read.
//
// Every reader works on bytes already in memory except OFX, which goes through libofx in a child
// process (BankStatementOfx.h). Files are refused unread when they are larger than
// LargestStatement, empty, not regular files, or binary (a NUL byte, or bytes that are neither
// UTF-8 nor Windows-1252 text).
//
// Text: valid UTF-8 (with or without a byte-order mark) is read as UTF-8, anything else as
// Windows-1252. Statement texts are trimmed and their line breaks and other control characters
// become blanks; they are never shortened.
//
// Amounts (QIF and CSV): an optional sign ("+", "-", U+2212) before the digits or a "-" after them,
// the digits grouped or not by blanks (space, U+00A0, U+202F), "." or "'"; the decimal mark is the
// last "," or "." when one or two digits follow it ("12,5", "-1 234,56", "1.234,56", "1,234.56",
// "12.50"), and a "," or "." followed by three digits is a grouping ("1.234" is 1234); an "€" or
// "EUR" may follow. At most 13 digits before the decimal mark.
//
// Dates: day, month, year with "/", "-" or "." between them ("03/01/2005", "3-1-05"), or year,
// month, day ("2005-01-03"); a two-digit year is 2000–2029 for 00–29 and 1930–1999 for 30–99, as
// in the entry dialogs. QIF also writes "1/ 3'05" (the "'" before a year of the 2000s) and may put
// the month first: a file whose dates have a first field above 12 is read day first, one whose
// dates have a second field above 12 month first, and day first when nothing tells. Dates before
// 1900 or after 2099 are refused.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velmora::accountbook {

inline constexpr qint64 LargestStatement = 64 * 1024 * 1024;

struct StatementOperation
{
    QDate date;
    QString text;
    double amount = 0; // negative: money out

    friend bool operator==(const StatementOperation &, const StatementOperation &) = default;
};

struct StatementResult
{
    std::vector<StatementOperation> operations;
    QString error; // empty when the operations were read

    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// The columns of a CSV statement that hold each part of an operation, -1 where none does. An amount
// comes from `amount`, or from `debit` and `credit` when `amount` is -1.
struct CsvColumns
{
    int date = -1;
    int text = -1;
    int amount = -1;
    int debit = -1;
    int credit = -1;

    friend bool operator==(const CsvColumns &, const CsvColumns &) = default;
};

// A CSV statement split into its records: the header's names (or "Colonne 1"... when the file has
// none), the data records, each with its line number, and the columns its header names.
struct CsvStatement
{
    QStringList header;
    QList<QStringList> records;
    QList<int> lines; // 1-based line where each record starts
    CsvColumns guessed;
    QChar separator;
};

// Parsing helpers, exposed for the tests and the fuzz targets.
[[nodiscard]] std::optional<double> parseStatementAmount(QStringView text);
// dayFirst: dd/mm/yyyy; else mm/dd/yyyy. ISO dates are read in both cases.
[[nodiscard]] std::optional<QDate> parseStatementDate(QStringView text, bool dayFirst = true);
// UTF-8 when the bytes are valid UTF-8 (a byte-order mark dropped), else Windows-1252.
[[nodiscard]] QString decodeStatementText(const QByteArray &bytes);
// Blanks for line breaks and control characters, trimmed.
[[nodiscard]] QString cleanStatementText(const QString &text);

// RFC 4180 records, the separator given: quoted fields with "" for a quote, line breaks inside
// quotes, CR LF, LF or CR between records. nullopt and a message on an unclosed quote or a record
// of more than MaxCsvFields fields.
inline constexpr int MaxCsvFields = 256;
[[nodiscard]] std::optional<QList<QStringList>> splitCsv(const QString &text, QChar separator, QString *error,
                                                         QList<int> *lines = nullptr);

[[nodiscard]] StatementResult readQif(const QByteArray &bytes);
// The records and guessed columns, or a message (no records, no column of dates...).
[[nodiscard]] std::optional<CsvStatement> readCsv(const QByteArray &bytes, QString *error);
// The operations under the columns chosen.
[[nodiscard]] StatementResult csvOperations(const CsvStatement &csv, const CsvColumns &columns);

// Checks that the bytes are an OFX document whose end is there (the closing OFX tag, every
// STMTTRN closed); an empty text when they are, else the message.
[[nodiscard]] QString checkOfxBytes(const QByteArray &bytes);

enum class StatementFormat { Ofx, Qif, Csv };
// By the content first (an OFX header or tag, a QIF "!" line), else by the file name's extension,
// else CSV.
[[nodiscard]] StatementFormat statementFormat(const QByteArray &bytes, const QString &fileName);

// A statement file read: its operations, or for a CSV file the records to map (csv set, operations
// those of the guessed columns when they give any), or the message.
struct StatementFile
{
    QString fileName;
    StatementFormat format = StatementFormat::Csv;
    StatementResult result;
    std::optional<CsvStatement> csv;
    // A CSV file whose header does not name the columns needed: the user maps them (result holds
    // what is missing). When the header names them, a row that does not read refuses the file.
    bool needsMapping = false;
};

// The columns give a date and an amount (one column, or debit and/or credit) within width.
[[nodiscard]] bool csvColumnsComplete(const CsvColumns &columns, int width);

// Reads and checks the whole file (size first, before any byte is read).
[[nodiscard]] StatementFile readStatementFile(const QString &path);

} // namespace velmora::accountbook
