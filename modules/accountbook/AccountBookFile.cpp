#include "AccountBookFile.h"

#include "AtomicFile.h"
#include "MessageBoxes.h"
#include "RegionalText.h"
#include "WindowsText.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace velmora::accountbook {

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// A signed 32-bit count in plain digits, with an optional sign and blanks around it.
std::optional<qint32> countOf(const QString &field)
{
    const QByteArray ascii = field.trimmed().toLatin1();
    const char *begin = ascii.constData();
    const char *end = begin + ascii.size();
    if (begin != end && *begin == '+')
        ++begin;
    qint32 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || begin == end)
        return std::nullopt;
    return value;
}

// Windows-1252 bytes of text, '?' for every character the code page lacks.
QByteArray encodeReplacing(const QString &text)
{
    QByteArray out;
    qsizetype from = 0;
    while (from <= text.size()) {
        qsizetype bad = -1;
        const QString rest = from == 0 ? text : text.mid(from);
        if (const std::optional<QByteArray> bytes = toWindows1252(rest, &bad)) {
            out += *bytes;
            break;
        }
        out += toWindows1252(rest.left(bad)).value_or(QByteArray());
        out += '?';
        from += bad + (rest.at(bad).isHighSurrogate() && bad + 1 < rest.size() ? 2 : 1);
    }
    return out;
}

// Rows read but not yet made: their date, description and operation as views into the file's text
// (or into `unescaped` for a description that held escapes).
struct RowTexts
{
    std::array<QStringView, 3> texts;
};

// The rows of a block made at once, their texts in one buffer, each text followed by its own
// terminating zero: one allocation per block of rows instead of three per row. Each text is a string
// of its own to every user of the row; the first change of one copies it out (the buffer is shared),
// as for any shared string, and the buffer goes when the last of its texts goes.
void appendRowsSharingOneBuffer(std::vector<OperationRow> &rows, const std::vector<RowTexts> &block)
{
    qsizetype size = 0;
    for (const RowTexts &row : block)
        for (const QStringView text : row.texts)
            size += text.size() + 1;
    if (size == 0)
        return;
    QString buffer(size - 1, Qt::Uninitialized); // the last zero is the buffer's own
    QString::DataPointer &whole = buffer.data_ptr();
    char16_t *out = whole.data();
    qsizetype at = 0;
    for (const RowTexts &row : block) {
        std::array<QString, 3> made;
        for (std::size_t k = 0; k < 3; ++k) {
            const QStringView text = row.texts[k];
            std::copy(text.utf16(), text.utf16() + text.size(), out + at);
            whole.d_ptr()->ref();
            made[k] = QString(QString::DataPointer(whole.d_ptr(), out + at, text.size()));
            at += text.size();
            if (at < size - 1)
                out[at++] = u'\0';
        }
        rows.push_back(OperationRow{std::move(made[0]), std::move(made[1]), std::move(made[2]), {}});
    }
}

// A book carries no marker of the settings it was written under: its amounts and balances may
// hold the other decimal mark than today's settings (comma or point). When every one of them reads
// under exactly one of the two marks, that one is meant, and the texts are written again under
// today's settings; when they read under both with different values, the file cannot be read.
// A text without a comma or a point reads alike under both, so only those that hold one are looked
// at, and the other mark's reading stops at the first text it refuses (a book of today's settings
// costs the reading of one text).
enum class DecimalMarks { Today, Other, Undecided };

QLocale otherMarkLocale()
{
    return QLocale().decimalPoint() == QStringLiteral(",") ? QLocale::c() : QLocale(QLocale::French, QLocale::France);
}

bool holdsMark(QStringView text)
{
    for (const QChar c : text)
        if (c == u',' || c == u'.')
            return true;
    return false;
}

QStringView amountPart(const QString &operation)
{
    return operation.size() < 2 ? QStringView() : QStringView(operation).mid(2);
}

std::optional<double> numberOf(QStringView text)
{
    return parseNumber(QString::fromRawData(text.data(), text.size()));
}

