#pragma once
// A file read from its first byte to its last, as long as it was when opened. A large file is read
// straight from a read-only mapping (no copy into a buffer); a small one, or one that cannot be
// mapped, through read calls. A file that shrinks while it is read gives a read failure, never a
// shorter result: on a mapping, the pages that vanish are caught (SIGBUS) and turned into that
// failure instead of ending the program.
#include "KeyStream.h"

#include <QString>

#include <optional>
#include <sys/stat.h>

namespace velmora::cipher {

class SourceFile
{
public:
    explicit SourceFile(const QString &path);
    ~SourceFile();
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;

    // False when the file cannot be opened or is not a plain file; errorText() says why.
    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] qint64 size() const { return qint64(m_stat.st_size); }
    [[nodiscard]] const struct stat &identity() const { return m_stat; }
    [[nodiscard]] bool isMapped() const { return m_map != nullptr; }

    // Whether some byte of the file is 255; nullopt when the file cannot be read through.
    [[nodiscard]] std::optional<bool> contains255();

    // The next block, of at most `capacity` bytes, passed through the key stream into `to`: its
    // length, 0 after the last byte, -1 on a read failure. *seen255 tells whether it held a 255.
    [[nodiscard]] qint64 transformNext(KeyStream &stream, unsigned char *to, qint64 capacity, bool *seen255);

private:
    bool fail(const QString &what, int error);
    // Lets go of the mapped pages of a stretch already read.
    void release(qint64 offset, qint64 length);

    QString m_path;
    int m_fd = -1;
    struct stat m_stat
    {
    };
    const unsigned char *m_map = nullptr;
    qint64 m_position = 0; // of the next block
    QString m_error;
};

} // namespace velmora::cipher
