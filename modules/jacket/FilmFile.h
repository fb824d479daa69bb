#pragma once
// The .film description file of a jacket: the nine fields of JacketRecord in order, one line each,
// in Windows-1252, every line (the last one too) ended by CR LF; no header, no quoting. A character
// that Windows-1252 lacks is written as "?", once the window has asked the user about it.
//
// Reading takes the first nine lines, each ended by CR LF, by a lone LF (what editors of this system
// write), by a lone CR or by the end of the file; one file may mix them. A short file fills the
// fields it has and leaves the others as they were, silently. Whatever the file holds (binary
// bytes, another encoding, gigabytes without a line end) the reader keeps to bounded memory and
// time: a line keeps its first LongestLine bytes and reading stops after the first LargestRead bytes.
//
// The window opens a jacket with readFilmFile instead: a file that cannot be read, or that is larger
// than any jacket (LargestFilm), is refused with its reason, and what the nine fields cannot hold is
// counted, so that nothing of the file is dropped without the user being told.
#include "FilmReading.h"
#include "JacketRecord.h"

#include <QByteArray>
#include <QString>

namespace velmora::jacket {

inline constexpr qsizetype LongestLine = 64 * 1024;
inline constexpr qint64 LargestRead = 16 * 1024 * 1024;
// Nine fields of LongestLine characters and their line ends stay well below it.
inline constexpr qint64 LargestFilm = 1024 * 1024;

// The text in Windows-1252, "?" standing for each character the code page lacks.
[[nodiscard]] QByteArray toWindows1252Lossy(const QString &text);

// The content of the .film file of a record.
[[nodiscard]] QByteArray filmFileBytes(const JacketRecord &record);

// Writes the file beside its target, then renames it over: a failure leaves the former file whole.
[[nodiscard]] bool writeFilmFile(const QString &path, const JacketRecord &record, QString *errorText = nullptr);

// Fills the fields of record from the file, in order; returns how many lines were read (0 when the
// file cannot be opened).
int ReadJacketFile(const QString &path, JacketRecord &record);

// Reads the file as ReadJacketFile does, to its end, and says what the fields could not hold. A file
// that is missing, is no regular file, cannot be read to its end or holds more than LargestFilm bytes
// is refused: problem says why, and record is then to be ignored.
[[nodiscard]] FilmReading readFilmFile(const QString &path, JacketRecord &record);

} // namespace velmora::jacket
