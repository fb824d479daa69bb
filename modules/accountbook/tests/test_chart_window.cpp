// The balance chart of the main window, rendered offscreen: the plotted points and bars against the
// book's figures, the live following of the book, the keys that move the charts, the tables offered
// to screen readers, the colours of light and dark desktops, the window's place, the PNG picture,
// printing, and every caption at every desktop font.
#include "ChartColours.h"
#include "ReadableColour.h"
#include "ChartWindow.h"
#include "CsvExport.h"
#include "RegionalText.h"
#include "WidgetChecks.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QScrollBar>
#include <QChartView>
#include <QDateTimeAxis>
#include <QImageReader>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>
#include <QValueAxis>

using namespace velmora;
using namespace velmora::accountbook;
using namespace velmora::accountbook::test;

namespace {

// Fixture for the chart window tests. The tests reach the main window as window and add rows
// through enter; the helpers below read what the chart shows back as plain values and strings, so
// it can be compared with expected figures.
class ChartWindowTest : public WindowTest
{
protected:
    // Opens the chart through the main window's command and returns it, or null if none appeared.
    // EXPECT is used rather than ASSERT because googletest's ASSERT macros can only return from
    // void functions, so each caller ASSERTs on the result instead. The event loop runs once
    // before returning, so the chart has drawn when the test reads it.
    ChartWindow *openChart()
    {
        window->chartCommand();
        ChartWindow *chart = window->chartWindow();
        EXPECT_NE(chart, nullptr);
        if (chart) {
            EXPECT_TRUE(chart->isVisible());
            QApplication::processEvents();
        }
        return chart;
    }

    // The example of these tests: two months, two rows on one date.
    void enterExample()
    {
        // true marks a deposit, as the Dépôts values in the first test show, and amounts use the
        // French decimal comma. Balances: 1500 on 03/01, then 1500 − 450.5 − 20.25 = 1029.25 on
        // 05/01, 1129.25 on 10/02 and 1099.25 on 11/02.
        enter(true, "03/01/2005", "1500", "Salaire");
        enter(false, "05/01/2005", "450,5", "Loyer");
        // A second withdrawal on the same day, with an empty label. The chart must merge it with
        // the row above into one point, and the January withdrawals bar must add both rows to
        // 470.75.
        enter(false, "05/01/2005", "20,25", "");
        enter(true, "10/02/2005", "100", "Remboursement");
        enter(false, "11/02/2005", "30", "Courses");
    }

    // Turns date and balance pairs into the points a date-time series holds. x is the milliseconds
    // since the epoch of the date's local midnight, so expected points compare exactly with the
    // series' own.
    static QList<QPointF> pointsOf(const QList<std::pair<QDate, double>> &figures)
    {
        QList<QPointF> points;
        for (const auto &[date, balance] : figures)
            points.append(QPointF(double(date.startOfDay().toMSecsSinceEpoch()), balance));
        return points;
    }

    // Reads a bar set's values in order, one per month category of the bar axis.
    static QList<double> valuesOf(const QBarSet *set)
    {
        QList<double> values;
        for (int i = 0; i < set->count(); ++i)
            values.append(set->at(i));
        return values;
    }

    // What the table of the line's points holds, row by row.
    static QList<QStringList> pointsOf(const QTableView *table)
    {
        // Reads each cell's display text through the model, row by row, so the table holds strings
        // in the chart's own date and number formats.
        QList<QStringList> rows;
        const QAbstractItemModel *model = table->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c)
                row.append(model->index(r, c).data().toString());
            rows.append(row);
        }
        return rows;
    }

    // A cell without an item becomes "<vide>", so it is never dereferenced and fails a comparison
    // visibly instead of reading as an empty string.
    static QList<QStringList> tableOf(const QTableWidget *table)
    {
        QList<QStringList> rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columnCount(); ++c)
                row.append(table->item(r, c) ? table->item(r, c)->text() : QString("<vide>"));
            rows.append(row);
        }
        return rows;
    }
};

} // namespace

