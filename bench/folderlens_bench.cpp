// FolderLens's figures, measured in this one process with the real window (offscreen without a
// display): the building of a side's list, from the reading of the folder's names to the last row,
// for 30,000 files against `find DIR -maxdepth 1 -printf '%s %T@ %f\n'` run in turns with it, and
// for 100,000 files against 10,000; the printing of 10,000 entries to a PDF file against 1,000; the
// export of 30,000 entries. Each time is the quickest of its runs.
//
// Then the building of the 30,000-file list with assistive technology on: a program of its own with
// an accessibility bus, a listening screen reader and Qt's AT-SPI bridge (AccessibilityBus), against
// the same program on the same display without them; the figure is the ratio of the medians.
//
// Last, the marks: matching and marking two lists of 100,000 entries after "&Comparer", against
// building one of them; and the contents of 2,000 pairs of 512 KiB files compared as "Comparer le
// contenu" does, against `cmp -s` over the same pairs from one shell loop, both with the files
// already in the page cache (each is run once before the runs that count, and they run in turns).
#include "AccessibilityBus.h"
#include "BenchSupport.h"
#include "ContentComparison.h"
#include "Fenetre.h"
#include "FileDialogs.h"
#include "ListMarker.h"
#include "ListingExport.h"
#include "ListingPrintout.h"
#include "MessageBoxes.h"
#include "MountedDrives.h"
#include "PrinterSelection.h"
#include "QtPrinter.h"
#include "RecordingPrinter.h"
#include "RegionalText.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace velmora;
using namespace velmora::folderlens;
using velmora::bench::quickest;

namespace {

class RootOnly final : public MountedDrives
{
public:
    QList<MountedDrive> drives() override { return {{QStringLiteral("/"), {}, {}}}; }
};

class NoMessages final : public MessageBoxes
{
public:
    MessageAnswer show(QWidget *, const MessageRequest &request) override { return request.defaultButton; }
};

class NoDialogs final : public FileDialogs
{
public:
    std::optional<QString> openFile(QWidget *, const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> saveFile(QWidget *, const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> browseForFolder(QWidget *, const QString &, const QString &) override { return std::nullopt; }
};

class NoPrinterDialog final : public PrinterSelection
{
public:
    std::optional<PrinterChoice> choose(QWidget *, const PrinterSelectionRequest &) override { return std::nullopt; }
};

// A folder of `count` small files with names of varied case and accents and dates over ten years.
QString makeFolder(const QString &parent, int count)
{
    QString folder = parent + QStringLiteral("/dossier-%1").arg(count);
    QDir().mkpath(folder);
    const char *stems[] = {"Rapport", "photo", "Été", "facture", "Zèbre", "archive", "Lettre", "données"};
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1 %2.txt").arg(QString::fromUtf8(stems[i % 8])).arg(i * 7919 % 1000003);
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0) {
            std::fprintf(stderr, "cannot create %s\n", path.constData());
            continue;
        }
        if (::ftruncate(fd, i % 50000) != 0)
            std::fprintf(stderr, "cannot size %s\n", path.constData());
        ::close(fd);
        const time_t when = 1104537600 + time_t(i) * 10513;
        const timespec times[] = {{when, 0}, {when, 0}};
        ::utimensat(AT_FDCWD, path.constData(), times, 0);
    }
    return folder;
}

// The part of the last building spent reading the names, when the folder became current.
double lastNamesMs = 0;

double buildMilliseconds(Fenetre &window, const QString &folder, qsizetype expected)
{
    window.button(QStringLiteral("bClearAll"))->click();
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    window.folderChange(1, QFile::encodeName(folder));
    lastNamesMs = double(timer.nsecsElapsed()) / 1e6;
    window.bCreateList_Click(1);
    QApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (window.side(1).model->rowCount() != expected || !window.button(QStringLiteral("bPrintList1"))->isEnabled())
        std::fprintf(stderr, "the list of %s was not built whole\n", qPrintable(folder));
    return ms;
}

double findMilliseconds(const QString &folder)
{
    QByteArray output;
    const double ms = bench::runMilliseconds(QStringLiteral("find"),
                                             {folder, QStringLiteral("-maxdepth"), QStringLiteral("1"),
                                              QStringLiteral("-printf"), QStringLiteral("%s %T@ %f\\n")},
                                             &output);
    return ms;
}

ListSection syntheticSection(int count)
{
    ListSection section{folderSummary(QStringLiteral("/home/marie/Mes documents/Photos de vacances"), count), {}};
    section.entries.reserve(count);
    for (int i = 0; i < count; ++i)
        section.entries.append({QStringLiteral("Photo de vacances n° %1 - plage.jpg").arg(i), QString::number(i * 37),
                                QStringLiteral("25/03/2005 14:07:52")});
    return section;
}

double printMilliseconds(const QString &pdf, const ListSection &section)
{
    QtPrinterSystem printers;
    printers.printer().setOutputFormat(QPrinter::PdfFormat);
    printers.printer().setOutputFileName(pdf);
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<Printer> job = printers.startJob();
    if (!job || !printListings(*job, {section}))
        std::fprintf(stderr, "printing to %s failed\n", qPrintable(pdf));
    return double(timer.nsecsElapsed()) / 1e6;
}

// The child run by printAccessibleAgainstPlain(): the window settled, then the list of `folder`
// built once on the left.
int listOnce(const QString &folder, qsizetype expected)
{
    applyRegionalDefault();
    RootOnly drives;
    NoMessages messages;
    NoDialogs files;
    NoPrinterDialog printerDialog;
    RecordingPrinterSystem printers;
    Fenetre window({drives, messages, files, printerDialog, printers}, QFileInfo(folder).path());
    bench::settleShownWindow(window);
    const double ms = buildMilliseconds(window, folder, expected);
    bench::printChildRun(ms, int(window.side(1).model->rowCount()));
    return 0;
}

void accessibleListing(const QString &folder, int expected)
{
    bench::printAccessibleAgainstPlain("folderlens_list_30k",
                                       {QStringLiteral("--list-once"), folder, QString::number(expected)}, expected, 5);
}

} // namespace

