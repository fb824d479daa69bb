/*
 * Compares pairs of files byte by byte on a thread of its own. compare() settles one pair: two
 * links are compared by the paths they hold, and ordinary files are read in 256 KiB blocks from
 * both sides. run() takes the pairs in order and appends each outcome to m_outcomes under m_mutex;
 * takeOutcomes() swaps that list out under the same lock. stop() sets an atomic flag that run()
 * checks between pairs and compare() checks before each block. The shared atomic done counter
 * grows by exactly a pair's listed size whenever that pair is found the same or different.
 */
#include "ContentComparison.h"

#include "ListDifferences.h"

#include <QMutexLocker>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::folderlens {

namespace {

// Each read asks for this many bytes from each file. A block shorter than this means the file has
// ended, and the comparison loop relies on that to finish.
constexpr qsizetype BlockSize = 256 * 1024;

// Side 1 gets the first folder's phrase; any other side number gets the second folder's phrase.
QString onSide(const QString &reason, int side)
{
    return reason + (side == 1 ? QStringLiteral(" dans le premier répertoire") : QStringLiteral(" dans le second répertoire"));
}

class OpenFile
{
public:
    explicit OpenFile(const QByteArray &path)
    {
        // O_NOFOLLOW makes the open fail on a link. O_NONBLOCK keeps the open of a pipe from
        // waiting for a writer. The type check below turns away anything that is not a regular
        // file.
        m_fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        struct stat st;
        // For a regular file, the flags are reset afterwards, which clears O_NONBLOCK so reads
        // wait normally, and the kernel is told the reads will be sequential.
        if (::fstat(m_fd, &st) != 0) {
            m_error = errno;
        } else if (!S_ISREG(st.st_mode)) {
            // ENXIO serves as the error for a file that is not regular, so its reason comes from
            // the same errno-based text as other failures.
            m_error = ENXIO;
        } else {
            ::fcntl(m_fd, F_SETFL, O_RDONLY);
            ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        }
    }
    ~OpenFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    [[nodiscard]] int error() const { return m_error; }

    // Fills the buffer as far as the file goes; -1 on a read error (error() says which).
    qsizetype read(char *buffer, qsizetype size)
    {
        qsizetype got = 0;
        while (got < size) {
            // The loop goes on until the buffer is full or read returns 0, so a total below size
            // only ever means end of file. An interrupted read is retried.
            const ssize_t n = ::read(m_fd, buffer + got, size_t(size - got));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                m_error = errno;
                return -1;
            }
            if (n == 0)
                break;
            got += n;
        }
        return got;
    }

private:
    int m_fd = -1;
    int m_error = 0;
};

} // namespace

