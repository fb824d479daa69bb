// The start of every program, tried on the built programs of the suite folder ($VELMORA_SUITE_DIR)
// with no display at all: the command line's answers in French and English, wrong options and
// arguments, the message when no display is found; and, in this process, the FILE argument, the
// options left to QApplication and the desktop file names against the packaged desktop entries.
#include "ProgramStart.h"
#include "SuiteIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The suite folder that ctest names; the build's own when the variable does not reach the test.
QString suiteFolder()
{
    const QString folder = qEnvironmentVariable("VELMORA_SUITE_DIR");
    return folder.isEmpty() ? QStringLiteral(VELMORA_BUILT_SUITE_DIR) : folder;
}

QString programPath(const SuiteProgram &program)
{
    return program.name == SuiteName
               ? suiteFolder() + u'/' + program.name
               : suiteFolder() + QStringLiteral("/Modules/") + program.name + QStringLiteral(".exe");
}

struct Outcome
{
    int exitCode = -1;
    QString out, err;
};

// Runs a program with no display: whatever tried to open a window would fail.
Outcome run(const SuiteProgram &program, const QStringList &arguments,
            const QList<QPair<QString, QString>> &variables)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_ALL", "LC_MESSAGES",
                             "LANGUAGE", "WAYLAND_SOCKET"})
        env.remove(QString::fromLatin1(name));
    for (const auto &[name, value] : variables)
        env.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(programPath(program), arguments);
    Outcome result;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("<crashed or hung> ") + QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

const QList<QPair<QString, QString>> French = {{"LANG", "fr_FR.UTF-8"}};
const QList<QPair<QString, QString>> English = {{"LANG", "en_US.UTF-8"}};

TEST(ProgramStart, EveryProgramIsBuilt)
{
    EXPECT_EQ(suitePrograms().size(), 18);
    for (const SuiteProgram &program : suitePrograms())
        EXPECT_TRUE(QFileInfo(programPath(program)).isExecutable()) << programPath(program).toStdString();
}