// Two folders of `pairs` files of `size` bytes each, alike byte for byte, so every pair is read whole.
QString makeContentFolders(const QString &parent, int pairs, qint64 size)
{
    const QString base = parent + QStringLiteral("/contenus");
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 4093) & 0xFF);
    for (const char *side : {"1", "2"}) {
        QDir().mkpath(base + u'/' + QLatin1String(side));
        for (int i = 0; i < pairs; ++i) {
            QFile file(base + u'/' + QLatin1String(side) + QStringLiteral("/f%1.bin").arg(i));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != size)
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        }
    }
    return base;
}

double contentMilliseconds(const QString &base, int pairs, qint64 size)
{
    QList<ContentComparison::Pair> list;
    for (int i = 0; i < pairs; ++i) {
        const QString name = QStringLiteral("/f%1.bin").arg(i);
        list.append({i, i, QFile::encodeName(base + QStringLiteral("/1") + name),
                     QFile::encodeName(base + QStringLiteral("/2") + name), size});
    }
    QElapsedTimer timer;
    timer.start();
    ContentComparison comparison(std::move(list));
    comparison.start();
    while (!comparison.finished())
        QThread::usleep(200);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const QList<ContentComparison::Outcome> outcomes = comparison.takeOutcomes();
    if (outcomes.size() != pairs || std::any_of(outcomes.begin(), outcomes.end(), [](const auto &o) {
            return o.kind != EntryMark::ContentSame;
        }))
        std::fprintf(stderr, "the contents were not all found alike\n");
    return ms;
}

double cmpMilliseconds(const QString &base, int pairs)
{
    const QString loop = QStringLiteral("cd '%1' && i=0; while [ $i -lt %2 ]; do cmp -s 1/f$i.bin 2/f$i.bin || exit 1; "
                                        "i=$((i+1)); done")
                             .arg(base)
                             .arg(pairs);
    return bench::runMilliseconds(QStringLiteral("sh"), {QStringLiteral("-c"), loop});
}

