#pragma once
// A plain file read once from its first byte to its last, as long as it was when opened, in large
// blocks through read calls into the caller's buffer: memory stays that of one block whatever the
// file's length. A file that shrinks while it is read gives a read failure, never a shorter result.
#include <QString>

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

    // The next block, of at most `capacity` bytes, into `to`: its length, 0 after the last byte, -1
    // on a read failure (errorText() says which).
    [[nodiscard]] qint64 readNext(unsigned char *to, qint64 capacity);

private:
    void fail(const QString &what, int error);

    QString m_path;
    int m_fd = -1;
    struct stat m_stat
    {
    };
    qint64 m_position = 0; // of the next block
    QString m_error;
};

} // namespace velmora::cipher