TEST_F(ChartWindowTest, PlotsTheBalancePerDateAndTheMonthsAsBars)
{
    enterExample();
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), "Graphique du solde");
    EXPECT_EQ(chart->parent(), window.get()) << "owned by the main window";
    EXPECT_FALSE(chart->isModal());
    // The note stays hidden because the book has rows.
    EXPECT_FALSE(chart->emptyNote()->isVisible());

    // Four points for five rows: the two rows of 05/01 give one point, at that day's closing
    // balance.
    EXPECT_EQ(chart->balanceSeries()->points(),
              pointsOf({{QDate(2005, 1, 3), 1500}, {QDate(2005, 1, 5), 1029.25}, {QDate(2005, 2, 10), 1129.25},
                        {QDate(2005, 2, 11), 1099.25}}));
    EXPECT_EQ(chart->depositsSet()->label(), "Dépôts");
    EXPECT_EQ(chart->withdrawalsSet()->label(), "Retraits");
    EXPECT_EQ(valuesOf(chart->depositsSet()), QList<double>({1500, 100}));
    // 470.75 is 450.5 + 20.25. The bars add up each month, not each row.
    EXPECT_EQ(valuesOf(chart->withdrawalsSet()), QList<double>({470.75, 30}));
    EXPECT_EQ(chart->monthAxis()->categories(), QStringList({"01/2005", "02/2005"}));
    EXPECT_EQ(chart->dateAxis()->format(), "dd/MM/yyyy");
    // The date axis runs exactly from the first to the last operation date, with no margin.
    EXPECT_EQ(chart->dateAxis()->min().date(), QDate(2005, 1, 3));
    EXPECT_EQ(chart->dateAxis()->max().date(), QDate(2005, 2, 11));

    // The same figures for a screen reader, in the second tab.
    EXPECT_EQ(chart->tabs()->tabText(1), "&Tableau");
    EXPECT_EQ(chart->table()->accessibleName(), "Dépôts, retraits et solde par mois");
    QStringList captions;
    for (int c = 0; c < chart->table()->columnCount(); ++c)
        captions.append(chart->table()->horizontalHeaderItem(c)->text());
    EXPECT_EQ(captions, QStringList({"Mois", "Dépôts", "Retraits", "Solde en fin de mois"}));
    // Months are spelled out in French and amounts use the decimal comma. The last column holds
    // the month's final balance, so February shows 1099.25 and not 1129.25.
    EXPECT_EQ(tableOf(chart->table()), QList<QStringList>({{"janvier 2005", "1500", "470,75", "1029,25"},
                                                           {"février 2005", "100", "30", "1099,25"}}));
    // Each point of the line, in the third tab: the two rows of 05/01 make one point.
    EXPECT_EQ(chart->tabs()->tabText(2), "Solde par &date");
    EXPECT_EQ(chart->tabs()->widget(2), chart->pointsTable());
    EXPECT_EQ(chart->pointsTable()->accessibleName(), "Solde à chaque date");
    const QAbstractItemModel *points = chart->pointsTable()->model();
    EXPECT_EQ(points->headerData(0, Qt::Horizontal).toString(), "Date");
    EXPECT_EQ(points->headerData(1, Qt::Horizontal).toString(), "Solde en fin de journée");
    EXPECT_EQ(pointsOf(chart->pointsTable()), QList<QStringList>({{"03/01/2005", "1500"},
                                                                  {"05/01/2005", "1029,25"},
                                                                  {"10/02/2005", "1129,25"},
                                                                  {"11/02/2005", "1099,25"}}));

    // Opened again, the same window comes back.
    window->chartCommand();
    // The command run again gives back the same window instead of a second one.
    EXPECT_EQ(window->chartWindow(), chart);
}

TEST_F(ChartWindowTest, EmptyBookShowsEmptyChartsWithANote)
{
    // The chart command stays enabled even for a book with no rows.
    EXPECT_TRUE(window->action("miChart")->isEnabled());
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->emptyNote()->isVisible());
    EXPECT_EQ(chart->emptyNote()->text(),
              "Le carnet de comptes ne contient aucune opération : les graphiques sont vides.");
    // With an empty book there are no points, no bars and no table rows, but the note explains
    // why.
    EXPECT_TRUE(chart->balanceSeries()->points().isEmpty());
    EXPECT_EQ(chart->depositsSet()->count(), 0);
    EXPECT_EQ(chart->table()->rowCount(), 0);

    // An entry made while the chart is open must hide the note and give one point once the event
    // loop has run.
    enter(true, "03/01/2005", "1500", "Salaire");
    QApplication::processEvents();
    EXPECT_FALSE(chart->emptyNote()->isVisible());
    EXPECT_EQ(chart->balanceSeries()->count(), 1);
}

