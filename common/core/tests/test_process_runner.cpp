// The process runner against real programs: small shell scripts written into the scratch folder
// that record their arguments, so each test sees exactly which program ran and with what.
#include "ExecuteFichier.h"
#include "ScratchEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ExecuteFichier;

namespace {

// Scratch paths may hold blanks (the project can be cloned anywhere): quote them as programs.
QString quoted(const QString &path)
{
    return u'"' + path + u'"';
}

class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

class ProcessRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = velmora::test::scratchRoot() + "/runner/" + info->name();
        QDir(m_dir).removeRecursively();
        QDir().mkpath(m_dir);
        m_savedPath = qEnvironmentVariable("PATH");
    }
    void TearDown() override { qputenv("PATH", m_savedPath.toLocal8Bit()); }

    // A program that writes its arguments, one per line, into <dir>/<marker>.
    QString recorder(const QString &relativePath, const QString &marker, const QString &extra = {})
    {
        QString path = m_dir + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\n%1printf '%s\\n' \"$@\" > '%2/%3'\n")
                       .arg(extra, m_dir, marker)
                       .toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup |
                            QFile::ExeOther | QFile::ReadGroup | QFile::ReadOther);
        return path;
    }
    QStringList recorded(const QString &marker) const
    {
        QFile file(m_dir + "/" + marker);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not run>")};
        QString text = QString::fromUtf8(file.readAll());
        if (text.endsWith('\n'))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    bool ran(const QString &marker) const { return QFile::exists(m_dir + "/" + marker); }
    // A shell script that would run, written without its run bit.
    void writeProgramText(const QString &relativePath)
    {
        const QString path = m_dir + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1/ran-plain'\n").arg(m_dir).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    QString m_dir;
    QString m_savedPath;
};

TEST_F(ProcessRunnerTest, MissingProgramFails)
{
    EXPECT_FALSE(ShellAndWait(quoted(m_dir + "/nothing-here.exe"), false, 1));
    EXPECT_FALSE(ShellAndWait(quoted(m_dir + "/nothing-here.exe"), true, 1));
    EXPECT_FALSE(ShellAndWait(QString(), false, 1));
    EXPECT_FALSE(ShellAndWait(QStringLiteral("   "), true, 1));
}

TEST_F(ProcessRunnerTest, FileWithoutExecutePermissionFails)
{
    QFile file(m_dir + "/plain.exe");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(ShellAndWait(quoted(m_dir + "/plain.exe"), true, 1));
}

TEST_F(ProcessRunnerTest, ArgumentsAreSplitAtBlanksAndNeverInterpreted)
{
    const QString program = recorder("tool.exe", "args");
    const QString line = quoted(program) + R"(  Shell32,Control_RunDLL   desk.cpl a;b $(touch pwned) "q u" 'x' `id` > out | cat)";
    ASSERT_TRUE(ShellAndWait(line, true, 1));
    EXPECT_EQ(recorded("args"),
              QStringList({"Shell32,Control_RunDLL", "desk.cpl", "a;b", "$(touch", "pwned)", "\"q", "u\"", "'x'",
                           "`id`", ">", "out", "|", "cat"}));
    EXPECT_FALSE(QFile::exists(m_dir + "/pwned"));
    EXPECT_FALSE(QFile::exists(m_dir + "/out"));
}

TEST_F(ProcessRunnerTest, PlantedProgramAtAShorterPrefixNeverStarts)
{
    // "<dir>/Velmora" and "<dir>/Velmora Kestrel Essai/Modules/Sans" are planted; the module that
    // the suite names is missing, or present without its run bit, or runnable.
    recorder("Velmora", "planted-top");
    recorder("Velmora Kestrel Essai/Modules/Sans", "planted-beside");
    const QString module = m_dir + "/Velmora Kestrel Essai/Modules/Sans droit.exe";
    const auto nothingPlantedRan = [&] {
        EXPECT_FALSE(ran("planted-top"));
        EXPECT_FALSE(ran("planted-beside"));
    };

    EXPECT_FALSE(RunProgram(module, {}, true, 1));
    EXPECT_FALSE(ShellAndWait('"' + module + '"', true, 1));
    nothingPlantedRan();

    recorder("Velmora Kestrel Essai/Modules/Sans droit.exe", "module");
    QFile::setPermissions(module, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(RunProgram(module, {}, true, 1));
    EXPECT_FALSE(ShellAndWait('"' + module + '"', false, 1));
    EXPECT_FALSE(ShellAndWait('"' + module + "\" un", true, 1));
    nothingPlantedRan();
    EXPECT_FALSE(ran("module"));

    QFile::setPermissions(module, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(RunProgram(module, {"un deux"}, true, 1));
    EXPECT_EQ(recorded("module"), QStringList({"un deux"}));
    ASSERT_TRUE(ShellAndWait('"' + module + "\"  un   deux", true, 1));
    EXPECT_EQ(recorded("module"), QStringList({"un", "deux"}));
    nothingPlantedRan();

    // A bare name is never a path the suite names: RunProgram refuses it rather than search PATH.
    recorder("bin/Sans", "in-path");
    qputenv("PATH", (m_dir + "/bin:" + m_savedPath).toLocal8Bit());
    EXPECT_FALSE(RunProgram(QStringLiteral("Sans"), {}, true, 1));
    EXPECT_FALSE(ran("in-path"));
}

TEST_F(ProcessRunnerTest, CommandLineIsSplitByItsTextAlone)
{
    recorder("bin/pavucontrol", "mixer");
    recorder("bin/Dxdiag.exe", "dxdiag");
    recorder("Mes outils/outil", "tool");
    recorder("Mes", "mes");
    recorder("local-only", "local");
    qputenv("PATH", (m_dir + "/bin:" + m_savedPath).toLocal8Bit());
    // Relative paths from the scratch folder, whose own path may hold blanks.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(m_dir);

    struct Case
    {
        QString line;
        QString program; // empty: the line starts nothing
        QStringList arguments;
    } cases[] = {
        {"pavucontrol --tab=3", m_dir + "/bin/pavucontrol", {"--tab=3"}},
        {"  pavucontrol  ", m_dir + "/bin/pavucontrol", {}},
        {"\"pavucontrol\" x", m_dir + "/bin/pavucontrol", {"x"}},
        {"Dxdiag.exe /t report", m_dir + "/bin/Dxdiag.exe", {"/t", "report"}},
        {"Dxdiag", {}, {}},
        {"./bin/Dxdiag", {}, {}},
        {"\"./Mes outils/outil\" a  b", "./Mes outils/outil", {"a", "b"}},
        {"\"./Mes outils/outil\"", "./Mes outils/outil", {}},
        {"\"./Mes outils/outil", {}, {}},
        {"\"./Mes outils/outil\"x", {}, {}},
        // Unquoted, a path ends at its first blank, whether or not a file of that name exists.
        {"./Mes outils/outil a", "./Mes", {"outils/outil", "a"}},
        {"./Mes outils/rien", "./Mes", {"outils/rien"}},
        // A bare name is looked up in PATH only, never in the current folder.
        {"local-only", {}, {}},
        {"./local-only", "./local-only", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const auto resolved = resolveCommandLine(c.line);
        if (c.program.isEmpty()) {
            EXPECT_FALSE(resolved.has_value());
            continue;
        }
        ASSERT_TRUE(resolved.has_value());
        EXPECT_EQ(resolved->program, c.program);
        EXPECT_EQ(resolved->arguments, c.arguments);
    }
    QDir::setCurrent(saved);
}

// A bare name takes the first PATH folder that holds it as a runnable file: a file without its run
// bit, a folder of that name, a dangling link or a missing folder earlier in PATH hide nothing.
TEST_F(ProcessRunnerTest, PathLookUpTakesTheFirstRunnableFileInPathOrder)
{
    recorder("exec1/outil", "ran-exec1");
    recorder("exec2/outil", "ran-exec2");
    writeProgramText("plain/outil"); // no run bit
    QDir().mkpath(m_dir + "/folder/outil");
    recorder("folder/outil/outil", "ran-inside-folder");
    QDir().mkpath(m_dir + "/dangling");
    QFile::link(m_dir + "/nowhere/outil", m_dir + "/dangling/outil");
    QDir().mkpath(m_dir + "/linked");
    QFile::link(m_dir + "/exec2/outil", m_dir + "/linked/outil");
    QDir().mkpath(m_dir + "/empty");

    struct Case
    {
        QStringList folders; // ":" between them; "" stands for an empty entry
        QString found;       // the folder whose program runs; empty: none
    } cases[] = {
        {{"exec1"}, "exec1"},
        {{"exec1", "exec2"}, "exec1"},
        {{"exec2", "exec1"}, "exec2"},
        {{"plain", "exec1"}, "exec1"},
        {{"folder", "exec1"}, "exec1"},
        {{"plain", "folder", "exec2", "exec1"}, "exec2"},
        {{"folder", "plain", "empty", "exec1", "exec2"}, "exec1"},
        {{"dangling", "missing", "exec2"}, "exec2"},
        {{"", "empty", "", "exec1"}, "exec1"},
        {{"linked", "exec1"}, "linked"},
        {{"exec1", "linked"}, "exec1"},
        {{"plain", "folder", "dangling", "empty"}, ""},
        {{}, ""},
    };
    const QString saved = QDir::currentPath();
    QDir::setCurrent(m_dir + "/exec1"); // the current folder is never searched
    for (const Case &c : cases) {
        QStringList entries;
        for (const QString &folder : c.folders)
            entries.append(folder.isEmpty() ? QString() : m_dir + "/" + folder);
        const QString path = entries.join(u':');
        SCOPED_TRACE(c.folders.join(u':').toStdString());
        qputenv("PATH", path.toLocal8Bit());
        const QString expected = c.found.isEmpty() ? QString() : m_dir + "/" + c.found + "/outil";
        EXPECT_EQ(findInPath(QStringLiteral("outil")), expected);
        const auto resolved = resolveCommandLine(QStringLiteral("outil un"));
        EXPECT_EQ(resolved.has_value(), !c.found.isEmpty());
        if (resolved) {
            EXPECT_EQ(resolved->program, expected);
        }
        for (const char *marker : {"ran-exec1", "ran-exec2", "ran-inside-folder"})
            QFile::remove(m_dir + "/" + marker);
        EXPECT_EQ(ShellAndWait(QStringLiteral("outil un"), true, 1), !c.found.isEmpty());
        if (!c.found.isEmpty()) {
            EXPECT_EQ(recorded(c.found == "linked" ? "ran-exec2" : "ran-" + c.found), QStringList({"un"}));
        }
        EXPECT_FALSE(ran("ran-inside-folder"));
        EXPECT_FALSE(ran("ran-plain"));
    }
    QDir::setCurrent(saved);
}

TEST_F(ProcessRunnerTest, WaitKeepsTheCallerResponsiveUntilTheProgramEnds)
{
    const QString program = recorder("slow.exe", "slow", "sleep 0.4\n");
    PaintCounter window;
    window.resize(100, 50);
    window.show();
    QCoreApplication::processEvents();
    const int paintsBefore = window.paints;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        window.update();
    });
    timer.start(10);
    ASSERT_TRUE(ShellAndWait(quoted(program) + " fini", true, 1));
    EXPECT_EQ(recorded("slow"), QStringList({"fini"}));
    EXPECT_GT(ticks, 3) << "the caller's events must be processed during the wait";
    EXPECT_GT(window.paints - paintsBefore, 3) << "the caller's window must repaint during the wait";
}

TEST_F(ProcessRunnerTest, WaitSurvivesAStartFromInsideTheWait)
{
    const QString outer = recorder("outer.exe", "outer", "sleep 0.3\n");
    const QString inner = recorder("inner.exe", "inner");
    bool innerResult = false;
    QTimer::singleShot(20, [&] { innerResult = ShellAndWait(quoted(inner) + " nested", true, 1); });
    ASSERT_TRUE(ShellAndWait(quoted(outer), true, 1));
    EXPECT_TRUE(innerResult);
    EXPECT_EQ(recorded("inner"), QStringList({"nested"}));
}

TEST_F(ProcessRunnerTest, WithoutWaitReturnsWhileTheProgramRuns)
{
    const QString program = recorder("long.exe", "long", "sleep 1.5\n");
    ASSERT_TRUE(ShellAndWait(quoted(program), false, 1));
    EXPECT_FALSE(ran("long")) << "the call must not wait for the program";
    QElapsedTimer timer;
    timer.start();
    while (!ran("long") && timer.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_TRUE(ran("long")) << "the detached program must run to its end";
}

TEST_F(ProcessRunnerTest, FailingProgramStillCountsAsStarted)
{
    const QString program = recorder("fails.exe", "fails", "trap 'exit 3' EXIT\n");
    EXPECT_TRUE(ShellAndWait(quoted(program), true, 1));
}

} // namespace

// An opener's verdict decides: success or failure when it ends within its time, "started" when it
// still runs then (it runs what it opened in front); it gets its arguments untouched.
TEST_F(ProcessRunnerTest, AnOpenersVerdictDecides)
{
    const struct
    {
        const char *what;
        QString script; // the lines before the recorder's own
        bool opened;
    } cases[] = {
        {"ends with success", "", true},
        {"finds nothing to open with", "echo 'xdg-open: no method available' >&2; exit 3\n", false},
        {"killed", "kill -9 $$\n", false},
        {"runs what it opened in front", "printf '%s\\n' \"$@\" > '" + m_dir + "/front'; sleep 5\n", true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString marker = QStringLiteral("opener%1").arg(++n);
        // The recorder's line comes after the script, so only an opener that gets there writes it.
        const QString opener = recorder("bin " + marker + "/xdg-open", marker, c.script);
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(RunOpener(opener, {"/home/marie dupont/$(x)", "é"}), c.opened);
        if (QString(c.what).startsWith("runs")) {
            EXPECT_GE(elapsed.elapsed(), OpenerVerdictMs);
        }
        if (c.opened && c.script.isEmpty()) {
            EXPECT_EQ(recorded(marker), QStringList({"/home/marie dupont/$(x)", "é"}));
        }
    }
    EXPECT_FALSE(RunOpener(m_dir + "/absent/xdg-open", {}));
    EXPECT_FALSE(RunOpener(QStringLiteral("xdg-open"), {})) << "a bare name is never looked up";
}
