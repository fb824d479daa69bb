/*
 * Reads an OFX statement with libofx in a forked child and hands the result back to the parent
 * through a pipe. In the child, readOfxInProcess registers onTransaction with a Collector, which
 * turns each libofx transaction into an operation or records the first error; the result is then
 * serialized and written to the pipe. The parent polls the pipe against a deadline and a size cap,
 * reaps the child, and turns a timeout, a signal or a failed exit into a message. Otherwise it
 * deserializes the child's answer. Both ends must use the same serialized layout.
 */
#include "BankStatementOfx.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <libofx/libofx.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::accountbook {

namespace {

// Cap on the bytes accepted from the child; once it is passed, the parent stops reading, kills the
// child and reports a failure.
constexpr qint64 LargestAnswer = 512LL * 1024 * 1024;

struct Collector
{
    std::vector<StatementOperation> operations;
    QString error;
};

// libofx fields are fixed char arrays that may fill their whole length without a NUL, so strnlen
// stops at N.
template <std::size_t N>
QString fieldText(const char (&field)[N])
{
    return cleanStatementText(decodeStatementText(QByteArray(field, qsizetype(strnlen(field, N)))));
}

int onTransaction(const struct OfxTransactionData data, void *context)
{
    auto *collector = static_cast<Collector *>(context);
    // Once an error is set, later transactions are ignored, so the message names the first bad
    // operation.
    if (!collector->error.isEmpty())
        return 0;
    // Because collection stops at the first error, this 1-based count is also the failing
    // transaction's position in the file.
    const int number = int(collector->operations.size()) + 1;
    // The bound 1e13 matches the 13-digit limit on whole digits that the other readers keep.
    if (!data.amount_valid || !std::isfinite(data.amount) || std::fabs(data.amount) >= 1e13) {
        collector->error = QStringLiteral("L'opération n° %1 du relevé OFX n'a pas de montant lisible.").arg(number);
        return 0;
    }
    std::time_t when = 0;
    if (data.date_posted_valid)
        when = data.date_posted;
    else if (data.date_initiated_valid)
        when = data.date_initiated;
    else {
        collector->error = QStringLiteral("L'opération n° %1 du relevé OFX n'a pas de date.").arg(number);
        return 0;
    }
    // libofx keeps the day of a posting date and sets its time to 10:59 UTC, whatever time and zone
    // the file gave: the day is read in UTC, where it lies whole.
    struct tm local = {};
    // A failed gmtime_r gives an invalid date, which the range check below refuses.
    const QDate date = gmtime_r(&when, &local) ? QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)
                                                  : QDate();
    if (!date.isValid() || date.year() < 1900 || date.year() > 2099) {
        collector->error =
            QStringLiteral("La date de l'opération n° %1 du relevé OFX sort des années 1900 à 2099.").arg(number);
        return 0;
    }
    QString text = data.name_valid ? fieldText(data.name) : QString();
    const QString memo = data.memo_valid ? fieldText(data.memo) : QString();
    // The memo is added only when it says more: with name "CB SHOP" and memo "shop", the text
    // stays "CB SHOP"; with memo "REF 12" it becomes "CB SHOP - REF 12".
    if (text.isEmpty())
        text = memo;
    else if (!memo.isEmpty() && !text.contains(memo, Qt::CaseInsensitive))
        text += QStringLiteral(" - ") + memo;
    collector->operations.push_back({date, text, data.amount});
    return 0;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Layout: error, operation count, then for each operation its Julian day, amount and text. The
// stream version is pinned so that deserialized reads the same encoding.
QByteArray serialized(const StatementResult &result)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << result.error << quint64(result.operations.size());
    for (const StatementOperation &operation : result.operations)
        out << qint64(operation.date.toJulianDay()) << operation.amount << operation.text;
    return bytes;
}

