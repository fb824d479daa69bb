#pragma once
// The .ccp file of an account book: Windows-1252 text, one field per line, every line ended by
// CR LF. Line 1 is the header "Carnet de comptes Velmora" in double quotes, line 2 the row count in
// plain digits, then four quoted lines per row: date, description (each double quote written as
// %QUOTATION_MARK%), operation and balance.
//
// The reader splits the file into fields: leading spaces skipped; a quoted field runs to the next
// double quote, and what follows it up to the next comma or line end is skipped; any other field
// runs to the next comma or line end (CR LF, CR or LF). The balances of a file are never trusted:
// the rows read are sorted by date and balanced again.
//
// A file larger than LargestBook is refused unread (Unreadable): a book of that size would hold
// millions of rows, and reading one whole costs three times its size in memory. So is anything that
// is not a file (a pipe, a device, a folder).
//
// Books are written atomically: the new file is complete on disk before it replaces the former
// one, so a failed save leaves the former file whole.
#include "AccountBook.h"

#include <QByteArray>
#include <QString>

namespace velmora::accountbook {

inline const QString BookHeader = QStringLiteral("Carnet de comptes Velmora");
inline const QString QuotationMarkEscape = QStringLiteral("%QUOTATION_MARK%");
inline constexpr qint64 LargestBook = 256 * 1024 * 1024;

// The fields of a file's text, in order.
class FieldReader
{
public:
    explicit FieldReader(const QString &text) : m_text(text) {}
    // The next field; false when the text ends before a field is complete.
    [[nodiscard]] bool next(QString &field);
    // The same, as a view into the text.
    [[nodiscard]] bool next(QStringView &field);
    [[nodiscard]] bool atEnd() const { return m_pos >= m_text.size(); }

private:
    void skipToDelimiter();

    const QString &m_text;
    qsizetype m_pos = 0;
};

enum class ReadOutcome {
    Read,       // the book holds the file's rows, sorted and balanced
    NotABook,   // wrong header: the book is untouched
    Unreadable, // the file could not be opened, or held no first field: the book is untouched
    Damaged,    // failed part way: the book holds what was read before the failure
};

[[nodiscard]] ReadOutcome readAccountBook(const QString &path, AccountBook &book);

// The file's bytes. Characters that Windows-1252 cannot hold are stored as '?': the window asks the
// user before that happens (BookCharacters).
[[nodiscard]] QByteArray accountBookBytes(const AccountBook &book);
[[nodiscard]] bool writeAccountBook(const QString &path, const AccountBook &book);

// The texts of the messages, before the program's "Erreur :" form where it applies.
[[nodiscard]] QString notABookMessage(const QString &path);
[[nodiscard]] QString readErrorMessage();
[[nodiscard]] QString writeErrorMessage();

} // namespace velmora::accountbook