TEST_F(ChartWindowTest, FollowsTheBookWithOneDrawPerBurst)
{
    enterExample();
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    // The draw count is taken after opening, so the checks below count only redraws caused by book
    // changes.
    const int draws = chart->draws();

    // Inserted through the deposit dialog: drawn once the event loop runs, not before.
    enter(true, "20/03/2005", "5", "Intérêts");
    // There are still four points here, because the new row is not drawn until the event loop
    // runs.
    EXPECT_EQ(chart->balanceSeries()->count(), 4);
    QApplication::processEvents();
    EXPECT_EQ(chart->draws(), draws + 1);
    // 1099.25 + 5 = 1104.25, on a new March date.
    EXPECT_EQ(chart->balanceSeries()->points().last(), pointsOf({{QDate(2005, 3, 20), 1104.25}}).first());
    EXPECT_EQ(valuesOf(chart->depositsSet()), QList<double>({1500, 100, 5}));
    // March adds a third month row to the table.
    EXPECT_EQ(chart->table()->rowCount(), 3);

    // A row put before all others moves every balance.
    enter(false, "01/01/2005", "100", "Frais");
    // These three rows go straight into the book, without dialogs. Together with the Frais entry
    // above, they make four changes before the event loop runs.
    for (int i = 0; i < 3; ++i)
        window->book().insertOperation("15/02/2005", "lot", "+ 1");
    QApplication::processEvents();
    // The four changes in this burst therefore count as one more draw.
    EXPECT_EQ(chart->draws(), draws + 2) << "a burst of changes is drawn once";
    // Every earlier balance drops by 100. The three "+ 1" rows of 15/02 make one point at 999.25 +
    // 3 = 1002.25, and 20/03 follows at 1002.25 + 5 = 1007.25.
    EXPECT_EQ(chart->balanceSeries()->points(),
              pointsOf({{QDate(2005, 1, 1), -100}, {QDate(2005, 1, 3), 1400}, {QDate(2005, 1, 5), 929.25},
                        {QDate(2005, 2, 10), 1029.25}, {QDate(2005, 2, 11), 999.25}, {QDate(2005, 2, 15), 1002.25},
                        {QDate(2005, 3, 20), 1007.25}}));
    // March has no withdrawals, so its bar is 0 rather than missing. January now holds 470.75 +
    // 100.
    EXPECT_EQ(valuesOf(chart->withdrawalsSet()), QList<double>({570.75, 30, 0}));
    EXPECT_EQ(pointsOf(chart->pointsTable()), QList<QStringList>({{"01/01/2005", "-100"},
                                                                  {"03/01/2005", "1400"},
                                                                  {"05/01/2005", "929,25"},
                                                                  {"10/02/2005", "1029,25"},
                                                                  {"11/02/2005", "999,25"},
                                                                  {"15/02/2005", "1002,25"},
                                                                  {"20/03/2005", "1007,25"}}));

    // Deleting the first row through the Edition menu.
    window->selectRow(0);
    // The test expects row 0 to be the 01/01 Frais row. Once it is deleted, the line starts again
    // at 1500 on 03/01 and January's withdrawals return to 470.75.
    window->deleteCommand();
    QApplication::processEvents();
    EXPECT_EQ(chart->balanceSeries()->points().first(), pointsOf({{QDate(2005, 1, 3), 1500}}).first());
    EXPECT_EQ(valuesOf(chart->withdrawalsSet()), QList<double>({470.75, 30, 0}));

    // New empties the book and the charts.
    window->SetModified(false);
    // With the book marked unmodified, New clears it. The line, the month axis, both tables and
    // the note must then look as they do for a book that was empty from the start.
    window->newCommand();
    QApplication::processEvents();
    EXPECT_TRUE(chart->balanceSeries()->points().isEmpty());
    EXPECT_EQ(chart->monthAxis()->count(), 0);
    EXPECT_EQ(chart->table()->rowCount(), 0);
    EXPECT_EQ(chart->pointsTable()->model()->rowCount(), 0);
    EXPECT_TRUE(chart->emptyNote()->isVisible());
}

// A screen reader reaches every point the line draws, even where the line is too dense to show its
// points: the table of points, read as assistive technologies read it, holds each date and balance.
TEST_F(ChartWindowTest, EveryPointOfTheLineIsReadAsATableRow)
{
    std::vector<OperationRow> rows;
    double balance = 0;
    // 150 operations two days apart. Every third one is a withdrawal of 12.5 and the others are
    // deposits of 40, so the balance runs −12.5, 27.5, 67.5, 55 and so on.
    for (int d = 0; d < 150; ++d) {
        const double amount = d % 3 == 0 ? -12.5 : 40;
        balance += amount;
        // The fourth field is the running balance, written with numberText just like the amounts
        // checked below.
        rows.push_back({QDate(2005, 1, 1).addDays(d * 2).toString("dd/MM/yyyy"), "op",
                        amount < 0 ? "- 12,5" : "+ 40", numberText(balance)});
    }
    // The rows are loaded in one call, without dialogs, so the chart sees the full book when it
    // opens.
    window->book().replaceRows(std::move(rows));
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    // All 150 dates differ, so each row gives its own point.
    ASSERT_EQ(chart->balanceSeries()->count(), 150);
    // At 150 points the series must hide its markers. Only this count is tested, not where the
    // limit lies.
    EXPECT_FALSE(chart->balanceSeries()->pointsVisible()) << "too dense for its points to be drawn";

    // The points tab is made current and events are processed before the accessibility interface
    // is queried.
    chart->tabs()->setCurrentIndex(2);
    QApplication::processEvents();
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(chart->pointsTable());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), "Solde à chaque date");
    QAccessibleTableInterface *cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->rowCount(), 150);
    ASSERT_EQ(cells->columnCount(), 2);
    EXPECT_EQ(cells->columnDescription(1), "Solde en fin de journée");
    const QList<QPointF> line = chart->balanceSeries()->points();
    // Each table row is checked against the drawn point at the same index. The rows must keep the
    // line's order, and the amount text must equal numberText of the plotted y.
    for (int r = 0; r < cells->rowCount(); ++r) {
        QAccessibleInterface *date = cells->cellAt(r, 0);
        QAccessibleInterface *amount = cells->cellAt(r, 1);
        ASSERT_TRUE(date && amount) << r;
        const QDate drawn = QDateTime::fromMSecsSinceEpoch(qint64(line[r].x())).date();
        EXPECT_EQ(date->text(QAccessible::Name), drawn.toString("dd/MM/yyyy")) << r;
        EXPECT_EQ(amount->text(QAccessible::Name), numberText(line[r].y())) << r;
    }
}

