#pragma once

// Atomic saving: every file the suite saves is written to a temporary file in the target's own
// folder, flushed to disk, then renamed over the target. Until the rename the former file stays
// whole; after a failure at any step the temporary file is removed, so nothing partial is left.
//
// The new file takes the permission bits (and, where allowed, the owner and group) of the file it
// replaces; a file that did not exist gets the permissions of any newly created file (0666 less
// the umask). A symbolic link is followed: the file it points to is replaced and the link stays.
// An existing target that the user may not write, or that is a folder or a device, is refused, as a
// plain write would refuse it.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace velmora {

[[nodiscard]] bool writeFileAtomically(const QString &path, const QByteArray &data, QString *errorText = nullptr);

// For large streamed outputs. Writes go straight to the temporary file without a buffer of their
// own: callers hand over large blocks.
class AtomicWriter
{
public:
    AtomicWriter() = default;
    ~AtomicWriter(); // cancels unless committed
    AtomicWriter(const AtomicWriter &) = delete;
    AtomicWriter &operator=(const AtomicWriter &) = delete;

    // Creates the temporary file beside path; a writer still open is cancelled first.
    [[nodiscard]] bool open(const QString &path);
    // After a failed write the temporary file is already gone and commit() fails.
    [[nodiscard]] bool write(const char *data, qint64 size);
    // fsync, permissions, rename over the target, fsync of the folder.
    [[nodiscard]] bool commit();
    void cancel();

    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }
    // The French text of the last failure, empty when none.
    [[nodiscard]] QString errorText() const { return m_error; }

private:
    bool fail(const QString &what, int error);
    void discardTemporary();

    int m_fd = -1;
    QByteArray m_target;
    QByteArray m_temporary;
    bool m_targetExisted = false;
    mode_t m_targetMode = 0;
    uid_t m_targetOwner = 0;
    gid_t m_targetGroup = 0;
    QString m_error;
};

} // namespace velmora