// The value of each text that holds a mark, under the rules in force; nullopt at the first refused.
std::optional<std::vector<double>> markedValues(const std::vector<OperationRow> &rows,
                                                const std::vector<QStringView> &balances)
{
    std::vector<double> values;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (const QStringView text : {amountPart(rows[i].operation), balances[i]}) {
            if (!holdsMark(text))
                continue;
            const std::optional<double> value = numberOf(text);
            if (!value)
                return std::nullopt;
            values.push_back(*value);
        }
    }
    return values;
}

DecimalMarks decimalMarksOf(const std::vector<OperationRow> &rows, const std::vector<QStringView> &balances)
{
    std::optional<std::vector<double>> other;
    {
        const RegionalBatch batch(otherMarkLocale());
        other = markedValues(rows, balances);
    }
    if (!other)
        return DecimalMarks::Today;
    const RegionalBatch batch;
    const std::optional<std::vector<double>> today = markedValues(rows, balances);
    if (!today)
        return DecimalMarks::Other;
    return *today == *other ? DecimalMarks::Today : DecimalMarks::Undecided;
}

// The amounts and balances that hold a mark, read under the other mark and written under today's.
void rewriteUnderTodaysMark(std::vector<OperationRow> &rows, std::vector<QStringView> &balances,
                            std::vector<QString> &rewrittenBalances)
{
    std::optional<std::vector<double>> values;
    {
        const RegionalBatch batch(otherMarkLocale());
        values = markedValues(rows, balances);
    }
    Q_ASSERT(values);
    const RegionalBatch batch;
    std::size_t next = 0;
    rewrittenBalances.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (holdsMark(amountPart(rows[i].operation))) {
            QString operation = rows[i].operation.left(2);
            appendNumberText(operation, (*values)[next++]);
            rows[i].operation = std::move(operation);
        }
        if (holdsMark(balances[i])) {
            QString balance;
            appendNumberText(balance, (*values)[next++]);
            rewrittenBalances.push_back(std::move(balance));
            balances[i] = rewrittenBalances.back();
        }
    }
}

void appendQuoted(QString &out, const QString &text)
{
    out += u'"';
    out += text;
    out += QStringLiteral("\"\r\n");
}

} // namespace

void FieldReader::skipToDelimiter()
{
    while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && !isLineEnd(m_text.at(m_pos)))
        ++m_pos;
    if (m_pos >= m_text.size())
        return;
    const QChar c = m_text.at(m_pos++);
    if (c == u'\r' && m_pos < m_text.size() && m_text.at(m_pos) == u'\n')
        ++m_pos;
}

bool FieldReader::next(QStringView &field)
{
    while (m_pos < m_text.size() && m_text.at(m_pos) == u' ')
        ++m_pos;
    if (m_pos >= m_text.size())
        return false;
    if (m_text.at(m_pos) == u'"') {
        const qsizetype close = m_text.indexOf(u'"', m_pos + 1);
        if (close < 0)
            return false;
        field = QStringView(m_text).mid(m_pos + 1, close - m_pos - 1);
        m_pos = close + 1;
        skipToDelimiter();
        return true;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_text.size() && m_text.at(m_pos) != u',' && !isLineEnd(m_text.at(m_pos)))
        ++m_pos;
    field = QStringView(m_text).mid(start, m_pos - start);
    skipToDelimiter();
    return true;
}

bool FieldReader::next(QString &field)
{
    QStringView view;
    if (!next(view))
        return false;
    field = view.toString();
    return true;
}