namespace {

// The palettes of the desktop's default light and dark themes, as Qt receives them.
QPalette desktopPalette(bool dark)
{
    QPalette palette;
    const QColor window = dark ? QColor(0x35, 0x35, 0x35) : QColor(0xf6, 0xf5, 0xf4);
    const QColor text = dark ? QColor(0xee, 0xee, 0xec) : QColor(0x2e, 0x34, 0x36);
    const QColor base = dark ? QColor(0x2d, 0x2d, 0x2d) : QColor(0xff, 0xff, 0xff);
    const QColor highlight = dark ? QColor(0x15, 0x53, 0x9e) : QColor(0x35, 0x84, 0xe4);
    // All three colour groups get the same colours, so whichever group the chart reads, the
    // expected panel colour is the same.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, window);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Highlight, highlight);
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    return palette;
}

} // namespace

TEST(ChartColoursTest, ContrastAndColoursThatStandOut)
{
    // Both argument orders give 21, so the ratio does not depend on which colour is the
    // foreground.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21, 0.01);
    // Mid grey 0x777777 on white comes out at 4.48, just under 4.5.
    EXPECT_NEAR(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // Identical colours give 1, the lowest ratio possible.
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(0x35, 0x84, 0xe4), QColor(0x35, 0x84, 0xe4)), 1);

    const struct
    {
        const char *name;
        QColor colour, background;
        // kept says whether readableColour must return the colour unchanged, because it already
        // stands out enough from the background.
        bool kept;
    } cases[] = {
        {"black on white, kept", Qt::black, Qt::white, true},
        {"a light blue on white, darkened", QColor(0x35, 0x84, 0xe4), Qt::white, false},
        {"a dark blue on dark grey, lightened", QColor(0x15, 0x53, 0x9e), QColor(0x35, 0x35, 0x35), false},
        {"green on near white, darkened", QColor(0x2e, 0x8b, 0x57), QColor(0xf6, 0xf5, 0xf4), false},
        {"red on dark grey, lightened", QColor(0xc0, 0x39, 0x2b), QColor(0x35, 0x35, 0x35), false},
        {"grey on the same grey", QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QColor result = readableColour(c.colour, c.background);
        EXPECT_GE(contrastRatio(result, c.background), ChartColours::MinimumContrast);
        // The comparison uses toRgb, so a kept colour counts as unchanged whatever colour spec it
        // was given in.
        EXPECT_EQ(result == c.colour.toRgb(), c.kept);
        if (!c.kept) { // moved no further than it had to: the hue stays recognisable
            // A moved colour must land within 0.3 above MinimumContrast, so it is changed no more
            // than needed to pass.
            EXPECT_LT(contrastRatio(result, c.background), ChartColours::MinimumContrast + 0.3);
        }
    }
}

