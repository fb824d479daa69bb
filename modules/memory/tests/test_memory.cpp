// The memory monitor: megabyte conversion and percentages, the label and tooltip texts, the
// refresh choice, and the window on a scripted memory status.
#include "EnterPressesButtons.h"
#include "Fenetre.h"
#include "MemoryReport.h"
#include "MemoryStatus.h"
#include "RefreshInterval.h"
#include "Twips.h"
#include "WidgetChecks.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/prctl.h>

using namespace velmora;
using namespace velmora::memory;

namespace {

// Binary units, so a whole MiB converts to exactly one megabyte.
constexpr quint64 MiB = 1048576;
constexpr quint64 GiB = 1024 * MiB;

TEST(MemoryFigures, MegabytesRoundHalvesToEven)
{
    struct Case
    {
        const char *name;
        quint64 bytes;
        qint64 megabytes;
    };
    // Halves round to even (2.5 → 2, 3.5 → 4). 4294967295 bytes is 4095.99… MiB and rounds up to
    // 4096.
    const Case cases[] = {
        {"zero", 0, 0},
        {"2.5 Mo", 5 * MiB / 2, 2},
        {"3.5 Mo", 7 * MiB / 2, 4},
        {"just under a half", MiB / 2 - 1, 0},
        {"just over a half", MiB / 2 + 1, 1},
        {"2 Gio, 2^31 bytes", 2 * GiB, 2048},
        {"4294967295 bytes", 4294967295ull, 4096},
        {"24 Gio", 24 * GiB, 24576},
        {"128 Tio address space", quint64(1) << 47, qint64(1) << 27},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(megabytes(c.bytes), c.megabytes);
    }
}

// Per-kind figures from whole records, including rounding before the difference and zero totals.
TEST(MemoryFigures, UsedFiguresAndBarsFromRoundedFigures)
{
    struct Case
    {
        const char *name;
        MemoryStatusRecord record;
        MemoryReport::Figures ram, virt, page;
    };
    // The record lists physical, then page file, then virtual, each as total and available, so the
    // 5th and 6th values feed the virtual figures.
    const Case cases[] = {
        // 200 Mo total, 115 Mo available: 85 used = 42.5 % → 42, available 58.
        {"half percent to even", {200 * MiB, 115 * MiB, 0, 0, 1000 * MiB, 1000 * MiB},
         {200, 115, 85, 42, 58}, {1000, 1000, 0, 0, 100}, {0, 0, 0, 0, 0}},
        // Used from rounded figures: 10.5 → 10 total, 2.5 → 2 available, 8 used = 80 %.
        {"rounded before the difference", {21 * MiB / 2, 5 * MiB / 2, 4 * GiB, 1 * GiB, 3 * GiB, 0},
         {10, 2, 8, 80, 20}, {3072, 0, 3072, 100, 0}, {4096, 1024, 3072, 75, 25}},
        {"large machine, no swap", {64 * GiB, 16 * GiB, 0, 0, quint64(1) << 47, (quint64(1) << 47) - 300 * MiB},
         {65536, 16384, 49152, 75, 25}, {134217728, 134217428, 300, 0, 100}, {0, 0, 0, 0, 0}},
        {"everything zero", {}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    // Besides the fields, checks that both bars add up to 100 whenever the total is above zero.
    const auto same = [](const MemoryReport::Figures &a, const MemoryReport::Figures &b) {
        EXPECT_EQ(a.total, b.total);
        EXPECT_EQ(a.available, b.available);
        EXPECT_EQ(a.used, b.used);
        EXPECT_EQ(a.usedBar, b.usedBar);
        EXPECT_EQ(a.availableBar, b.availableBar);
        if (a.total > 0) {
            EXPECT_EQ(a.usedBar + a.availableBar, 100);
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryReport report(c.record);
        {
            SCOPED_TRACE("RAM");
            same(report.figures(MemoryReport::Ram), c.ram);
        }
        {
            SCOPED_TRACE("virtual");
            same(report.figures(MemoryReport::Virtual), c.virt);
        }
        {
            SCOPED_TRACE("page file");
            same(report.figures(MemoryReport::PageFile), c.page);
        }
    }
}

TEST(MemoryFigures, LabelAndToolTipTexts)
{
    // Virtual is 2048 Mo total with 1536 available (25 % used); the page file is 512 with 384
    // available (25 % used).
    const MemoryReport report({200 * MiB, 115 * MiB, 512 * MiB, 384 * MiB, 2048 * MiB, 1536 * MiB});
    const QString labels[] = {
        "Total de la mémoire RAM : 200 Mo",
        "Total de la mémoire RAM utilisée : 85 Mo",
        "Total de la mémoire RAM disponible : 115 Mo",
        "Total de la mémoire virtuelle : 2048 Mo",
        "Total de la mémoire virtuelle utilisée : 512 Mo",
        "Total de la mémoire virtuelle disponible : 1536 Mo",
        "Taille maximale du fichier de pagination : 512 Mo",
        "Taille actuelle du fichier de pagination : 128 Mo",
        "Mémoire disponible pour le fichier de pagination : 384 Mo",
    };
    for (int i = 1; i <= 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(report.labelText(i), labels[i - 1]);
    }
    // RAM 85 ÷ 200 = 42.5 % → 42, and 58 available.
    const int values[] = {42, 58, 25, 75, 25, 75};
    const QString tips[] = {
        "Mémoire RAM utilisée à 42 %",
        "58 % de mémoire RAM disponible",
        "Mémoire virtuelle utilisée à 25 %",
        "75 % de mémoire virtuelle disponible",
        "Fichier de pagination utilisé à 25 %",
        "75 % de mémoire disponible pour le fichier de pagination",
    };
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(report.barValue(i), values[i - 1]);
        EXPECT_EQ(MemoryReport::barToolTip(i, report.barValue(i)), tips[i - 1]);
    }
}

TEST(RefreshChoice, IntervalAndTextForEverySliderValue)
{
    struct Case
    {
        int value;
        int interval;
        const char *text;
    };
    // Checks the limits 0 and 16, singular 1, and a range of plural values in between.
    const Case cases[] = {
        {0, 1, "Mise à jour des informations en temps réel."},
        {1, 1000, "Mise à jour des informations au bout d'une seconde."},
        {2, 2000, "Mise à jour des informations au bout de 2 secondes."},
        {9, 9000, "Mise à jour des informations au bout de 9 secondes."},
        {15, 15000, "Mise à jour des informations au bout de 15 secondes."},
        {16, 0, "Mise à jour des informations désactivée."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(refreshInterval(c.value), c.interval);
        EXPECT_EQ(refreshText(c.value), QString::fromUtf8(c.text));
    }
}

// Returns whatever record the test has set and counts the reads, so the tests can tell when, and
// how often, a refresh happened.
class ScriptedMemoryStatus : public MemoryStatus
{
public:
    MemoryStatusRecord read() override
    {
        ++reads;
        return record;
    }
    // 8 GiB RAM with 6 GiB available gives 2048 Mo used and a 25 % bar. The page file is empty, so
    // bars 5 and 6 stay at 0.
    MemoryStatusRecord record{8 * GiB, 6 * GiB, 0, 0, quint64(1) << 47, (quint64(1) << 47) - 300 * MiB};
    int reads = 0;
};

TEST(MemoryWindow, StartsEmptyAndRefreshesOneIntervalLater)
{
    ScriptedMemoryStatus status;
    Fenetre w(status);
    w.show();
    EXPECT_EQ(w.windowTitle(), "MemGauge");
    EXPECT_EQ(w.size(), twipsSize(6225, 6810));
    for (int i = 1; i <= 9; ++i)
        EXPECT_TRUE(w.label(i)->text().isEmpty()) << i;
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(w.progressBar(i)->value(), 0) << i;
    EXPECT_EQ(w.label(10)->text(), "Mise à jour des informations au bout d'une seconde.");
    EXPECT_EQ(w.slider1()->value(), 1);
    EXPECT_EQ(w.slider1()->maximum(), 16);
    EXPECT_TRUE(w.timer1()->isActive());
    EXPECT_EQ(w.timer1()->interval(), 1000);
    // The timer was started in the constructor but has not fired yet.
    EXPECT_EQ(status.reads, 0) << "the first refresh waits one interval";
    EXPECT_EQ(w.command1()->text(), "&Fermer");

    // Waits up to five seconds for the first one-second tick.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status.reads > 0; }, 5000));
    EXPECT_EQ(w.label(1)->text(), "Total de la mémoire RAM : 8192 Mo");
    EXPECT_EQ(w.label(7)->text(), "Taille maximale du fichier de pagination : 0 Mo");
    EXPECT_EQ(w.progressBar(1)->value(), 25);
    EXPECT_EQ(w.progressBar(1)->toolTip(), "Mémoire RAM utilisée à 25 %");
    EXPECT_EQ(w.progressBar(2)->toolTip(), "75 % de mémoire RAM disponible");
    EXPECT_EQ(w.progressBar(5)->value(), 0);
    EXPECT_EQ(w.progressBar(6)->value(), 0);
    // A zero page-file total gives 0 for both of its bars, and the tooltip shows that 0.
    EXPECT_EQ(w.progressBar(6)->toolTip(), "0 % de mémoire disponible pour le fichier de pagination");
}

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject
{
public:
    // Returning false leaves every event to reach its widget; only paints are counted.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

} // namespace

// At the real-time setting a refresh comes every millisecond while the megabyte figures seldom
// move: readings that differ only below a megabyte repaint nothing; a moved figure repaints its
// label (and the bar, when its value moved) with the texts of the new reading.
TEST(MemoryWindow, RefreshesOfUnchangedFiguresRepaintNothing)
{
    ScriptedMemoryStatus status;
    Fenetre w(status);
    w.show();
    // Writes the first figures and lets their paints happen before counting starts.
    w.refresh();
    QCoreApplication::processEvents();
    PaintCounter counter;
    for (int i = 1; i <= 9; ++i)
        w.label(i)->installEventFilter(&counter);
    for (int i = 1; i <= 6; ++i)
        w.progressBar(i)->installEventFilter(&counter);
    // The window itself is watched too, since a repaint of a child could also reach its parent.
    w.installEventFilter(&counter);

    for (int k = 0; k < 200; ++k) {
        // At most 6 KiB above 6 GiB, well under half a megabyte, so the rounded figure stays 6144.
        status.record.availablePhysical = 6 * GiB + quint64(k % 7) * 1024; // within the same megabyte
        // At most 16 KiB less virtual memory also stays on the same rounded megabyte.
        status.record.availableVirtual = (quint64(1) << 47) - 300 * MiB - quint64(k % 5) * 4096;
        w.refresh();
        QCoreApplication::processEvents();
    }
    // One read before the loop plus 200 inside it.
    EXPECT_EQ(status.reads, 201);
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(w.label(3)->text(), "Total de la mémoire RAM disponible : 6144 Mo");

    // A label's new text repaints that label, not the bar it touches, whose value stays.
    PaintCounter barPaints;
    for (int i = 1; i <= 6; ++i)
        w.progressBar(i)->installEventFilter(&barPaints);
    // Available drops to 6143 Mo, so used becomes 2049 of 8192. That is 25.01 %, which still
    // rounds to 25, so the RAM bar keeps its value.
    status.record.availablePhysical = 6 * GiB - MiB;
    w.refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.label(3)->text(), "Total de la mémoire RAM disponible : 6143 Mo");
    EXPECT_EQ(w.progressBar(1)->value(), 25);
    EXPECT_GT(counter.paints, 0);
    // The masked label strip keeps the new text of Label3 from repainting ProgressBar1.
    EXPECT_EQ(barPaints.paints, 0);

    // 4 GiB of 8 is exactly half, so both RAM bars and their tooltips move to 50.
    status.record.availablePhysical = 4 * GiB;
    w.refresh();
    EXPECT_EQ(w.label(2)->text(), "Total de la mémoire RAM utilisée : 4096 Mo");
    EXPECT_EQ(w.label(3)->text(), "Total de la mémoire RAM disponible : 4096 Mo");
    EXPECT_EQ(w.label(3)->accessibleName(), "Total de la mémoire RAM disponible : 4096 Mo");
    EXPECT_EQ(w.progressBar(1)->value(), 50);
    EXPECT_EQ(w.progressBar(1)->toolTip(), "Mémoire RAM utilisée à 50 %");
    EXPECT_EQ(w.progressBar(2)->toolTip(), "50 % de mémoire RAM disponible");
    EXPECT_EQ(w.label(4)->text(), "Total de la mémoire virtuelle : 134217728 Mo");
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);
}

TEST(MemoryWindow, SliderChangesTextAndIntervalAndSixteenFreezes)
{
    // Reads the thread's slack before the window changes it, so it can be compared after the last
    // setting.
    const int defaultSlack = ::prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL);
    ScriptedMemoryStatus status;
    Fenetre w(status);
    w.show();
    w.refresh();
    EXPECT_EQ(w.label(2)->text(), "Total de la mémoire RAM utilisée : 2048 Mo");

    // Moving the thumb changes only the text; the value set on release changes the interval.
    w.slider1()->setSliderDown(true);
    w.slider1()->setSliderPosition(5);
    EXPECT_EQ(w.label(10)->text(), "Mise à jour des informations au bout de 5 secondes.");
    EXPECT_EQ(w.timer1()->interval(), 1000);
    // Release commits the position as the value, which goes through valueChanged to applyInterval.
    w.slider1()->setSliderDown(false);
    EXPECT_EQ(w.timer1()->interval(), 5000);

    w.slider1()->setValue(16);
    EXPECT_EQ(w.label(10)->text(), "Mise à jour des informations désactivée.");
    EXPECT_FALSE(w.timer1()->isActive());
    // Changes the record so that any refresh during the wait would be visible in Label2.
    status.record.availablePhysical = 2 * GiB;
    const int reads = status.reads;
    // Waits longer than the one-second interval that was running before.
    QTest::qWait(1200);
    EXPECT_EQ(status.reads, reads) << "no refresh while stopped";
    EXPECT_EQ(w.label(2)->text(), "Total de la mémoire RAM utilisée : 2048 Mo") << "the last figures stay";

    // Home moves the slider to its minimum 0, the real-time setting.
    QTest::keyClick(w.slider1(), Qt::Key_Home);
    EXPECT_EQ(w.slider1()->value(), 0);
    EXPECT_EQ(w.label(10)->text(), "Mise à jour des informations en temps réel.");
    EXPECT_EQ(w.timer1()->interval(), 1);
    EXPECT_EQ(::prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL), int(RealTimeTimerSlackNs))
        << "real-time ticks at the system's resolution";
    // At 1 ms with the wide slack, 50 ms is still enough for at least one tick.
    QTest::qWait(50);
    EXPECT_GT(status.reads, reads);
    EXPECT_EQ(w.label(2)->text(), "Total de la mémoire RAM utilisée : 6144 Mo");

