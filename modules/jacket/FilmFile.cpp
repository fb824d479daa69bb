#include "FilmFile.h"

#include "AtomicFile.h"
#include "FileOpeningProblem.h"
#include "WindowsText.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::jacket {

using namespace Qt::StringLiterals;

QByteArray toWindows1252Lossy(const QString &text)
{
    return velmora::toWindows1252Lossy(text);
}

QByteArray filmFileBytes(const JacketRecord &record)
{
    QByteArray bytes;
    for (int line = 0; line < JacketRecord::FieldCount; ++line) {
        bytes += toWindows1252Lossy(record.field(line));
        bytes += "\r\n";
    }
    return bytes;
}

bool writeFilmFile(const QString &path, const JacketRecord &record, QString *errorText)
{
    return writeFileAtomically(path, filmFileBytes(record), errorText);
}

namespace {

// The lines of a .film file, fed block by block: the first nine go into the fields of record (each
// cut at LongestLine bytes), the others are only counted. Line ends are CR LF, a lone CR or a lone
// LF; a CR LF split between two blocks is one line end.
class LineScanner
{
public:
    explicit LineScanner(JacketRecord &record) : m_record(record) {}

    [[nodiscard]] bool fieldsFull() const { return m_reading.lines >= JacketRecord::FieldCount; }

    void feed(const char *bytes, qint64 size)
    {
        for (qint64 i = 0; i < size; ++i) {
            const char c = bytes[i];
            if (m_afterCr) {
                m_afterCr = false;
                if (c == '\n')
                    continue;
            }
            if (c == '\r' || c == '\n') {
                endLine();
                m_afterCr = c == '\r';
                continue;
            }
            m_lineStarted = true;
            if (fieldsFull())
                continue;
            if (m_line.size() < LongestLine)
                m_line += c;
            else
                ++m_reading.charactersBeyond[std::size_t(m_reading.lines)];
        }
    }

    // The end of the file ends the last line, if it has begun.
    FilmReading finish()
    {
        if (m_lineStarted)
            endLine();
        return m_reading;
    }

private:
    void endLine()
    {
        if (fieldsFull()) {
            ++m_reading.linesBeyond;
        } else {
            m_record.field(m_reading.lines++) = fromWindows1252(m_line);
            m_line.clear();
        }
        m_lineStarted = false;
    }

    JacketRecord &m_record;
    FilmReading m_reading;
    QByteArray m_line;
    bool m_lineStarted = false; // some byte of the current line was read
    bool m_afterCr = false;     // the last byte was a CR: an LF right after it belongs to that line end
};

// read(2) again after a signal.
qint64 readSome(int fd, char *into, qint64 size)
{
    ssize_t got;
    do
        got = ::read(fd, into, size_t(size));
    while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

int ReadJacketFile(const QString &path, JacketRecord &record)
{
    // A pipe or a device is no jacket: opening a pipe would wait for a writer that never comes.
    if (!QFileInfo(path).isFile())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;

    LineScanner scanner(record);
    qint64 readSoFar = 0;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    while (!scanner.fieldsFull() && readSoFar < LargestRead) {
        const qint64 got = file.read(block.data(), qMin<qint64>(block.size(), LargestRead - readSoFar));
        if (got <= 0)
            break;
        readSoFar += got;
        scanner.feed(block.constData(), got);
    }
    return scanner.finish().lines;
}

FilmReading readFilmFile(const QString &path, JacketRecord &record)
{
    FilmReading refused;
    refused.problem = fileOpeningProblem(path);
    if (!refused.read())
        return refused;
    const auto tooLarge = [](qint64 size, bool exact) {
        const QLocale locale;
        return (exact ? u"il fait %1 octets"_s.arg(locale.toString(size))
                      : u"il fait plus de %1 octets"_s.arg(locale.toString(LargestFilm))) +
               u", bien plus qu'une jaquette (%1 octets au plus)"_s.arg(locale.toString(LargestFilm));
    };

    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        refused.problem = fileErrorReason(errno);
        return refused;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        refused.problem = u"ce n'est pas un fichier ordinaire"_s;
        return refused;
    }
    if (info.st_size > LargestFilm) {
        ::close(fd);
        refused.problem = tooLarge(info.st_size, true);
        return refused;
    }

    LineScanner scanner(record);
    qint64 readSoFar = 0;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    for (;;) {
        // One byte more than the largest jacket tells a file that grew since its size was read.
        const qint64 got =
            readSome(fd, block.data(), qMin<qint64>(block.size(), LargestFilm + 1 - readSoFar));
        if (got < 0) {
            refused.problem = fileErrorReason(errno);
            break;
        }
        if (got == 0)
            break;
        readSoFar += got;
        if (readSoFar > LargestFilm) {
            refused.problem = tooLarge(readSoFar, false);
            break;
        }
        scanner.feed(block.constData(), got);
    }
    ::close(fd);
    return refused.read() ? scanner.finish() : refused;
}

} // namespace velmora::jacket