// The charts follow the desktop's palette, light or dark: panels of the window's colour, texts,
// axes, the line and both bar colours standing out from them by 4.5:1 at least.
TEST_F(ChartWindowTest, ColoursComeFromThePaletteLightOrDark)
{
    enterExample();
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    // Light, then dark, then light again, so going back from dark is checked as well as the first
    // change.
    for (bool dark : {false, true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const QPalette palette = desktopPalette(dark);
        chart->setPalette(palette);
        // Events are processed so the palette change reaches both charts before their colours are
        // read.
        QApplication::processEvents();
        const QColor panel = palette.color(QPalette::Window);
        EXPECT_EQ(chart->colours().panel, panel);
        for (QChartView *view : {chart->balanceView(), chart->monthsView()}) {
            const QChart *shown = view->chart();
            SCOPED_TRACE(shown->title().toStdString());
            // The chart background must be exactly the window colour, not just some readable
            // colour.
            EXPECT_EQ(shown->backgroundBrush().color(), panel);
            EXPECT_GE(contrastRatio(shown->titleBrush().color(), panel), 4.5);
            EXPECT_GE(contrastRatio(shown->legend()->labelColor(), panel), 4.5);
            for (const QAbstractAxis *axis : shown->axes()) {
                EXPECT_GE(contrastRatio(axis->labelsBrush().color(), panel), 4.5);
                EXPECT_GE(contrastRatio(axis->linePen().color(), panel), 4.5);
            }
        }
        EXPECT_GE(contrastRatio(chart->balanceSeries()->pen().color(), panel), 4.5);
        EXPECT_GE(contrastRatio(chart->depositsSet()->brush().color(), panel), 4.5);
        EXPECT_GE(contrastRatio(chart->withdrawalsSet()->brush().color(), panel), 4.5);
        // The deposits and withdrawals bars must also differ from each other, not only from the
        // panel.
        EXPECT_NE(chart->depositsSet()->brush().color(), chart->withdrawalsSet()->brush().color());

        velmora::test::saveScreenshot(chart,
                                      dark ? "Ledgerly_ChartWindow_Dark" : "Ledgerly_ChartWindow_Light");
        // What is drawn: the panel's colour in the corner of each chart, no white panel in the dark.
        const QImage picture = chart->picture();
        // The picture is in device pixels, so widget coordinates are scaled by its ratio before
        // pixels are read.
        const qreal ratio = picture.devicePixelRatio();
        for (QChartView *view : {chart->balanceView(), chart->monthsView()}) {
            // The point (5,5) inside each view is mapped into the charts page, the widget whose
            // size the PNG test matches to the picture.
            const QPoint corner = view->mapTo(chart->chartsPage(), QPoint(5, 5)) * ratio;
            EXPECT_EQ(QColor(picture.pixel(corner)), panel) << view->objectName().toStdString();
        }
    }

    // Printed on paper, the charts are dark on white even under a dark theme; the screen keeps its colours.
    chart->setPalette(desktopPalette(true));
    QApplication::processEvents();
    // There is one printer, installed and current, and the dialog picks it with one copy.
    printers.installed = {"Bureau"};
    printers.current = {"Bureau", "PCL", "usb", 0};
    printerDialog.answers = {PrinterChoice{"Bureau", 1}};
    chart->printCommand();
    ASSERT_EQ(printers.jobs.size(), 1);
    ASSERT_EQ(printers.jobs[0]->pages.size(), 1);
    // The page's last Picture item is taken as the printed chart.
    const PrintedItem *printed = nullptr;
    for (const PrintedItem &item : printers.jobs[0]->pages[0].items)
        if (item.kind == PrintedItem::Picture)
            printed = &item;
    ASSERT_NE(printed, nullptr);
    // The corner of the printed picture is white, even under the dark palette.
    EXPECT_EQ(QColor(printed->picture.pixel(10, 10)), QColor(Qt::white));
    // After printing, the screen's panel and chart background are still the dark window colour.
    EXPECT_EQ(chart->colours().panel, desktopPalette(true).color(QPalette::Window));
    EXPECT_EQ(chart->balanceView()->chart()->backgroundBrush().color(),
              desktopPalette(true).color(QPalette::Window));
}

// Without a window manager to place it, the chart opens over the main window, not in the corner of
// the screen, and never beyond the screen's free area.
TEST_F(ChartWindowTest, OpensCentredOnTheMainWindow)
{
    // The screen's available area is where the chart window must stay.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct
    {
        const char *name;
        QPoint at; // where the main window stands
    } cases[] = {
        {"the main window where it opened", QPoint(-1, -1)},
        {"the main window moved", area.topLeft() + QPoint(40, 30)},
        {"the main window half beyond the screen's corner", area.bottomRight() - QPoint(100, 80)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new main window, so no case inherits the last one's position or chart.
        window = makeWindow();
        // A position of (-1, -1) means the window is left where it opened.
        if (c.at.x() >= 0)
            window->move(c.at);
        QApplication::processEvents();
        ChartWindow *chart = openChart();
        ASSERT_NE(chart, nullptr);
        const QRect main = window->geometry();
        const QRect shown = chart->geometry();
        // The frame, window decorations included, must lie inside the free area.
        EXPECT_TRUE(area.contains(chart->frameGeometry())) << shown.x() << "," << shown.y();
        // Centring is only checked when the main window is wholly on screen. In the third case the
        // chart is pushed back inside, so it cannot be centred.
        if (area.contains(main)) {
            // A distance of 1 allows for an odd difference in width or height, which cannot be
            // split evenly.
            EXPECT_LE((shown.center() - main.center()).manhattanLength(), 1)
                << "main " << main.x() << "," << main.y() << " " << main.width() << "x" << main.height()
                << ", chart " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                << shown.height();
        }
        EXPECT_NE(chart->pos(), area.topLeft()) << "left in the screen's corner";
    }
}

TEST_F(ChartWindowTest, KeysZoomScrollAndReset)
{
    // Twenty months, a row at the start of each.
    for (int m = 0; m < 20; ++m)
        enter(true, QDate(2004, 1, 1).addMonths(m).toString("dd/MM/yyyy"), QString::number(m + 1), "");
    // Twenty rows on the first day of each month, 01/01/2004 to 01/08/2005, with amounts 1 to 20.
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    QChartView *view = chart->balanceView();
    // StrongFocus lets the view take focus by Tab and by click, so it can receive the keys below.
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
    // span gives the visible date range in milliseconds.
    const auto span = [&] { return chart->dateAxis()->min().msecsTo(chart->dateAxis()->max()); };
    const QDateTime first = QDate(2004, 1, 1).startOfDay();
    const QDateTime last = QDate(2005, 8, 1).startOfDay();
    EXPECT_EQ(chart->dateAxis()->min(), first);
    EXPECT_EQ(chart->dateAxis()->max(), last);
    const qint64 whole = span();

    // Plus halves the visible span, within one second.
    QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_NEAR(double(span()), whole / 2.0, 1000);
    const QDateTime zoomedFrom = chart->dateAxis()->min();
    EXPECT_GT(zoomedFrom, first);
    // Right moves the range later and keeps its width.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_GT(chart->dateAxis()->min(), zoomedFrom);
    EXPECT_NEAR(double(span()), whole / 2.0, 1000);
    // Thirty presses are more than needed; the range stops with its end on the last date.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(chart->dateAxis()->max(), last) << "scrolling stops at the last date";
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_LT(chart->dateAxis()->max(), last);
    // Home brings back the whole range.
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(chart->dateAxis()->min(), first);
    EXPECT_EQ(chart->dateAxis()->max(), last);
    QTest::keyClick(view, Qt::Key_Plus);
    // Minus after Plus restores exactly the range before the zoom.
    QTest::keyClick(view, Qt::Key_Minus);
    EXPECT_EQ(chart->dateAxis()->min(), first);
    EXPECT_EQ(chart->dateAxis()->max(), last);
    QTest::keyClick(view, Qt::Key_Plus);
    // The 0 key also restores the full span after a zoom.
    QTest::keyClick(view, Qt::Key_0);
    EXPECT_EQ(span(), whole);

    // The bars show the last eight months; the keys move them by months.
    QChartView *months = chart->monthsView();
    // Twenty categories, with only the last eight shown: 01/2005 to 08/2005.
    QBarCategoryAxis *axis = chart->monthAxis();
    EXPECT_EQ(axis->count(), 20);
    EXPECT_EQ(axis->min(), "01/2005");
    EXPECT_EQ(axis->max(), "08/2005");
    // The axis says which months it shows, and a scroll bar under the bars reaches the others.
    QScrollBar *scroll = chart->monthsScrollBar();
    EXPECT_EQ(axis->titleText(), "01/2005 à 08/2005 : 8 mois affichés sur 20");
    EXPECT_TRUE(axis->isTitleVisible());
    EXPECT_FALSE(scroll->isHidden());
    EXPECT_EQ(scroll->accessibleName(), "Mois affichés");
    // The maximum is 20 − 8 = 12. A value of 12 means the bars show the end.
    EXPECT_EQ(scroll->maximum(), 12);
    EXPECT_EQ(scroll->value(), 12);
    // Setting the scroll bar to 0 shows the first eight months.
    scroll->setValue(0);
    EXPECT_EQ(axis->min(), "01/2004");
    EXPECT_EQ(axis->max(), "08/2004");
    EXPECT_EQ(axis->titleText(), "01/2004 à 08/2004 : 8 mois affichés sur 20");
    // Home goes back to the last eight months and moves the scroll bar to 12.
    QTest::keyClick(months, Qt::Key_Home);
    EXPECT_EQ(scroll->value(), 12);
    // Left moves the shown months one month earlier: 12/2004 to 07/2005.
    QTest::keyClick(months, Qt::Key_Left);
    EXPECT_EQ(axis->min(), "12/2004");
    EXPECT_EQ(axis->max(), "07/2005");
    EXPECT_EQ(scroll->value(), 11) << "the scroll bar follows the keys";
    // Plus halves 8 months to 4 and keeps the last shown month: 04/2005 to 07/2005.
    QTest::keyClick(months, Qt::Key_Plus);
    EXPECT_EQ(axis->min(), "04/2005");
    EXPECT_EQ(axis->max(), "07/2005");
    // Each Minus doubles the count and keeps 07/2005 last: 4 becomes 8 (12/2004 to 07/2005), and 8
    // becomes 16 (04/2004 to 07/2005).
    QTest::keyClick(months, Qt::Key_Minus);
    QTest::keyClick(months, Qt::Key_Minus);
    EXPECT_EQ(axis->min(), "04/2004");
    EXPECT_EQ(axis->max(), "07/2005");
    // A third Minus would ask for 32 months, more than 20, so all months are shown, 01/2004 to
    // 08/2005.
    QTest::keyClick(months, Qt::Key_Minus);
    EXPECT_EQ(axis->min(), "01/2004");
    EXPECT_EQ(axis->max(), "08/2005");
    // With every month shown, Right has nothing to scroll to.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(months, Qt::Key_Right);
    EXPECT_EQ(axis->min(), "01/2004") << "everything shown: nothing to scroll";
    EXPECT_EQ(axis->titleText(), "01/2004 à 08/2005 : les 20 mois");
    // The scroll bar hides when no month lies outside the view.
    EXPECT_TRUE(scroll->isHidden());
    // Home goes back to the last eight months even from the whole range.
    QTest::keyClick(months, Qt::Key_Home);
    EXPECT_EQ(axis->min(), "01/2005");
    EXPECT_EQ(axis->max(), "08/2005");

    // A zoomed chart stays where the user put it when the book changes.
    QTest::keyClick(view, Qt::Key_Plus);
    // The axis start is kept before a row is added after the last date. The redraw must not reset
    // the zoom.
    const QDateTime from = chart->dateAxis()->min();
    enter(true, "15/08/2005", "1", "");
    QApplication::processEvents();
    EXPECT_EQ(chart->dateAxis()->min(), from);
}

TEST_F(ChartWindowTest, ReachedByKeyboardAndClosedByEscape)
{
    enterExample();
    // The main window must be active for F7 to reach it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // F7 opens the chart window.
    QTest::keyClick(window.get(), Qt::Key_F7);
    ChartWindow *chart = window->chartWindow();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->isVisible());
    // The chart window is activated, so the focus moves below happen inside it.
    QApplication::setActiveWindow(chart);
    ASSERT_TRUE(QTest::qWaitForWindowActive(chart));
    // Tab goes from the tabs to the two charts, the table's tab holding the table.
    chart->tabs()->setFocus();
    // Tab goes from the tab bar to the balance view, then to the months view.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), chart->balanceView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), chart->monthsView());
    chart->tabs()->setCurrentIndex(1);
    // On the table tab, the table itself takes focus.
    chart->table()->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), chart->table());
    // Escape from the table hides the chart and leaves the main window open.
    QTest::keyClick(chart->table(), Qt::Key_Escape);
    EXPECT_FALSE(chart->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ChartWindowTest, ClosesWithTheMainWindowOnly)
{
    enterExample();
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    // Cancel on the main window's question keeps the main window open and the chart with it.
    messages.answers = {MessageAnswer::Cancel};
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(chart->isVisible()) << "the book stays, and its chart";
    // The answer No lets the main window close, and the chart must close with it.
    messages.answers = {MessageAnswer::No};
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(chart->isVisible());
}

