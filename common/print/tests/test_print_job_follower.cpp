// Following a job on the print server until it ends, against a fake server that plays the job's
// life look by look; and the server's English words said in French.
#include "PrintJobFollower.h"
#include "PrintServerWords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A job whose state at each look is the next of `looks` (the last one stays), on a queue whose state
// is `queue`.
class FakePrintServer final : public PrintServer
{
public:
    // Each queue name asked is recorded, so the test can check that the instance after the slash
    // was cut off.
    PrintQueueState queueState(const QString &name) override
    {
        askedQueues.append(name);
        return queue;
    }
    QList<PrintServerJob> jobs(const QString &) override { return {}; }
    // Each call counts as one look, so lookCount shows how often the follower polled.
    PrintServerJob job(int id) override
    {
        ++lookCount;
        // With no looks scripted, the answer is an empty job, as from a server that knows nothing
        // of it.
        if (looks.isEmpty())
            return {};
        // Looks are taken one by one, but the last is kept, so a job stays in its final state
        // however often it is asked. For example, {Pending, Processing, Completed} answers
        // Pending, then Processing, then Completed on every later look.
        PrintServerJob job = looks.size() > 1 ? looks.takeFirst() : looks.constFirst();
        // An empty PrintServerJob{} keeps id 0, so it still reads as no answer; every other look
        // takes the asked id, such as 42.
        if (job.id != 0)
            job.id = id;
        return job;
    }
    bool cancelJob(int id) override
    {
        cancelled.append(id);
        return cancelWorks;
    }
    PrintServerError lastError() override { return error; }

    QList<PrintServerJob> looks;
    // These are the same values the first test calls idle; its paused queue differs in the second
    // field and the message.
    PrintQueueState queue{true, false, true, true, {}};
    // This is what cancelJob() answers; the two stopped cases use it to choose between a job taken
    // out of its queue and one that stays stopped there.
    bool cancelWorks = true;
    // lastError() returns this, and the follower reads it when a look answers with an empty job.
    PrintServerError error;
    int lookCount = 0;
    QList<int> cancelled;
    QStringList askedQueues;
};

// Builds one look with id 1, which the fake replaces with the asked id. The default reason
// job-printing is dropped by frenchJobReasons (checked below), so nothing is appended to the text.
PrintServerJob state(int s, const QString &printerMessage = {}, const QStringList &reasons = {"job-printing"})
{
    PrintServerJob job;
    job.id = 1;
    job.state = s;
    job.printerMessage = printerMessage;
    job.reasons = reasons;
    return job;
}

// Short bounds keep each wait well under a second. The wait test reads pendingMs and totalMs from
// them.
constexpr PrintJobFollower::Bounds Quick{5, 60, 250};

// Counts paint events, so the wait test can show the window was repainted while follow() was
// blocking.
class PaintCounter final : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

