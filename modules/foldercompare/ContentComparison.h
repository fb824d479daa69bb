#pragma once
// The contents of pairs of files compared byte by byte, on a thread of its own, so the window keeps
// painting and answering meanwhile. The window starts it, reads the outcomes and the bytes done as
// they come, and may stop it: a pair being read when it stops gets no outcome, the pairs already
// compared keep theirs. Nothing is written anywhere.
//
// Two links are compared by the paths they hold (what the lists show of them is their own size);
// a file that is not an ordinary file (a pipe, a device...) or cannot be opened or read is
// "unreadable", with the reason and the side.
#include "EntryMark.h"

#include <QByteArray>
#include <QList>
#include <QMutex>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace velmora::folderlens {

class ContentComparison
{
public:
    struct Pair
    {
        int row1 = -1;
        int row2 = -1;
        QByteArray path1;
        QByteArray path2;
        qint64 size = 0; // as listed: the bytes the progress counts for this pair
    };

    struct Outcome
    {
        int row1 = -1;
        int row2 = -1;
        quint16 kind = 0;            // ContentSame, ContentDiffers or Unreadable
        qint64 firstDifference = -1; // ContentDiffers
        QString reason;              // Unreadable: why, and on which side
    };

    explicit ContentComparison(QList<Pair> pairs);
    ~ContentComparison(); // stops and waits for the thread
    ContentComparison(const ContentComparison &) = delete;
    ContentComparison &operator=(const ContentComparison &) = delete;

    void start();
    void stop();
    [[nodiscard]] bool finished() const { return m_finished.load(); }
    [[nodiscard]] bool stopped() const { return m_stop.load(); }
    // The outcomes found since the last call.
    [[nodiscard]] QList<Outcome> takeOutcomes();
    [[nodiscard]] qint64 bytesDone() const { return m_done.load(); }
    [[nodiscard]] qint64 bytesTotal() const { return m_total; }

    // Called on the comparison's thread before each pair (by index); tests hold the thread here.
    std::function<void(qsizetype)> beforePair;

    // One pair, on the calling thread; nullopt when stopped part way.
    [[nodiscard]] static std::optional<Outcome> compare(const Pair &pair, const std::atomic<bool> &stop,
                                                        std::atomic<qint64> &done);

private:
    void run();

    QList<Pair> m_pairs;
    qint64 m_total = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::atomic<qint64> m_done{0};
    QMutex m_mutex;
    QList<Outcome> m_outcomes;
    std::thread m_thread;
};

} // namespace velmora::folderlens