TEST_F(ChartWindowTest, PictureSavedAsPngAtTheChartsSize)
{
    enterExample();
    // Saving the book is cancelled, so the book stays unnamed and the image is offered as
    // "Graphique du solde.png".
    files.answers = {std::nullopt};
    window->saveAsCommand(); // unnamed still
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    const QString folder = freshFolder("chart-png");

    // Earlier dialog calls are cleared, so only the image's save dialog is counted.
    files.calls.clear();
    // The chosen name has no extension. The test reads graphique.png, so .png must be added.
    files.answers = {folder + "/graphique"};
    chart->findChild<QPushButton *>("bSaveImage")->click();
    ASSERT_EQ(files.calls.size(), 1);
    EXPECT_EQ(files.calls[0].kind, "save");
    EXPECT_EQ(files.calls[0].request.title, "Enregistrer l'image");
    EXPECT_EQ(files.calls[0].request.filter, "Images PNG (*.png)|*.png");
    EXPECT_EQ(files.calls[0].request.initialName, "Graphique du solde.png");
    EXPECT_EQ(files.calls[0].request.flags, FileDialogFlags::Save);
    // The reader checks the file's actual format, not only its name.
    QImageReader reader(folder + "/graphique.png");
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    // The image has the charts page's size in device pixels.
    const QSize expected = chart->chartsPage()->size() * chart->chartsPage()->devicePixelRatioF();
    EXPECT_EQ(image.size(), expected);
    // Not a blank picture: the line and the bars are drawn in colours.
    QSet<QRgb> colours;
    // Every third pixel is sampled. More than 8 distinct colours rules out a blank or
    // single-colour picture.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    EXPECT_TRUE(messages.shown.isEmpty());

    // A folder that cannot be written: a French error, nothing shown as done.
    files.answers = {folder + "/absent/graphique.png"};
    // The test never creates the subfolder absent, so writing there must fail.
    chart->saveImageCommand();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].caption, "Ledgerly");
    // The message starts with the French error text, its lines separated by \r\n.
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        "Erreur :\r\n\r\nUne erreur s'est produite lors de l'enregistrement de l'image."));
}