std::optional<ContentComparison::Outcome> ContentComparison::compare(const Pair &pair, const std::atomic<bool> &stop,
                                                                     std::atomic<qint64> &done)
{
    // The lambda holds outcome by reference, marks it Unreadable with the side's reason, and
    // returns a copy.
    Outcome outcome{pair.row1, pair.row2, 0, -1, {}};
    const auto unreadable = [&](int error, int side) {
        outcome.kind = EntryMark::Unreadable;
        outcome.reason = onSide(ListDifferences::readFailure(error), side);
        return outcome;
    };

    struct stat st1, st2;
    if (::lstat(pair.path1.constData(), &st1) != 0)
        return unreadable(errno, 1);
    if (::lstat(pair.path2.constData(), &st2) != 0)
        return unreadable(errno, 2);
    // lstat does not follow links, so a link shows up here as itself, whatever it points to or
    // whether its target exists.
    if (S_ISLNK(st1.st_mode) || S_ISLNK(st2.st_mode)) {
        if (!S_ISLNK(st1.st_mode) || !S_ISLNK(st2.st_mode)) {
            outcome.kind = EntryMark::Unreadable;
            outcome.reason = QStringLiteral("un lien d'un côté, un fichier de l'autre");
            return outcome;
        }
        QByteArray targets[2];
        const QByteArray *paths[2] = {&pair.path1, &pair.path2};
        for (int side = 0; side < 2; ++side) {
            QByteArray &target = targets[side];
            target.resize(PATH_MAX + 1);
            // readlink does not add a terminator; its return value gives the length, and the
            // buffer is truncated to it.
            const ssize_t n = ::readlink(paths[side]->constData(), target.data(), size_t(target.size()));
            if (n < 0)
                return unreadable(errno, side + 1);
            target.truncate(n);
        }
        // i ends at the length of the common prefix. For example, "a/b" against "a/c" gives 2, and
        // "a" against "ab" gives 1, the shorter length.
        qsizetype i = 0;
        while (i < targets[0].size() && i < targets[1].size() && targets[0][i] == targets[1][i])
            ++i;
        // No bytes are read for links, so the whole listed size counts at once.
        done += pair.size;
        if (targets[0] == targets[1]) {
            outcome.kind = EntryMark::ContentSame;
        } else {
            outcome.kind = EntryMark::ContentDiffers;
            outcome.firstDifference = i;
        }
        return outcome;
    }

    OpenFile file1(pair.path1);
    if (file1.error())
        return unreadable(file1.error(), 1);
    OpenFile file2(pair.path2);
    if (file2.error())
        return unreadable(file2.error(), 2);

    const std::unique_ptr<char[]> buffer1(new char[BlockSize]);
    const std::unique_ptr<char[]> buffer2(new char[BlockSize]);
    qint64 offset = 0;
    // counted holds this pair's progress, capped at the listed size, so a file that grew since it
    // was listed cannot push done past its share.
    qint64 counted = 0;
    for (;;) {
        // The flag is checked before each pair of blocks, so a stop takes effect within one block
        // read.
        if (stop.load(std::memory_order_relaxed))
            return std::nullopt;
        const qsizetype n1 = file1.read(buffer1.get(), BlockSize);
        if (n1 < 0)
            return unreadable(file1.error(), 1);
        const qsizetype n2 = file2.read(buffer2.get(), BlockSize);
        if (n2 < 0)
            return unreadable(file2.error(), 2);
        const qsizetype common = qMin(n1, n2);
        // memcmp runs only over the bytes both reads returned. Once it reports a difference, the
        // scan below is sure to stop inside that range.
        if (std::memcmp(buffer1.get(), buffer2.get(), size_t(common)) != 0) {
            qsizetype i = 0;
            while (buffer1[i] == buffer2[i])
                ++i;
            outcome.kind = EntryMark::ContentDiffers;
            outcome.firstDifference = offset + i;
            break;
        }
        if (n1 != n2) {
            // One file ended first (it changed since its list was built).
            outcome.kind = EntryMark::ContentDiffers;
            outcome.firstDifference = offset + common;
            break;
        }
        offset += n1;
        // Example: a pair listed as 307200 bytes whose files have 614400 bytes each. The steps are
        // 262144, then 45056, then 0, so done grows by exactly 307200.
        const qint64 step = qMin<qint64>(n1, pair.size - counted);
        if (step > 0) {
            done += step;
            counted += step;
        }
        // Here n1 equals n2, so a short block means both files ended together. Files whose size is
        // an exact multiple of BlockSize end on a further read of 0 bytes from each.
        if (n1 < BlockSize) {
            outcome.kind = EntryMark::ContentSame;
            break;
        }
    }
    // This tops done up to the listed size when the files were shorter than listed, or when a
    // difference ended the reading early.
    if (counted < pair.size)
        done += pair.size - counted;
    return outcome;
}

// The total is the sum of the listed sizes, the same figures compare() adds to done.
ContentComparison::ContentComparison(QList<Pair> pairs) : m_pairs(std::move(pairs))
{
    for (const Pair &pair : std::as_const(m_pairs))
        m_total += pair.size;
}

ContentComparison::~ContentComparison()
{
    // compare() sees the flag before its next block and returns nullopt, so the join below waits
    // for one block read at most.
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

void ContentComparison::start()
{
    m_thread = std::thread([this] { run(); });
}

void ContentComparison::stop()
{
    m_stop = true;
}

QList<ContentComparison::Outcome> ContentComparison::takeOutcomes()
{
    const QMutexLocker lock(&m_mutex);
    return std::exchange(m_outcomes, {});
}

void ContentComparison::run()
{
    for (qsizetype i = 0; i < m_pairs.size() && !m_stop; ++i) {
        if (beforePair)
            beforePair(i);
        // The flag is checked again after the hook, because the hook may hold the thread while a
        // stop is asked for.
        if (m_stop)
            break;
        const std::optional<Outcome> outcome = compare(m_pairs.at(i), m_stop, m_done);
        // nullopt only comes from a stop part way through; that pair gets no outcome and the loop
        // ends.
        if (!outcome)
            break;
        const QMutexLocker lock(&m_mutex);
        m_outcomes.append(*outcome);
    }
    // The flag is set however the loop ended, whether every pair was done or a stop cut it short.
    m_finished = true;
}

} // namespace velmora::folderlens