std::optional<StatementResult> deserialized(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    StatementResult result;
    quint64 count = 0;
    in >> result.error >> count;
    // Each operation takes more than one byte, so a count above the byte size can only come from a
    // corrupt answer; refusing it keeps reserve from asking for a huge allocation.
    if (in.status() != QDataStream::Ok || count > quint64(bytes.size()))
        return std::nullopt;
    result.operations.reserve(std::size_t(count));
    for (quint64 i = 0; i < count; ++i) {
        qint64 day = 0;
        StatementOperation operation;
        in >> day >> operation.amount >> operation.text;
        operation.date = QDate::fromJulianDay(day);
        result.operations.push_back(std::move(operation));
    }
    // Trailing bytes after the last operation also reject the answer.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return result;
}

QString failed()
{
    return QStringLiteral("La lecture du relevé OFX a échoué : la bibliothèque OFX n'a pas pu le lire.");
}

} // namespace

StatementResult readOfxInProcess(const QString &path)
{
    // Turns off every libofx message flag so the parser prints nothing.
    for (int *flag : {&ofx_PARSER_msg, &ofx_DEBUG_msg, &ofx_DEBUG1_msg, &ofx_DEBUG2_msg, &ofx_DEBUG3_msg,
                      &ofx_DEBUG4_msg, &ofx_DEBUG5_msg, &ofx_STATUS_msg, &ofx_INFO_msg, &ofx_WARNING_msg,
                      &ofx_ERROR_msg, &ofx_show_position})
        *flag = 0;
    Collector collector;
    LibofxContextPtr context = libofx_get_new_context();
    ofx_set_transaction_cb(context, &onTransaction, &collector);
    const QByteArray name = QFile::encodeName(path);
    const int status = libofx_proc_file(context, name.constData(), OFX);
    libofx_free_context(context);
    StatementResult result;
    if (!collector.error.isEmpty())
        result.error = collector.error;
    else if (collector.operations.empty())
        result.error = status != 0 ? failed() : QStringLiteral("Le relevé ne contient aucune opération.");
    else
        result.operations = std::move(collector.operations);
    return result;
}

StatementResult readOfxFile(const QString &path)
{
    StatementResult result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.error = failed();
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        result.error = failed();
        return result;
    }
    // In the child, the standard streams go to /dev/null. _exit skips the parent's atexit handlers
    // and stdio flushing, and exit code 1 reports a failed write.
    if (child == 0) {
        ::close(fds[0]);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        const bool written = writeAll(fds[1], serialized(readOfxInProcess(path)));
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);

    // Reading ends at end of file, which arrives only once the child closes its write end, because
    // the parent already closed its own copy.
    QByteArray answer;
    bool timedOut = false;
    bool tooLarge = false;
    const qint64 deadline = qint64(std::time(nullptr)) + OfxTimeLimitSeconds;
    char buffer[65536];
    for (;;) {
        const qint64 left = deadline - qint64(std::time(nullptr));
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd poller{fds[0], POLLIN, 0};
        // Each poll waits at most one second, so the whole-second deadline is checked again at
        // least once a second.
        const int ready = ::poll(&poller, 1, int(std::min<qint64>(left, 1) * 1000));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        if (ready == 0)
            continue;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, qsizetype(n));
        if (answer.size() > LargestAnswer) {
            tooLarge = true;
            break;
        }
    }
    ::close(fds[0]);
    // The child is killed only when the parent stopped early. In every case it is reaped below, so
    // no zombie stays.
    if (timedOut || tooLarge)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        result.error = QStringLiteral("La lecture du relevé OFX a duré plus de %1 secondes : elle est abandonnée.")
                           .arg(OfxTimeLimitSeconds);
        return result;
    }
    if (WIFSIGNALED(status)) {
        result.error = QStringLiteral("La lecture du relevé OFX a échoué : la bibliothèque OFX s'est arrêtée sur ce "
                                      "fichier (signal %1).")
                           .arg(WTERMSIG(status));
        return result;
    }
    // A clean exit with status 0 is required before the answer is trusted to be complete.
    if (tooLarge || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = failed();
        return result;
    }
    const std::optional<StatementResult> read = deserialized(answer);
    if (!read) {
        result.error = failed();
        return result;
    }
    return *read;
}

} // namespace velmora::accountbook