TEST_F(ChartWindowTest, PrintedThroughThePrintingLayer)
{
    enterExample();
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    printers.installed = {"Bureau"};
    printers.current = {"Bureau", "PCL", "usb", 0};

    // An empty answer stands for a cancelled printer dialog.
    printerDialog.answers = {std::nullopt};
    chart->findChild<QPushButton *>("bPrint")->click();
    EXPECT_TRUE(printers.jobs.isEmpty()) << "a cancelled dialog prints nothing";

    printerDialog.answers = {PrinterChoice{"Bureau", 2}};
    chart->printCommand();
    // Two requests are recorded, the cancelled one and this one, and the second carries
    // PrintDialogOptions.
    ASSERT_EQ(printerDialog.requests.size(), 2);
    EXPECT_EQ(printerDialog.requests[1].options, PrintDialogOptions);
    ASSERT_EQ(printers.jobs.size(), 1);
    const RecordedJob &job = *printers.jobs[0];
    EXPECT_TRUE(job.ended);
    EXPECT_EQ(job.copies, 2);
    // The unnamed book appears as Sans nom in the job title.
    EXPECT_EQ(job.title, "Graphique du solde - Carnet de comptes Velmora : Sans nom");
    ASSERT_EQ(job.pages.size(), 1);
    QStringList texts;
    const PrintedItem *picture = nullptr;
    for (const PrintedItem &item : job.pages[0].items) {
        if (item.kind == PrintedItem::Text)
            texts.append(item.text);
        if (item.kind == PrintedItem::Picture)
            picture = &item;
    }
    // The title is the only text printed on the page.
    EXPECT_EQ(texts, QStringList{"Graphique du solde - Carnet de comptes Velmora : Sans nom"});
    ASSERT_NE(picture, nullptr);
    // The charts' shape, across the page's width, below the title.
    const QSize shown = chart->chartsPage()->size();
    // The picture keeps the charts page's proportions, within 0.01.
    EXPECT_NEAR(picture->picture.width() / double(picture->picture.height()), shown.width() / double(shown.height()),
                0.01);
    // It is rendered at least twice as wide as on screen.
    EXPECT_GE(picture->picture.width(), shown.width() * 2) << "drawn finer than on the screen";
    // The picture starts at x 0, sits below the title (y above 0), and reaches 10800 on the right.
    EXPECT_DOUBLE_EQ(picture->x, 0);
    EXPECT_GT(picture->y, 0);
    EXPECT_NEAR(picture->x2, 10800, 1);

    // A printer that refuses the document: its reason, in French.
    printers.endResult = false;
    // The printer's reason is shown word for word as the error message.
    printers.failureReason = QStringLiteral("La file d'attente « Bureau » est arrêtée.");
    printerDialog.answers = {PrinterChoice{"Bureau", 1}};
    chart->printCommand();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "La file d'attente « Bureau » est arrêtée.");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
}

