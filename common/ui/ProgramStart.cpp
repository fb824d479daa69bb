/*
 * Prepares each suite program before its QApplication exists, using a fixed list of SuiteProgram
 * records to find the program by name. A first, quiet parse of the command line decides the path.
 * On a normal start, argv is cut down to Qt's own options, the desktop file name is set and a
 * message handler is installed. Otherwise, a QCoreApplication and a French translator are set up
 * so that Qt's usage words can be printed with the help, version or complaint. The handler and the
 * release routine share one DisplayGuard under a mutex. Messages logged before a platform exists
 * are held, and a fatal platform-plugin message ends the program. When the application is
 * constructed, the previous handler is put back and the held messages are replayed.
 */
#include "ProgramStart.h"

#include "SuiteIdentity.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace velmora {

namespace {

using namespace Qt::StringLiterals;

QList<SuiteProgram> buildPrograms()
{
    const QString launcherEntry = u"velmora-kestrel"_s;
    // plain leaves the four file fields empty, so takesFile() is false; only the records written
    // out in full (Ledgerly, CoverSmith, CipherPad) take a file.
    const auto plain = [](const QString &name, const QString &entry, const QString &fr, const QString &en) {
        return SuiteProgram{name, entry, fr, en, {}, {}, {}, {}};
    };
    const auto module = [&](const QString &name, const QString &fr, const QString &en) {
        // The desktop entry is derived from the name: "FolderLens" gives
        // "velmora-kestrel-folderlens".
        return plain(name, u"velmora-kestrel-"_s + name.toLower(), fr, en);
    };
    // The tool launchers have no desktop entry of their own: they belong to the suite's entry, so
    // that a message of theirs is shown under the suite's name and icon.
    const auto tool = [&](const QString &name, const QString &fr, const QString &en) {
        return plain(name, launcherEntry, fr, en);
    };
    // The launcher's record is named SuiteName, so suiteProgram(SuiteName) finds it.
    QList<SuiteProgram> programs{
        plain(
            SuiteName, launcherEntry,
            u"Lanceur de la suite Velmora Kestrel : liste les modules et démarre celui que vous choisissez."_s,
            u"Launcher of the Velmora Kestrel suite: lists the modules and starts the one you choose."_s),
        {u"Ledgerly"_s, u"velmora-kestrel-ledgerly"_s,
         u"Gestionnaire de carnets de comptes : dépôts, retraits et solde."_s,
         u"Account book manager: deposits, withdrawals and balance."_s, u"fichier"_s, u"file"_s,
         u"Le carnet de comptes (.ccp) à ouvrir."_s, u"The account book (.ccp) to open."_s},
        {u"CoverSmith"_s, u"velmora-kestrel-coversmith"_s,
         u"Créateur de jaquettes de films (description .film et image)."_s,
         u"Movie jacket creator (.film description and cover picture)."_s, u"fichier"_s, u"file"_s,
         u"La jaquette (.film) à ouvrir."_s, u"The jacket (.film) to open."_s},
        module(u"FolderLens"_s,
               u"Analyse et comparaison de deux répertoires.\n"
               u"Après « Comparer », dans la liste qui a le focus, F8 va au fichier marqué suivant "
               u"et Maj+F8 au précédent ; le menu contextuel des listes (ou la touche Menu) offre "
               u"« Comparer le contenu », qu'Échap arrête."_s,
               u"Analyses and compares two folders.\n"
               u"After \"Comparer\", in the focused list, F8 goes to the next marked file and "
               u"Shift+F8 to the previous one; the lists' context menu (or the Menu key) offers "
               u"\"Comparer le contenu\", which Escape stops."_s),
        {u"CipherPad"_s, u"velmora-kestrel-cipherpad"_s,
         u"Chiffrement et déchiffrement de fichiers avec une clé.\n\n"
         u"Un fichier .cfd n'est protégé que d'un coup d'œil : qui connaît un morceau du\n"
         u"texte en retrouve la clé, et un fichier modifié se déchiffre sans avertissement.\n"
         u"Une destination nommée « .age » est chiffrée au format age v1 avec un mot de\n"
         u"passe (scrypt, ChaCha20-Poly1305) : sans le mot de passe le contenu reste\n"
         u"secret, et toute modification du fichier est détectée et refusée au\n"
         u"déchiffrement. Ces fichiers s'ouvrent aussi avec « age -d »."_s,
         u"Encrypts and decrypts files with a key.\n\n"
         u"A .cfd file is protected from a casual look only: whoever knows part of the\n"
         u"text recovers the key, and a changed file decrypts without a warning. A\n"
         u"destination named \".age\" is encrypted in the age v1 format with a passphrase\n"
         u"(scrypt, ChaCha20-Poly1305): without the passphrase its content stays secret,\n"
         u"and any change to the file is detected and refused on decryption. Such files\n"
         u"also open with \"age -d\"."_s,
         u"fichier"_s, u"file"_s,
         u"Le fichier à chiffrer ou à déchiffrer (.cfd, .age...)."_s,
         u"The file to encrypt or decrypt (.cfd, .age...)."_s},
        module(u"SweepSys"_s,
               u"Nettoyage du système : documents récents, répertoire temporaire et corbeille."_s,
               u"System cleaner: recent documents, temporary folder and trash."_s),
        module(u"MemGauge"_s, u"Moniteur de mémoire."_s, u"Memory monitor."_s),
        module(u"DriveOpen"_s, u"Ouvre un lecteur dans le gestionnaire de fichiers."_s,
               u"Opens a drive in the file manager."_s),
        module(u"KeyFeeder"_s, u"Assistant de saisie de clés de produit."_s,
               u"Product-key entry assistant."_s),
        tool(u"SoundPanelRun"_s, u"Ouvre les réglages du son, puis se termine."_s,
             u"Opens the sound settings, then ends."_s),
        tool(u"DisplayPanelRun"_s, u"Ouvre les réglages de l'affichage, puis se termine."_s,
             u"Opens the display settings, then ends."_s),
        tool(u"DxDiagRun"_s, u"Ouvre l'outil d'informations sur le matériel, puis se termine."_s,
             u"Opens the hardware information tool, then ends."_s),
        tool(u"ClockPanelRun"_s, u"Ouvre les réglages de la date et de l'heure, puis se termine."_s,
             u"Opens the date and time settings, then ends."_s),
        tool(u"ControlPanelRun"_s, u"Ouvre les paramètres du bureau, puis se termine."_s,
             u"Opens the desktop settings, then ends."_s),
        tool(u"WinverRun"_s, u"Affiche la version du système, puis se termine."_s,
             u"Shows the system's version, then ends."_s),
        tool(u"ExplorerRun"_s,
             u"Ouvre le gestionnaire de fichiers sur le dossier personnel, puis se termine."_s,
             u"Opens the file manager on the home folder, then ends."_s),
        tool(u"SystemPanelRun"_s, u"Ouvre le moniteur système, puis se termine."_s,
             u"Opens the system monitor, then ends."_s),
        tool(u"CleanMgrRun"_s, u"Ouvre l'analyseur de l'espace disque, puis se termine."_s,
             u"Opens the disk usage analyser, then ends."_s),
    };
    return programs;
}

// Qt's own options for every program (QGuiApplication, QApplication and the X11 platform), with or
// without a value: accepted, hidden from the usage, and handed on to QApplication.
const char *const QtValueOptions[] = {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qwindowgeometry",
                                      "geometry",
                                      "qwindowtitle",
                                      "title",
                                      "qwindowicon",
                                      "icon",
                                      "session",
                                      "style",
                                      "stylesheet",
                                      "display",
                                      "name"};
// Unlike the value options, these take no argument: when argv is filtered, "-style fusion" keeps
// two words and "-reverse" keeps one.
const char *const QtFlagOptions[] = {"reverse", "widgetcount", "sync", "nograb", "dograb"};

bool isQtOption(const QString &name, bool *takesValue)
{
    for (const char *option : QtValueOptions)
        if (name == QLatin1String(option))
            return *takesValue = true;
    for (const char *option : QtFlagOptions)
        if (name == QLatin1String(option)) {
            *takesValue = false;
            return true;
        }
    return false;
}

// Built twice, quietly and then to answer, with the same options each time, so both parses of the
// same arguments agree.
struct Parser
{
    QCommandLineParser parser;
    // Declared without descriptions; the constructor sets them in the chosen language.
    QCommandLineOption help{{u"h"_s, u"help"_s}};
    QCommandLineOption version{{u"v"_s, u"version"_s}};

