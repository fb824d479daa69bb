#pragma once
// Copie: the byte-for-byte copy of a jacket's picture.
//
// The copy reads the source in large blocks to its end, whatever length it had when the copy
// began, into a file beside the destination that is renamed over it once whole: until then the
// former destination stays untouched, and a failure (a source that cannot be read, a full disk)
// leaves it whole. When source and destination are one file, reached through another spelling or
// a link, nothing is copied and the copy succeeds. Between blocks, once keepAliveMs have passed
// since the last time, keepAlive() lets the caller's window repaint.
#include <QString>
#include <functional>

namespace velmora::jacket {

inline constexpr int KeepAliveMs = 20;
inline constexpr qint64 CopyBlockSize = 1024 * 1024;

// Whether both paths name one existing file (same device and inode, links followed).
[[nodiscard]] bool sameFile(const QString &first, const QString &second);

// False when the source is no readable file or the destination cannot be written.
[[nodiscard]] bool Copie(const QString &Fichiersource, const QString &Fichierdedestination,
                         const std::function<void()> &keepAlive = {}, int keepAliveMs = KeepAliveMs);

} // namespace velmora::jacket