// Each case scripts the job's looks, the queue, the cancel answer and the server error. It then
// checks the outcome kind, its exact French text, and which job ids were cancelled.
TEST(PrintJobFollowerTest, EachEndOfAJobIsToldAsItIs)
{
    struct Case
    {
        const char *name;
        QList<PrintServerJob> looks;
        PrintQueueState queue;
        bool cancelWorks;
        PrintServerError error;
        PrintJobOutcome::Kind kind;
        QString text;
        QList<int> cancelled;
    };
    const PrintQueueState idle{true, false, true, true, {}};
    const PrintQueueState paused{true, true, true, true, "Paused"};
    // Both stopped cases cancel job 42 whether or not cancelling works; only the wording changes
    // with cancelWorks. No other end cancels anything.
    const Case cases[] = {
        {"completed after processing", {state(IppJobPending), state(IppJobProcessing), state(IppJobCompleted)}, idle,
         true, {}, PrintJobOutcome::Printed, "", {}},
        {"pending a while, then printed: the wait for a pending job starts again",
         {state(IppJobPending), state(IppJobPending), state(IppJobProcessing), state(IppJobPending),
          state(IppJobCompleted)},
         idle, true, {}, PrintJobOutcome::Printed, "", {}},
        // A file device in a missing folder: the server stops the job and leaves the queue idle.
        {"stopped, taken out of the queue", {state(IppJobProcessing), state(IppJobStopped)}, idle, true, {},
         PrintJobOutcome::Failed,
         "L'imprimante « Bureau » a arrêté le document en cours d'impression : il n'a pas été imprimé et a été "
         "retiré de sa file.",
         {42}},
        {"stopped, the server keeps it", {state(IppJobStopped)}, idle, false, {}, PrintJobOutcome::Failed,
         "L'imprimante « Bureau » a arrêté le document en cours d'impression : il n'a pas été imprimé et reste "
         "arrêté dans sa file.",
         {42}},
        {"aborted by a failing backend",
         {state(IppJobProcessing),
          state(IppJobAborted, "Unable to execute backend command line: No such file or directory",
                {"processing-to-stop-point"})},
         idle, true, {}, PrintJobOutcome::Failed,
         "L'imprimante « Bureau » a abandonné le document : il n'a pas été imprimé. (le programme d'envoi à "
         "l'imprimante n'a pas pu être lancé : fichier ou dossier introuvable)",
         {}},
        {"aborted, an English word unknown here kept after the sentence",
         {state(IppJobAborted, "Printer on fire.")}, idle, true, {}, PrintJobOutcome::Failed,
         "L'imprimante « Bureau » a abandonné le document : il n'a pas été imprimé. (Printer on fire.)", {}},
        {"cancelled by the operator", {state(IppJobCanceled, "", {"job-canceled-by-operator"})}, idle, true, {},
         PrintJobOutcome::Failed,
         "Le document envoyé à l'imprimante « Bureau » a été annulé : il n'a pas été imprimé. (annulé par "
         "l'administrateur de l'imprimante)",
         {}},
        {"pending on a queue that was paused", {state(IppJobPending)}, paused, true, {}, PrintJobOutcome::Failed,
         "L'imprimante « Bureau » s'est arrêtée : le document attend dans sa file et n'est pas encore imprimé. (mise "
         "en pause)",
         {}},
        {"pending behind a printer that is off", {state(IppJobPending, "Waiting for printer to become available.")},
         idle, true, {}, PrintJobOutcome::Waiting,
         "Le document attend dans la file de l'imprimante « Bureau » : il n'est pas encore imprimé et le sera dès "
         "qu'elle sera prête. (en attente de l'imprimante)",
         {}},
        {"held until a set time", {state(IppJobHeld, "", {"job-hold-until-specified"})}, idle, true, {},
         PrintJobOutcome::Waiting,
         "Le document attend dans la file de l'imprimante « Bureau » : il n'est pas encore imprimé et le sera dès "
         "qu'elle sera prête. (retenu jusqu'à une heure fixée)",
         {}},
        {"processing on and on: a printer that is not connected",
         {state(IppJobProcessing, "Printer not connected; will retry in 30 seconds.")}, idle, true, {},
         PrintJobOutcome::StillPrinting,
         "L'imprimante « Bureau » n'a pas fini d'imprimer le document : il reste dans sa file jusqu'à la fin de "
         "l'impression. (imprimante non connectée ; nouvel essai dans 30 secondes)",
         {}},
        {"the server no longer answers", {state(IppJobProcessing), PrintServerJob{}}, idle, true,
         {0x0502, "No such file or directory"}, PrintJobOutcome::StillPrinting,
         "Le serveur d'impression ne dit plus rien du document envoyé à l'imprimante « Bureau » : rien ne dit qu'il "
         "a été imprimé. (le serveur d'impression ne répond pas)",
         {}},
    };
    // A fresh fake per case, so lookCount, cancelled and askedQueues start empty.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakePrintServer server;
        server.looks = c.looks;
        server.queue = c.queue;
        server.cancelWorks = c.cancelWorks;
        server.error = c.error;
        // The texts name the printer « Bureau » with its instance "/recto" dropped, and job 42 is
        // the id expected in cancelled.
        const PrintJobOutcome outcome = PrintJobFollower(server, "Bureau/recto", Quick).follow(42);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_EQ(server.cancelled, c.cancelled);
        for (const QString &asked : server.askedQueues)
            EXPECT_EQ(asked, "Bureau") << "the queue without its instance";
    }
}