// The messages locale: LC_ALL, then LC_MESSAGES, then LANG, the first one set deciding.
TEST(ProgramStart, HelpAndVersionAnswerOnStandardOutputInTheUsersLanguage)
{
    const struct
    {
        const char *what;
        QList<QPair<QString, QString>> variables;
        bool french;
    } locales[] = {
        {"LANG French", French, true},
        {"LANG English", English, false},
        {"no locale at all", {}, false},
        {"LANG C", {{"LANG", "C"}}, false},
        {"LC_ALL French over LANG English", {{"LANG", "en_US.UTF-8"}, {"LC_ALL", "fr_CA.UTF-8"}}, true},
        {"LC_ALL English over LANG French", {{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", "en_GB.UTF-8"}}, false},
        {"LC_MESSAGES French over LANG English",
         {{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "fr_BE.UTF-8"}},
         true},
        {"empty LC_ALL leaves it to LANG", {{"LANG", "fr_FR.UTF-8"}, {"LC_ALL", ""}}, true},
    };
    for (const SuiteProgram &program : suitePrograms()) {
        for (const auto &locale : locales) {
            for (const char *option : {"--help", "-h"}) {
                SCOPED_TRACE(program.name.toStdString() + " " + option + ", " + locale.what);
                const Outcome r = run(program, {QString::fromLatin1(option)}, locale.variables);
                EXPECT_EQ(r.exitCode, 0);
                EXPECT_EQ(r.err, "");
                const QString usage =
                    (locale.french ? QStringLiteral("Utilisation : ") : QStringLiteral("Usage: ")) +
                    programPath(program) + QStringLiteral(" [options]") +
                    (program.takesFile() ? (locale.french ? " [fichier]" : " [file]") : "") + u'\n';
                EXPECT_TRUE(r.out.startsWith(usage)) << r.out.toStdString();
                EXPECT_TRUE(r.out.contains(locale.french ? program.descriptionFr : program.descriptionEn));
                EXPECT_TRUE(r.out.contains(locale.french ? "-h, --help     Affiche cette aide et quitte.\n"
                                                         : "-h, --help     Shows this help and exits.\n"));
                EXPECT_TRUE(r.out.contains(locale.french ? "--version  Affiche la version et quitte.\n"
                                                         : "--version  Shows the version and exits.\n"));
                EXPECT_EQ(
                    r.out.contains(locale.french ? program.fileDescriptionFr : program.fileDescriptionEn) &&
                        r.out.contains(locale.french ? "Arguments :\n" : "Arguments:\n"),
                    program.takesFile());
                // Qt's own options are accepted but not advertised.
                EXPECT_FALSE(r.out.contains("platform"));
            }
        }
        SCOPED_TRACE(program.name.toStdString() + " --version");
        const Outcome r = run(program, {"--version"}, French);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, program.name == SuiteName
                             ? QStringLiteral("Velmora Kestrel 1.0.0\n")
                             : program.name + QStringLiteral(" 1.0.0 (Velmora Kestrel)\n"));
        // Qt's options before the answer do not stand in its way, nor does a file.
        const QStringList withQtOptions = program.takesFile()
                                              ? QStringList{"-style", "fusion", "livre.ccp", "-v"}
                                              : QStringList{"-style", "fusion", "-reverse", "-v"};
        EXPECT_EQ(run(program, withQtOptions, English).out, r.out);
    }
}

// Wrong options and arguments: the reason and the usage on standard error, exit code 2, no window.
TEST(ProgramStart, WrongOptionsAndArgumentsAreRefusedWithTheUsage)
{
    for (const SuiteProgram &program : suitePrograms()) {
        const struct
        {
            QStringList arguments;
            const char *french, *english;
        } cases[] = {
            {{"--bogus"}, "Option inconnue \"bogus\".", "Unknown option 'bogus'."},
            {{"-x"}, "Option inconnue \"x\".", "Unknown option 'x'."},
            {{"--help=3"}, "Valeur inattendue après \"--help\".", "Unexpected value after '--help'."},
            {{"-platform"}, "Valeur manquante après \"-platform\".", "Missing value after '-platform'."},
            {program.takesFile() ? QStringList{"un", "deux"} : QStringList{"deux"},
             "Argument inattendu : \"deux\".", "Unexpected argument: \"deux\"."},
            {program.takesFile() ? QStringList{"--", "un", "deux"} : QStringList{"--", "deux"},
             "Argument inattendu : \"deux\".", "Unexpected argument: \"deux\"."},
        };
        for (const auto &c : cases) {
            for (const bool french : {true, false}) {
                SCOPED_TRACE(program.name.toStdString() + " " + c.arguments.join(' ').toStdString() +
                             (french ? ", French" : ", English"));
                const Outcome r = run(program, c.arguments, french ? French : English);
                EXPECT_EQ(r.exitCode, UsageError);
                EXPECT_EQ(r.out, "");
                const QString reason = QString::fromUtf8(french ? c.french : c.english);
                EXPECT_TRUE(r.err.startsWith(reason + "\n\n" + (french ? "Utilisation : " : "Usage: ")))
                    << r.err.toStdString();
                EXPECT_TRUE(r.err.contains(french ? program.descriptionFr : program.descriptionEn));
            }
        }
    }
}

// With no display, or one that does not answer, each program says so in both languages and ends
// with 1 (Qt alone aborts, exit 134, with its advice to reinstall).
TEST(ProgramStart, NoDisplayIsSaidInFrenchAndEnglish)
{
    // A display number that nothing serves on this machine.
    int unused = 7391;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused)))
        ++unused;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(runtime.isEmpty());
    const struct
    {
        const char *what;
        QList<QPair<QString, QString>> variables;
    } cases[] = {
        {"no display variable, French", French},
        {"no display variable, English", English},
        {"a display that does not answer",
         {{"LANG", "fr_FR.UTF-8"}, {"DISPLAY", QStringLiteral(":%1").arg(unused)}}},
        {"a display that does not answer, X11 asked for",
         {{"DISPLAY", QStringLiteral(":%1").arg(unused)}, {"QT_QPA_PLATFORM", "xcb"}}},
        {"a Wayland display that does not answer",
         // An absolute socket path, short whatever the depth of the clone (a socket's path is
         // limited to 108 bytes), in a folder that does not exist.
         {{"WAYLAND_DISPLAY", "/nonexistent-velmora-kestrel/wayland-aucun"},
          {"QT_QPA_PLATFORM", "wayland"},
          {"XDG_RUNTIME_DIR", runtime}}},
    };
    for (const SuiteProgram &program : suitePrograms()) {
        for (const auto &c : cases) {
            SCOPED_TRACE(program.name.toStdString() + ", " + c.what);
            const Outcome r = run(program, {}, c.variables);
            EXPECT_EQ(r.exitCode, NoDisplayError);
            EXPECT_EQ(r.out, "");
            // Qt's own words while it looked for a display are held back; the two lines say it all.
            EXPECT_EQ(r.err, program.name +
                                 " : aucun affichage graphique n'a été trouvé (vérifiez DISPLAY ou "
                                 "WAYLAND_DISPLAY).\n" +
                                 program.name +
                                 ": no graphical display was found (check DISPLAY or "
                                 "WAYLAND_DISPLAY).\n");
        }
    }
}