    Parser(const SuiteProgram &program, bool french)
    {
        // Qt's own options are written with one dash, so "-style" must read as the long option
        // style, not as the short letters s, t, y, l, e.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(french ? program.descriptionFr : program.descriptionEn);
        help.setDescription(french ? u"Affiche cette aide et quitte."_s : u"Shows this help and exits."_s);
        version.setDescription(french ? u"Affiche la version et quitte."_s
                                      : u"Shows the version and exits."_s);
        parser.addOption(help);
        parser.addOption(version);
        for (const char *name : QtValueOptions) {
            // Giving a value name makes the parser consume the next argument as the option's
            // value, so "-style fusion" does not leave "fusion" as a positional file.
            QCommandLineOption option(QString::fromLatin1(name), QString(), u"value"_s);
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        for (const char *name : QtFlagOptions) {
            QCommandLineOption option(QString::fromLatin1(name));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(option);
        }
        // Without a positional declared, any positional argument counts as extra in the checks
        // below.
        if (program.takesFile()) {
            const QString file = french ? program.fileNameFr : program.fileNameEn;
            parser.addPositionalArgument(file, french ? program.fileDescriptionFr : program.fileDescriptionEn,
                                         u'[' + file + u']');
        }
    }
};

// Flushes at once because the guard calls _exit right after printing, and _exit does not flush
// stdio buffers.
void print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The no-display guard: Qt's messages are held back while no platform is up; a fatal message of
// the platform plugin's failure ends the program with the two lines.
struct DisplayGuard
{
    // Guards programName, held and active between the handler, which Qt may call from any thread,
    // and the release.
    std::mutex lock;
    QString programName;
    QtMessageHandler previous = nullptr;
    // The context's file, function and category pointers are copied into byte arrays so that a
    // held message keeps them after the call returns.
    struct Held
    {
        QtMsgType type;
        QByteArray category, file, function;
        int line;
        QString text;
    };
    QList<Held> held;
    // True from installation in prepareProgramStart until releaseHeldMessages; while false,
    // nothing is held.
    bool active = false;
};

DisplayGuard &guard()
{
    static DisplayGuard instance;
    return instance;
}

// With no previous handler, the message is formatted with qFormatLogMessage and written to
// standard error.
void passOn(QtMessageHandler handler, QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (handler) {
        handler(type, context, text);
        return;
    }
    print(stderr, qFormatLogMessage(type, context, text) + u'\n');
}

// The first call clears active and takes the held list under the lock; any later call returns at
// once. The previous handler is restored before the replay, so anything logged during the replay
// goes straight to it and never back into the guard.
void releaseHeldMessages()
{
    DisplayGuard &g = guard();
    QList<DisplayGuard::Held> held;
    QtMessageHandler previous;
    {
        std::lock_guard locked(g.lock);
        if (!g.active)
            return;
        g.active = false;
        held.swap(g.held);
        previous = g.previous;
    }
    qInstallMessageHandler(previous);
    for (const DisplayGuard::Held &m : std::as_const(held)) {
        // Null context pointers were stored as empty arrays, so empty arrays are passed back as
        // null.
        const QMessageLogContext context(m.file.isEmpty() ? nullptr : m.file.constData(), m.line,
                                         m.function.isEmpty() ? nullptr : m.function.constData(),
                                         m.category.isEmpty() ? nullptr : m.category.constData());
        passOn(previous, m.type, context, m.text);
    }
}

void displayGuardHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    DisplayGuard &g = guard();
    // An empty platform name means no platform integration is up yet; only then are messages held
    // or the fatal one caught, and afterwards everything passes straight on.
    if (QGuiApplication::platformName().isEmpty()) {
        // Qt's failure to find any display or platform to run on: every such fatal message names
        // the "platform plugin".
        if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
            print(stderr, noDisplayMessage(g.programName));
            // Ends with NoDisplayError without returning to Qt's abort; the held messages are
            // dropped with the process.
            _exit(NoDisplayError);
        }
        // Other fatal messages are never held, because Qt stops the program after them; they are
        // passed on at once.
        if (type != QtFatalMsg) {
            std::lock_guard locked(g.lock);
            // Once released, active is false and messages pass on even while the platform name is
            // still empty.
            if (g.active) {
                g.held.append({type, QByteArray(context.category), QByteArray(context.file),
                               QByteArray(context.function), context.line, text});
                return;
            }
        }
    }
    passOn(g.previous, type, context, text);
}

} // namespace

