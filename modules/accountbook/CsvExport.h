#pragma once
// The account book as a spreadsheet reads it: CSV in UTF-8 with a byte order mark, ";" between
// fields, CR LF after every row, a field holding ";", a double quote, CR or LF enclosed in double
// quotes with its double quotes doubled. The first row holds the captions Date, Opération, Dépôt,
// Retrait and Solde; then one row per operation, in book order.
//
// Dates are written dd/MM/yyyy whatever spelling the row holds (the book's own date conversion
// reads it). Amounts and balances are written in plain decimal form with a decimal comma and no
// digit grouping, an exponent form such as 1E+15 spelled out in full. A deposit's amount goes into
// the Dépôt column and a withdrawal's into the Retrait column, the other one left empty; an amount
// is written as the row holds it, a negative withdrawal keeping its sign. A date or figure that
// does not convert (a row of a book read only part way) is written as its text.
#include "AccountBook.h"

#include <QByteArray>
#include <QString>

namespace velmora::accountbook {

inline const QString CsvFilter = QStringLiteral("Fichiers CSV (*.csv)|*.csv");

[[nodiscard]] QByteArray csvBytes(const AccountBook &book);
// One field as written: quoted when it must be.
[[nodiscard]] QString csvField(const QString &text);
// A number in plain decimal form with a decimal comma: 1500, 450,5, -12,75, 1000000000000000.
[[nodiscard]] QString plainDecimal(double value);

// Writes the export atomically: the former file stays whole when the write fails. false with a
// French reason in errorText on failure.
[[nodiscard]] bool writeCsvExport(const QString &path, const AccountBook &book, QString *errorText = nullptr);

// The message of a failed export, with the writer's reason (which names the file).
[[nodiscard]] QString csvExportErrorMessage(const QString &reason);

} // namespace velmora::accountbook