// While the job waits, timers run and windows are painted; the wait ends at its bounds.
TEST(PrintJobFollowerTest, TheWaitKeepsTheEventLoopRunningAndHasABound)
{
    // A job that never ends must still let timers and paints run, and must be given up once its
    // bound has passed.
    struct Case
    {
        const char *name;
        int state;
        int atLeastMs; // the bound that ends it
    } cases[] = {{"pending", IppJobPending, Quick.pendingMs}, {"processing", IppJobProcessing, Quick.totalMs}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakePrintServer server;
        // A single look keeps the job in that state forever, so only a bound can end the wait.
        server.looks = {state(c.state)};
        PaintCounter window;
        window.resize(200, 100);
        window.show();
        // Lets the first paint happen before the count is reset, so paints counts only the
        // repaints made during the wait.
        QCoreApplication::processEvents();
        window.paints = 0;
        int ticks = 0;
        QTimer other;
        // A 1 ms timer asks for a repaint on each tick. Ticks and paints can grow only if follow()
        // runs the event loop while it waits.
        QObject::connect(&other, &QTimer::timeout, [&] {
            ++ticks;
            window.update();
        });
        other.start(1);
        QElapsedTimer clock;
        clock.start();
        // follow() blocks this function, so any tick or paint counted here happened inside it.
        const PrintJobOutcome outcome = PrintJobFollower(server, "Bureau", Quick).follow(7);
        const qint64 waited = clock.elapsed();
        EXPECT_NE(outcome.kind, PrintJobOutcome::Printed);
        // A pending job is given up at pendingMs; a processing one only at totalMs.
        EXPECT_GE(waited, c.atLeastMs) << "the job is not given up on before its bound";
        EXPECT_GT(ticks, 0) << "other timers ran during the wait";
        EXPECT_GT(window.paints, 0) << "the window was painted during the wait";
        EXPECT_GT(server.lookCount, 2) << "the server was asked again and again";
    }

}

// Covers the translation of whole server messages, case and a trailing period ignored ("paused."
// matches "Paused"). Quoted names and paths are carried into the French sentence. Words that are
// unknown or already French stay as they are, and a blank word gives an empty text.
TEST(PrintServerWordsTest, EnglishWordsOfTheServerInFrench)
{
    struct Case
    {
        QString english;
        QString french;
    } cases[] = {
        {"Paused", "mise en pause"},
        {"paused.", "mise en pause"},
        {"Rejecting Jobs", "refuse les travaux"},
        {"The printer or class does not exist.", "l'imprimante n'existe pas sur le serveur d'impression"},
        {"Not allowed to print.", "impression non autorisée"},
        {"Destination \"Bureau\" is not accepting jobs.", "l'imprimante « Bureau » refuse les travaux"},
        {"Unable to connect to printer; will retry in 10 seconds.",
         "connexion à l'imprimante impossible ; nouvel essai dans 10 secondes"},
        {"Unable to open device file \"/dev/lp0\": Permission denied",
         "le périphérique « /dev/lp0 » n'a pas pu être ouvert : permission refusée"},
        {"Printer stopped due to backend errors; please consult the error_log file for details.",
         "imprimante arrêtée après des erreurs de son programme d'envoi ; le journal du serveur d'impression en dit "
         "plus"},
        // Words already French (an administrator's reason), and unknown ones, stay as they are.
        {"Arrêtée pour les tests", "Arrêtée pour les tests"},
        {"Toner low.", "Toner low."},
        {"  ", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(frenchServerWord(c.english), c.french) << c.english.toStdString();

    // An error translates by its code together with its message. The same code 0x0400 translates
    // "Paused" but leaves "Bad request" in English, and "not accepting jobs" comes out without the
    // printer's name here.
    struct Status
    {
        PrintServerError error;
        QString french;
    } statuses[] = {
        {{0x0406, "The printer or class does not exist."}, "l'imprimante n'existe pas sur le serveur d'impression"},
        {{0x0403, "Forbidden"}, "impression non autorisée"},
        {{0x0401, "Not allowed to print."}, "impression non autorisée"},
        {{0x0506, "Destination \"Bureau\" is not accepting jobs."}, "l'imprimante refuse les travaux"},
        {{0x0502, "Connection refused"}, "le serveur d'impression ne répond pas"},
        {{0x0400, "Paused"}, "mise en pause"},
        {{0x0400, "Bad request"}, "Bad request"},
    };
    for (const Status &s : statuses)
        EXPECT_EQ(frenchServerError(s.error), s.french) << s.error.message.toStdString();

    // Translated reasons are joined with ", ". job-printing, processing-to-stop-point and an
    // unknown reason give nothing.
    EXPECT_EQ(frenchJobReasons({"job-printing", "aborted-by-system", "processing-to-stop-point", "no-such-reason",
                                "document-format-error"}),
              "abandonné par le serveur d'impression, le document n'a pas pu être lu");
    // When every reason is dropped, the text is empty.
    EXPECT_EQ(frenchJobReasons({"job-printing", "none"}), "");
    // An empty server word leaves the sentence as it is, with no parentheses added.
    EXPECT_EQ(withServerWord("Rien n'a été imprimé.", ""), "Rien n'a été imprimé.");
}
