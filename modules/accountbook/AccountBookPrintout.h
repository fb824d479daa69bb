#pragma once
// The printed account book: on every page a dated header with a rule under it, the book's title,
// the page number and the column captions, then up to 70 rows with their four texts as the list
// shows them, at fixed columns. Texts are neither cut nor wrapped.
#include "AccountBook.h"

#include <QDateTime>
#include <functional>

namespace velmora {
class Printer;
}

namespace velmora::accountbook {

inline constexpr int RowsPerPage = 70;
inline constexpr double DescriptionX = 1314;
inline constexpr double OperationX = 7092;
inline constexpr double BalanceX = 9126;

// "Page imprimée le <date> à <time> par Velmora Kestrel" and the suite's notice.
[[nodiscard]] QString printedHeader(const QDateTime &now);

// The name of the print job: the book title line's words, "Carnet de comptes Velmora : <title>"
// ("Sans nom" for an unnamed book).
[[nodiscard]] QString printTitle(const QString &title);

// Prints every row of the book and ends the document; title is the book's file name, empty for an
// unnamed book. now gives the moment of each page head. false when the printer failed, the
// document then being abandoned.
[[nodiscard]] bool printAccountBook(Printer &printer, const AccountBook &book, const QString &title,
                                    const std::function<QDateTime()> &now = &QDateTime::currentDateTime);

} // namespace velmora::accountbook