void markFigures(const QString &scratch, const QString &large)
{
    RootOnly drives;
    NoMessages messages;
    NoDialogs files;
    NoPrinterDialog printerDialog;
    RecordingPrinterSystem printers;
    Fenetre window({drives, messages, files, printerDialog, printers}, scratch);
    window.show();
    QApplication::processEvents();
    std::vector<double> buildTimes, markTimes;
    for (int i = 0; i < 3; ++i)
        buildTimes.push_back(buildMilliseconds(window, large, 100000));
    window.folderChange(2, QFile::encodeName(large));
    window.bCreateList_Click(2);
    QApplication::processEvents();
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        window.marker().mark();
        markTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (window.side(1).model->marks().size() != 100000)
        std::fprintf(stderr, "the lists were not marked whole\n");
    std::printf("folderlens_mark_100k_ms: %.1f\n", quickest(markTimes));
    std::printf("folderlens_mark_100k_vs_list_100k: %.3f\n", quickest(markTimes) / quickest(buildTimes));
    std::fflush(stdout);

    constexpr int Pairs = 2000;
    constexpr qint64 Size = 512 * 1024;
    const QString contents = makeContentFolders(scratch, Pairs, Size);
    cmpMilliseconds(contents, Pairs);
    contentMilliseconds(contents, Pairs, Size);
    std::vector<double> ours, cmp;
    for (int i = 0; i < 3; ++i) {
        ours.push_back(contentMilliseconds(contents, Pairs, Size));
        cmp.push_back(cmpMilliseconds(contents, Pairs));
    }
    std::printf("folderlens_content_2000x512k_ms: %.1f\n", quickest(ours));
    std::printf("folderlens_cmp_2000x512k_ms: %.1f\n", quickest(cmp));
    std::printf("folderlens_content_vs_cmp: %.2f\n", quickest(ours) / quickest(cmp));
    std::fflush(stdout);
    QDir(contents).removeRecursively();
}

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], "--list-once") == 0) {
        QApplication app(argc, argv);
        return listOnce(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toLongLong());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    applyRegionalDefault();
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    // Arguments, when given, name the parts to run: "folderlens" (the window alone), "folderlens_a11y",
    // "folderlens_marks".
    const QStringList only = app.arguments().mid(1);
    const bool windowPart = only.isEmpty() || only.contains(QStringLiteral("folderlens"));
    const bool accessiblePart = only.isEmpty() || only.contains(QStringLiteral("folderlens_a11y"));
    const bool marksPart = only.isEmpty() || only.contains(QStringLiteral("folderlens_marks"));
    if (!windowPart) {
        if (accessiblePart)
            accessibleListing(makeFolder(scratch.path(), 30000), 30000);
        if (marksPart)
            markFigures(scratch.path(), makeFolder(scratch.path(), 100000));
        return 0;
    }
    const QString small = makeFolder(scratch.path(), 10000);
    const QString middle = makeFolder(scratch.path(), 30000);
    const QString large = makeFolder(scratch.path(), 100000);

    RootOnly drives;
    NoMessages messages;
    NoDialogs files;
    NoPrinterDialog printerDialog;
    RecordingPrinterSystem printers;
    Fenetre window({drives, messages, files, printerDialog, printers}, scratch.path());
    window.show();
    QApplication::processEvents();

    // 30,000 files, in turns with find.
    std::vector<double> listTimes, findTimes;
    buildMilliseconds(window, middle, 30000);
    findMilliseconds(middle);
    for (int i = 0; i < 7; ++i) {
        listTimes.push_back(buildMilliseconds(window, middle, 30000));
        findTimes.push_back(findMilliseconds(middle));
    }
    // The export of the list just built.
    std::vector<double> exportTimes;
    const ListSection built{window.side(1).summary, window.side(1).model->entries()};
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!writeExport(scratch.path() + QStringLiteral("/Liste.txt"), {built}, QDateTime::currentDateTime()))
            std::fprintf(stderr, "the export failed\n");
        exportTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    std::vector<double> smallTimes, largeTimes, smallNames, largeNames;
    for (int i = 0; i < 5; ++i) {
        smallTimes.push_back(buildMilliseconds(window, small, 10000));
        smallNames.push_back(lastNamesMs);
    }
    for (int i = 0; i < 5; ++i) {
        largeTimes.push_back(buildMilliseconds(window, large, 100000));
        largeNames.push_back(lastNamesMs);
    }
    window.button(QStringLiteral("bClearAll"))->click();

    std::vector<double> print1k, print10k;
    const ListSection thousand = syntheticSection(1000);
    const ListSection tenThousand = syntheticSection(10000);
    for (int i = 0; i < 3; ++i) {
        print1k.push_back(printMilliseconds(scratch.path() + QStringLiteral("/1k.pdf"), thousand));
        print10k.push_back(printMilliseconds(scratch.path() + QStringLiteral("/10k.pdf"), tenThousand));
    }

    const double list30k = quickest(listTimes);
    const double find30k = quickest(findTimes);
    std::printf("folderlens_list_30k_ms: %.1f\n", list30k);
    std::printf("folderlens_find_30k_ms: %.1f\n", find30k);
    std::printf("folderlens_list_30k_vs_find: %.2f\n", list30k / find30k);
    std::printf("folderlens_list_10k_ms: %.1f\n", quickest(smallTimes));
    std::printf("folderlens_list_100k_ms: %.1f\n", quickest(largeTimes));
    std::printf("folderlens_names_10k_ms: %.1f\n", quickest(smallNames));
    std::printf("folderlens_names_100k_ms: %.1f\n", quickest(largeNames));
    std::printf("folderlens_list_100k_vs_10k: %.2f\n", quickest(largeTimes) / quickest(smallTimes));
    std::printf("folderlens_print_1k_ms: %.1f\n", quickest(print1k));
    std::printf("folderlens_print_10k_ms: %.1f\n", quickest(print10k));
    std::printf("folderlens_print_10k_vs_1k: %.2f\n", quickest(print10k) / quickest(print1k));
    std::printf("folderlens_export_30k_ms: %.1f\n", quickest(exportTimes));
    std::fflush(stdout);
    if (accessiblePart)
        accessibleListing(middle, 30000);
    if (marksPart)
        markFigures(scratch.path(), large);
    return 0;
}