// In this process (whose QApplication exists already): what the program keeps of its command line,
// and the desktop file name that matches its windows to its desktop entry.
TEST(ProgramStart, FileArgumentQtOptionsAndDesktopFileName)
{
    const struct
    {
        const char *program;
        QStringList arguments;
        const char *file;
        QStringList forQt;
    } cases[] = {
        {"Ledgerly", {}, "", {}},
        {"Ledgerly", {"livre.ccp"}, "livre.ccp", {}},
        {"Ledgerly", {"--", "-x.ccp"}, "-x.ccp", {}},
        {"Ledgerly", {"--", "--help"}, "--help", {}},
        {"CoverSmith",
         {"-platform", "offscreen", "Été à Paris.film"},
         "Été à Paris.film",
         {"-platform", "offscreen"}},
        {"CipherPad", {"--style=fusion", "-reverse", "-", "--", "-"}, "", {}}, // two files: refused below
        {"CipherPad", {"--style=fusion", "-reverse", "--", "-"}, "-", {"--style=fusion", "-reverse"}},
        {"Velmora Kestrel", {"-display", ":1", "--"}, "", {"-display", ":1"}},
        {"ExplorerRun", {}, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arguments.join(' ').toStdString());
        QList<QByteArray> storage{QByteArray(c.program)};
        for (const QString &argument : c.arguments)
            storage.append(argument.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &argument : storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int argc = int(storage.size());
        const bool refused = QString(c.program) == "CipherPad" && c.arguments.count("-") == 2;
        if (refused) {
            ::testing::internal::CaptureStderr();
            const ProgramStart start = prepareProgramStart(argc, argv.data(), QString::fromUtf8(c.program));
            const std::string err = ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(start.exitCode, UsageError);
            EXPECT_NE(err.find("Argument inattendu : \"-\"."), std::string::npos) << err;
            continue;
        }
        const ProgramStart start = prepareProgramStart(argc, argv.data(), QString::fromUtf8(c.program));
        EXPECT_FALSE(start.exitCode.has_value());
        EXPECT_EQ(start.file, QString::fromUtf8(c.file));
        QStringList forQt;
        for (int i = 1; i < argc; ++i)
            forQt.append(QString::fromLocal8Bit(argv[size_t(i)]));
        EXPECT_EQ(forQt, c.forQt);
        EXPECT_EQ(argv[size_t(argc)], nullptr);
        EXPECT_EQ(QString::fromLocal8Bit(argv[0]), QString::fromUtf8(c.program));
        EXPECT_EQ(QGuiApplication::desktopFileName(),
                  suiteProgram(QString::fromUtf8(c.program))->desktopFileName);
    }

    // Each program's desktop file name is that of its packaged desktop entry; the tool launchers,
    // which have none, belong to the suite's entry.
    const QDir entries(QStringLiteral(VELMORA_DESKTOP_ENTRIES));
    for (const SuiteProgram &program : suitePrograms()) {
        SCOPED_TRACE(program.name.toStdString());
        const bool tool = program.name.endsWith("Run");
        EXPECT_EQ(program.desktopFileName, program.name == SuiteName || tool
                                               ? QStringLiteral("velmora-kestrel")
                                               : "velmora-kestrel-" + program.name.toLower());
        EXPECT_TRUE(entries.exists(program.desktopFileName + ".desktop.in"));
    }
    EXPECT_EQ(entries.entryList({"*.desktop.in"}).size(), 9);
}

} // namespace