ReadOutcome readAccountBook(const QString &path, AccountBook &book)
{
    // Only a file is a book: opening a pipe would wait for a writer that never comes, and a device
    // such as /dev/zero reports no size and never ends.
    if (!QFileInfo(path).isFile())
        return ReadOutcome::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestBook)
        return ReadOutcome::Unreadable;
    // The file as large as it was when its size was taken (within the bound), even if it grows.
    QByteArray bytes = file.read(file.size());
    const bool readWhole = file.error() == QFileDevice::NoError;
    file.close();
    const QString text = fromWindows1252(bytes);
    const qsizetype size = bytes.size();
    bytes = QByteArray(); // the text holds it all from here on
    FieldReader reader(text);

    QString field;
    if (!reader.next(field))
        return ReadOutcome::Unreadable;
    if (field != BookHeader)
        return ReadOutcome::NotABook;

    // From here on the book is replaced by what the file holds, however far it can be read. The
    // stored balances are recomputed on success: they are kept as views until a failure needs them.
    std::vector<OperationRow> rows;
    std::vector<QStringView> storedBalances;
    const auto damaged = [&] {
        for (std::size_t k = 0; k < storedBalances.size(); ++k)
            rows[k].balance = storedBalances[k].toString();
        book.replaceRows(std::move(rows));
        return ReadOutcome::Damaged;
    };
    if (!readWhole || !reader.next(field))
        return damaged();
    const std::optional<qint32> count = countOf(field);
    if (!count)
        return damaged();
    const std::size_t expected = std::size_t(std::clamp<qint32>(*count, 0, qint32(size / 12 + 1)));
    rows.reserve(expected);
    storedBalances.reserve(expected);
    // The rows are made by blocks, so that a block's texts share one allocation.
    constexpr std::size_t BlockRows = 64;
    std::vector<RowTexts> block;
    block.reserve(BlockRows);
    std::vector<QString> unescaped; // the descriptions of the block that held escapes
    const auto makeBlock = [&] {
        appendRowsSharingOneBuffer(rows, block);
        block.clear();
        unescaped.clear();
    };
    QStringView date, description, operation, balance;
    for (qint32 k = 0; k < *count; ++k) {
        bool read = reader.next(date) && reader.next(description);
        if (read && description.contains(QuotationMarkEscape.front())) { // most hold no escape at all
            unescaped.push_back(description.toString().replace(QuotationMarkEscape, QStringLiteral("\"")));
            description = unescaped.back();
        }
        read = read && reader.next(operation) && reader.next(balance);
        if (!read) {
            // The rows before it are kept, and as much of this one as was read (taken before the
            // block is made: its description may lie in `unescaped`).
            OperationRow partial{date.toString(), description.toString(), operation.toString(), {}};
            makeBlock();
            if (!date.isNull())
                rows.push_back(std::move(partial));
            return damaged();
        }
        block.push_back({{date, description, operation}});
        storedBalances.push_back(balance);
        if (block.size() == BlockRows)
            makeBlock();
        date = description = operation = QStringView();
    }
    makeBlock();
    std::vector<QString> rewrittenBalances;
    switch (decimalMarksOf(rows, storedBalances)) {
    case DecimalMarks::Today:
        break;
    case DecimalMarks::Other:
        rewriteUnderTodaysMark(rows, storedBalances, rewrittenBalances);
        break;
    case DecimalMarks::Undecided:
        return damaged();
    }
    book.replaceRows(std::move(rows));
    if (!book.sortAndBalance(storedBalances))
        return ReadOutcome::Damaged;
    return ReadOutcome::Read;
}

QByteArray accountBookBytes(const AccountBook &book)
{
    QString text;
    text.reserve(64 + qsizetype(book.count()) * 64);
    appendQuoted(text, BookHeader);
    text += QString::number(book.count());
    text += QStringLiteral("\r\n");
    for (const OperationRow &row : book.rows()) {
        // Only the description has an escape for a double quote. The other fields get one only
        // from a file read unquoted ("+"15" is a withdrawal of 15: the amount starts at the third
        // character); written as it stands it would end its field early, so a blank takes its place.
        appendQuoted(text, QString(row.date).replace(u'"', u' '));
        appendQuoted(text, QString(row.description).replace(u'"', QuotationMarkEscape));
        appendQuoted(text, QString(row.operation).replace(u'"', u' '));
        appendQuoted(text, QString(row.balance).replace(u'"', u' '));
    }
    return encodeReplacing(text);
}

bool writeAccountBook(const QString &path, const AccountBook &book)
{
    return writeFileAtomically(path, accountBookBytes(book));
}

QString notABookMessage(const QString &path)
{
    return QStringLiteral("Impossible d'ouvrir le fichier : ") + path +
           QStringLiteral(".\r\n\r\nCe n'est pas un carnet de comptes Velmora ou celui-ci est endommagé.");
}

QString readErrorMessage()
{
    return errorText(QStringLiteral("Une erreur s'est produite lors de l'ouverture du carnet de comptes."));
}

QString writeErrorMessage()
{
    return errorText(
        QStringLiteral("Une erreur s'est produite lors de l'enregistrement du carnet de comptes."));
}

} // namespace velmora::accountbook