const QList<SuiteProgram> &suitePrograms()
{
    // Built once, on the first call; the list then lives to the end of the program, so
    // suiteProgram can hand out pointers into it.
    static const QList<SuiteProgram> programs = buildPrograms();
    return programs;
}

const SuiteProgram *suiteProgram(const QString &name)
{
    // Exact, case-sensitive match on name; an unknown name gives nullptr.
    for (const SuiteProgram &program : suitePrograms())
        if (program.name == name)
            return &program;
    return nullptr;
}

bool frenchMessages()
{
    // The first non-empty variable decides even when it is not French: LC_ALL=C with LANG=fr_FR
    // gives English.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value.startsWith(QLatin1String("fr"));
    }
    return false;
}

QString noDisplayMessage(const QString &programName)
{
    return programName +
           u" : aucun affichage graphique n'a été trouvé (vérifiez DISPLAY ou WAYLAND_DISPLAY).\n"_s +
           programName + u": no graphical display was found (check DISPLAY or WAYLAND_DISPLAY).\n"_s;
}

ProgramStart prepareProgramStart(int &argc, char **argv, const QString &programName)
{
    const SuiteProgram *program = suiteProgram(programName);
    if (!program) {
        // An unknown name is a program fault, not a user's: an English line on standard error and
        // exit code 1.
        print(stderr, programName + u": unknown program\n"_s);
        return {1, {}};
    }

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // QCommandLineParser::parse takes the first element as the program name, so an empty argv gets
    // one; otherwise the first real argument would be skipped.
    if (arguments.isEmpty())
        arguments.append(program->name);

    const bool french = frenchMessages();
    {
        // This parse only decides; no application exists yet and nothing is printed on this path.
        Parser quiet(*program, french);
        const bool parsed = quiet.parser.parse(arguments);
        const QStringList positional = quiet.parser.positionalArguments();
        // For Ledgerly, "a.ccp b.ccp" gives two positionals against one allowed and falls through
        // to the complaint.
        const qsizetype allowed = program->takesFile() ? 1 : 0;
        const bool answers = parsed && (quiet.parser.isSet(quiet.help) || quiet.parser.isSet(quiet.version));
        if (parsed && !answers && positional.size() <= allowed) {
            // Only Qt's own options stay for QApplication; "--" and the file are read here.
            int kept = argc > 0 ? 1 : 0;
            for (int i = 1; i < argc; ++i) {
                const QString argument = arguments.at(i);
                if (argument == QLatin1String("--"))
                    break;
                // Skips the file argument and a lone "-".
                if (!argument.startsWith(u'-') || argument.size() < 2)
                    continue;
                const QString name =
                    argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1).section(u'=', 0, 0);
                bool takesValue = false;
                if (!isQtOption(name, &takesValue))
                    continue;
                argv[kept++] = argv[i];
                // "-style fusion" copies both words; "-style=fusion" carries its value and copies
                // one.
                if (takesValue && !argument.contains(u'=') && i + 1 < argc)
                    argv[kept++] = argv[++i];
            }
            argc = kept;
            // Restores the null terminator after the last kept entry, as argv has at the end.
            argv[argc] = nullptr;

            QGuiApplication::setDesktopFileName(program->desktopFileName);
            DisplayGuard &g = guard();
            {
                std::lock_guard locked(g.lock);
                g.programName = program->name;
                g.active = true;
            }
            // The handler in place before the guard is kept, to pass messages on and to be
            // restored on release.
            g.previous = qInstallMessageHandler(displayGuardHandler);
            // Registered to run when the QCoreApplication is constructed.
            qAddPreRoutine(releaseHeldMessages);
            // positional.value(0) is empty when no file was given.
            return {std::nullopt, positional.value(0)};
        }
    }

    // An answer or a complaint: Qt's own words of the usage need an application and its French
    // translations.
    std::optional<QCoreApplication> application;
    // The translator and the parser's usage text need an application; an existing one is reused,
    // and the optional destroys the one made here when the function returns.
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);
    // The translator lives until the function returns, after every text has been printed.
    QTranslator translator;
    if (french && translator.load(u"qtbase_fr"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);
    // Built and parsed again now that the translator is installed, so that the parser's own words
    // can come out translated.
    Parser answering(*program, french);
    const bool parsed = answering.parser.parse(arguments);
    if (parsed && answering.parser.isSet(answering.help)) {
        print(stdout, answering.parser.helpText());
        return {0, {}};
    }
    if (parsed && answering.parser.isSet(answering.version)) {
        const QString version = QStringLiteral(VELMORA_VERSION);
        // The launcher prints "<SuiteName> <version>"; a module prints "<name> <version>
        // (<SuiteName>)".
        print(stdout, program->name == SuiteName
                          ? SuiteName + u' ' + version + u'\n'
                          : program->name + u' ' + version + u" ("_s + SuiteName + u")\n"_s);
        return {0, {}};
    }
    // When parse failed, Qt's own reason stands, such as an unknown option. When it succeeded, the
    // only reason left is one positional too many: the first extra one, index 1 for Ledgerly's "a
    // b", or index 0 for a program without a file.
    QString complaint = answering.parser.errorText();
    if (parsed) {
        const QStringList positional = answering.parser.positionalArguments();
        const QString extra = positional.value(program->takesFile() ? 1 : 0);
        complaint = french ? u"Argument inattendu : \"%1\"."_s.arg(extra)
                           : u"Unexpected argument: \"%1\"."_s.arg(extra);
    }
    print(stderr, complaint + u"\n\n"_s + answering.parser.helpText());
    // UsageError, with the reason and the usage on standard error.
    return {UsageError, {}};
}

} // namespace velmora