TEST_F(ChartWindowTest, EveryCaptionShowsWhole)
{
    // The checks are repeated for each desktop font from the test helpers.
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        // A new main window for each font, so it is built under that font.
        window = makeWindow();
        enterExample();
        // Fourteen more rows on the 12th of each month from 03/2005 to 04/2006, alternating
        // deposits and withdrawals of m × 37.5. That makes 16 months in all, more than the eight
        // the bars show, so the months title and the scroll bar are laid out too.
        for (int m = 2; m < 16; ++m)
            enter(m % 2 == 0, QDate(2005, 1, 12).addMonths(m).toString("dd/MM/yyyy"), numberText(m * 37.5), "");
        ChartWindow *chart = openChart();
        ASSERT_NE(chart, nullptr);
        // Captions are checked on each tab once it is current and events have been processed.
        EXPECT_EQ(velmora::test::captionsCutOff(chart), QStringList());
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(chart), QStringList());
        velmora::test::saveScreenshot(chart, velmora::test::screenshotName("Ledgerly_ChartWindow", font));
        chart->tabs()->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_EQ(velmora::test::captionsCutOff(chart), QStringList());
        velmora::test::saveScreenshot(chart, velmora::test::screenshotName("Ledgerly_ChartWindow_Table", font));
        chart->tabs()->setCurrentIndex(2);
        QApplication::processEvents();
        EXPECT_EQ(velmora::test::captionsCutOff(chart), QStringList());
        velmora::test::saveScreenshot(chart,
                                      velmora::test::screenshotName("Ledgerly_ChartWindow_Points", font));
        // The window must also fit the screen paired with the font.
        EXPECT_EQ(velmora::test::windowNotFitting(chart, font.screen), QString());
        // The chart is closed before the next font gets its own window.
        chart->close();
    }
}