    // Any setting other than 0 puts the slack back to the thread's default value, 0.
    w.slider1()->setValue(1);
    EXPECT_TRUE(w.timer1()->isActive());
    EXPECT_EQ(w.timer1()->interval(), 1000);
    EXPECT_EQ(::prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL), defaultSlack) << "the default slack back";
}

TEST(MemoryWindow, EnterOnFermerClosesTheWindow)
{
    EnterPressesButtons::install(); // as every program does at start
    // Both Return and Enter are tried, each on a new window.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        SCOPED_TRACE(key);
        ScriptedMemoryStatus status;
        Fenetre w(status);
        w.show();
        w.command1()->setFocus();
        QTest::keyClick(w.command1(), Qt::Key(key));
        EXPECT_FALSE(w.isVisible());
    }
}

TEST(MemoryWindow, RenderedWithEveryCaptionWhole)
{
    // Each desktop font is applied in turn and undone when its scope ends.
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        ScriptedMemoryStatus status;
        status.record = {24 * GiB, 20 * GiB, 16 * GiB, 15 * GiB, quint64(1) << 47, (quint64(1) << 47) - 300 * MiB};
        Fenetre w(status);
        w.show();
        w.refresh();
        // Every slider caption length is checked, from the singular one-second text to the stopped
        // text.
        for (int value : {1, 0, 15, 16}) {
            w.slider1()->setValue(value);
            SCOPED_TRACE(value);
            EXPECT_TRUE(velmora::test::captionsCutOff(&w).isEmpty()) << velmora::test::captionsCutOff(&w).join(", ").toStdString();
            EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&w), QStringList());
        }
        // The screenshot is taken before the close button hides the window.
        velmora::test::saveScreenshot(&w, velmora::test::screenshotName(QStringLiteral("memgauge"), font));
        w.command1()->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(velmora::test::windowNotFitting(&w, font.screen), QString());
    }
}

} // namespace
