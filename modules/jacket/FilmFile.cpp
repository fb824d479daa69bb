#include "FilmFile.h"

#include "AtomicFile.h"
#include "WindowsText.h"

#include <QFile>
#include <QFileInfo>

namespace velmora::jacket {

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

int ReadJacketFile(const QString &path, JacketRecord &record)
{
    // A pipe or a device is no jacket: opening a pipe would wait for a writer that never comes.
    if (!QFileInfo(path).isFile())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;

    int lines = 0;
    QByteArray line;
    bool lineStarted = false; // some byte of the current line was read
    bool afterCr = false;     // the last byte was a CR: an LF right after it belongs to that line end
    qint64 readSoFar = 0;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    const auto endLine = [&] {
        record.field(lines++) = fromWindows1252(line);
        line.clear();
        lineStarted = false;
    };
    while (lines < JacketRecord::FieldCount && readSoFar < LargestRead) {
        const qint64 got = file.read(block.data(), qMin<qint64>(block.size(), LargestRead - readSoFar));
        if (got <= 0)
            break;
        readSoFar += got;
        for (qint64 i = 0; i < got && lines < JacketRecord::FieldCount; ++i) {
            const char c = block.at(i);
            if (afterCr) {
                afterCr = false;
                if (c == '\n')
                    continue;
            }
            if (c == '\r' || c == '\n') {
                endLine();
                afterCr = c == '\r';
                continue;
            }
            lineStarted = true;
            if (line.size() < LongestLine)
                line += c;
        }
    }
    if (lineStarted && lines < JacketRecord::FieldCount)
        endLine();
    return lines;
}

} // namespace velmora::jacket
