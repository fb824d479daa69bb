/*
 * Builds the export text row by row from the book. Each date and figure is converted through the
 * book's parsers when it can be, and written as its raw text when it cannot. Then csvField quotes
 * fields as needed, and the UTF-8 bytes go to the atomic file writer. Quoting is decided after
 * conversion, so a converted figure such as 450,5 holds no ";" and stays unquoted.
 */
#include "CsvExport.h"

#include "AtomicFile.h"
#include "RegionalText.h"

#include <charconv>
#include <cmath>

namespace velmora::accountbook {

namespace {

const QString Separator = QStringLiteral(";");
const QString LineEnd = QStringLiteral("\r\n");

QString dateField(const QString &text)
{
    const std::optional<QDate> date = parseDate(text);
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : text;
}

QString numberField(const QString &text)
{
    const std::optional<double> value = parseNumber(text);
    return value ? plainDecimal(*value) : text;
}

} // namespace

QString plainDecimal(double value)
{
    // Zero returns "0" before to_chars, so a negative zero never comes out as "-0". Infinities and
    // NaN give an empty field.
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? QStringLiteral("0") : QString();
    // The shortest fixed form that reads back to the same double, independent of the C locale.
    char buffer[400];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, qsizetype(end.ptr - buffer));
    // to_chars never groups digits, so swapping the point for a comma is the only change needed.
    text.replace(u'.', u',');
    return text;
}

QString csvField(const QString &text)
{
    bool quote = false;
    for (const QChar c : text) {
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray csvBytes(const AccountBook &book)
{
    const RegionalBatch batch;
    QString text;
    text.reserve(qsizetype(book.count()) * 64 + 64);
    text += QStringLiteral("Date;Opération;Dépôt;Retrait;Solde") + LineEnd;
    for (const OperationRow &row : book.rows()) {
        // The operation text loses its first two characters to give the amount. The sign test
        // below reads only the first character, so any row not starting with "+" is written as a
        // withdrawal.
        const QString amount = numberField(row.operation.mid(2));
        const bool deposit = row.operation.startsWith(u'+');
        text += csvField(dateField(row.date));
        text += Separator;
        text += csvField(row.description);
        text += Separator;
        if (deposit)
            text += csvField(amount);
        text += Separator;
        if (!deposit)
            text += csvField(amount);
        text += Separator;
        text += csvField(numberField(row.balance));
        text += LineEnd;
    }
    // EF BB BF is the UTF-8 byte order mark, placed before the encoded text.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool writeCsvExport(const QString &path, const AccountBook &book, QString *errorText)
{
    return writeFileAtomically(path, csvBytes(book), errorText);
}

QString csvExportErrorMessage(const QString &reason)
{
    QString text = QStringLiteral("Erreur :\r\n\r\nUne erreur s'est produite lors de l'exportation du carnet de comptes.");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason;
    return text;
}

} // namespace velmora::accountbook
