#pragma once
// The file cipher's engine: a key-driven byte cipher that turns any file into an encrypted file of
// the same length (".cfd" by convention) and back, and the two small text-file procedures of the
// window.
//
// Byte i of a file is combined with the key character at position j and the key sum S (the sum of
// all key codes): encrypted = (k + b + S) mod 255, plain = (b + 255 × (L + 1) − k − S) mod 255. The
// key position walks the key forwards and backwards, 1, 2, …, L, L−1, …, 2, 1, 2, …, a period of
// 2 × (L − 1) bytes; a one-character key serves every byte. Since every encrypted byte lies between
// 0 and 254, a plain byte 255 could never come back: encryption refuses a source that holds one.
//
// Files are streamed in one pass, in large blocks read into one buffer (SourceFile), transformed in
// place over a key stream precomputed for one period of the walk (KeyStream) and written out, with
// constant memory whatever their length. The result is written beside the destination and renamed
// over it only once complete, so a failure (a byte 255 met part way through an encryption too)
// leaves the former destination as it was; the destination is never opened for writing when it is
// the source itself.
#include "ProgressReceiver.h"

#include <QByteArray>
#include <QString>

namespace velmora::cipher {

enum class CipherFailure {
    None,
    NoKey,                 // an empty key: the commands never pass one
    SameFile,              // source and destination are one file
    SourceUnreadable,      // missing, not a plain file, or a read error
    SourceHoldsByte255,    // encryption only: the file holds a byte this cipher cannot restore
    DestinationUnwritable, // the result could not be written or put in place
    Cancelled,             // the user stopped the work (ProgressReceiver::cancelled)
};

struct [[nodiscard]] CipherResult
{
    CipherFailure failure = CipherFailure::None;
    QString detail; // what failed, in French, for the curious; the commands show their own texts

    explicit operator bool() const { return failure == CipherFailure::None; }
};

// key holds the Windows-1252 codes of the key characters (at least one). progress may be null.
CipherResult EncryptFile(const QString &source, const QString &destination, const QByteArray &key,
                         ProgressReceiver *progress);
CipherResult DecryptFile(const QString &source, const QString &destination, const QByteArray &key,
                         ProgressReceiver *progress);

// The whole file, each byte one Windows-1252 character; empty text on any failure.
[[nodiscard]] QString ReadTextFile(const QString &path);

// The first maxBytes bytes of a file as ReadTextFile gives them, with the file's full length, so
// that a view can say that it shows only the start of a large file.
struct TextFileStart
{
    QString text;
    qint64 fileSize = 0;
    bool cut = false; // the file is longer than text
};
[[nodiscard]] TextFileStart ReadTextFileStart(const QString &path, qint64 maxBytes);

// Writes the text, one Windows-1252 byte per character, nothing added. Fails (and writes nothing)
// when a character has no Windows-1252 byte; a former file stays whole until the new one is
// complete.
[[nodiscard]] bool WriteTextFile(const QString &path, const QString &text);

// True when the two paths reach one file: the same device and inode where both exist, else the same
// canonical path (symbolic links, "." and ".." resolved).
[[nodiscard]] bool sameFile(const QString &first, const QString &second);

} // namespace velmora::cipher
