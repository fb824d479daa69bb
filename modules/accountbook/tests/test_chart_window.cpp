// The balance chart of the main window, rendered offscreen: the plotted points and bars against the
// book's figures, the live following of the book, the keys that move the charts, the table offered
// to screen readers, the PNG picture, printing, and every caption at every desktop font.
#include "ChartWindow.h"
#include "CsvExport.h"
#include "RegionalText.h"
#include "WidgetChecks.h"
#include "WindowFixture.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChartView>
#include <QDateTimeAxis>
#include <QImageReader>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

using namespace velmora;
using namespace velmora::accountbook;
using namespace velmora::accountbook::test;

namespace {

class ChartWindowTest : public WindowTest
{
protected:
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
        enter(true, "03/01/2005", "1500", "Salaire");
        enter(false, "05/01/2005", "450,5", "Loyer");
        enter(false, "05/01/2005", "20,25", "");
        enter(true, "10/02/2005", "100", "Remboursement");
        enter(false, "11/02/2005", "30", "Courses");
    }

    static QList<QPointF> pointsOf(const QList<std::pair<QDate, double>> &figures)
    {
        QList<QPointF> points;
        for (const auto &[date, balance] : figures)
            points.append(QPointF(double(date.startOfDay().toMSecsSinceEpoch()), balance));
        return points;
    }

    static QList<double> valuesOf(const QBarSet *set)
    {
        QList<double> values;
        for (int i = 0; i < set->count(); ++i)
            values.append(set->at(i));
        return values;
    }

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
    EXPECT_FALSE(chart->emptyNote()->isVisible());

    EXPECT_EQ(chart->balanceSeries()->points(),
              pointsOf({{QDate(2005, 1, 3), 1500}, {QDate(2005, 1, 5), 1029.25}, {QDate(2005, 2, 10), 1129.25},
                        {QDate(2005, 2, 11), 1099.25}}));
    EXPECT_EQ(chart->depositsSet()->label(), "Dépôts");
    EXPECT_EQ(chart->withdrawalsSet()->label(), "Retraits");
    EXPECT_EQ(valuesOf(chart->depositsSet()), QList<double>({1500, 100}));
    EXPECT_EQ(valuesOf(chart->withdrawalsSet()), QList<double>({470.75, 30}));
    EXPECT_EQ(chart->monthAxis()->categories(), QStringList({"01/2005", "02/2005"}));
    EXPECT_EQ(chart->dateAxis()->format(), "dd/MM/yyyy");
    EXPECT_EQ(chart->dateAxis()->min().date(), QDate(2005, 1, 3));
    EXPECT_EQ(chart->dateAxis()->max().date(), QDate(2005, 2, 11));

    // The same figures for a screen reader, in the second tab.
    EXPECT_EQ(chart->tabs()->tabText(1), "&Tableau");
    EXPECT_EQ(chart->table()->accessibleName(), "Dépôts, retraits et solde par mois");
    QStringList captions;
    for (int c = 0; c < chart->table()->columnCount(); ++c)
        captions.append(chart->table()->horizontalHeaderItem(c)->text());
    EXPECT_EQ(captions, QStringList({"Mois", "Dépôts", "Retraits", "Solde en fin de mois"}));
    EXPECT_EQ(tableOf(chart->table()), QList<QStringList>({{"janvier 2005", "1500", "470,75", "1029,25"},
                                                           {"février 2005", "100", "30", "1099,25"}}));

    // Opened again, the same window comes back.
    window->chartCommand();
    EXPECT_EQ(window->chartWindow(), chart);
}

TEST_F(ChartWindowTest, EmptyBookShowsEmptyChartsWithANote)
{
    EXPECT_TRUE(window->action("miChart")->isEnabled());
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->emptyNote()->isVisible());
    EXPECT_EQ(chart->emptyNote()->text(),
              "Le carnet de comptes ne contient aucune opération : les graphiques sont vides.");
    EXPECT_TRUE(chart->balanceSeries()->points().isEmpty());
    EXPECT_EQ(chart->depositsSet()->count(), 0);
    EXPECT_EQ(chart->table()->rowCount(), 0);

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
    const int draws = chart->draws();

    // Inserted through the deposit dialog: drawn once the event loop runs, not before.
    enter(true, "20/03/2005", "5", "Intérêts");
    EXPECT_EQ(chart->balanceSeries()->count(), 4);
    QApplication::processEvents();
    EXPECT_EQ(chart->draws(), draws + 1);
    EXPECT_EQ(chart->balanceSeries()->points().last(), pointsOf({{QDate(2005, 3, 20), 1104.25}}).first());
    EXPECT_EQ(valuesOf(chart->depositsSet()), QList<double>({1500, 100, 5}));
    EXPECT_EQ(chart->table()->rowCount(), 3);

    // A row put before all others moves every balance.
    enter(false, "01/01/2005", "100", "Frais");
    for (int i = 0; i < 3; ++i)
        window->book().insertOperation("15/02/2005", "lot", "+ 1");
    QApplication::processEvents();
    EXPECT_EQ(chart->draws(), draws + 2) << "a burst of changes is drawn once";
    EXPECT_EQ(chart->balanceSeries()->points(),
              pointsOf({{QDate(2005, 1, 1), -100}, {QDate(2005, 1, 3), 1400}, {QDate(2005, 1, 5), 929.25},
                        {QDate(2005, 2, 10), 1029.25}, {QDate(2005, 2, 11), 999.25}, {QDate(2005, 2, 15), 1002.25},
                        {QDate(2005, 3, 20), 1007.25}}));
    EXPECT_EQ(valuesOf(chart->withdrawalsSet()), QList<double>({570.75, 30, 0}));

    // Deleting the first row through the Edition menu.
    window->selectRow(0);
    window->deleteCommand();
    QApplication::processEvents();
    EXPECT_EQ(chart->balanceSeries()->points().first(), pointsOf({{QDate(2005, 1, 3), 1500}}).first());
    EXPECT_EQ(valuesOf(chart->withdrawalsSet()), QList<double>({470.75, 30, 0}));

    // New empties the book and the charts.
    window->SetModified(false);
    window->newCommand();
    QApplication::processEvents();
    EXPECT_TRUE(chart->balanceSeries()->points().isEmpty());
    EXPECT_EQ(chart->monthAxis()->count(), 0);
    EXPECT_EQ(chart->table()->rowCount(), 0);
    EXPECT_TRUE(chart->emptyNote()->isVisible());
}

TEST_F(ChartWindowTest, KeysZoomScrollAndReset)
{
    // Twenty months, a row at the start of each.
    for (int m = 0; m < 20; ++m)
        enter(true, QDate(2004, 1, 1).addMonths(m).toString("dd/MM/yyyy"), QString::number(m + 1), "");
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    QChartView *view = chart->balanceView();
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
    const auto span = [&] { return chart->dateAxis()->min().msecsTo(chart->dateAxis()->max()); };
    const QDateTime first = QDate(2004, 1, 1).startOfDay();
    const QDateTime last = QDate(2005, 8, 1).startOfDay();
    EXPECT_EQ(chart->dateAxis()->min(), first);
    EXPECT_EQ(chart->dateAxis()->max(), last);
    const qint64 whole = span();

    QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_NEAR(double(span()), whole / 2.0, 1000);
    const QDateTime zoomedFrom = chart->dateAxis()->min();
    EXPECT_GT(zoomedFrom, first);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_GT(chart->dateAxis()->min(), zoomedFrom);
    EXPECT_NEAR(double(span()), whole / 2.0, 1000);
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(chart->dateAxis()->max(), last) << "scrolling stops at the last date";
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_LT(chart->dateAxis()->max(), last);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(chart->dateAxis()->min(), first);
    EXPECT_EQ(chart->dateAxis()->max(), last);
    QTest::keyClick(view, Qt::Key_Plus);
    QTest::keyClick(view, Qt::Key_Minus);
    EXPECT_EQ(chart->dateAxis()->min(), first);
    EXPECT_EQ(chart->dateAxis()->max(), last);
    QTest::keyClick(view, Qt::Key_Plus);
    QTest::keyClick(view, Qt::Key_0);
    EXPECT_EQ(span(), whole);

    // The bars show the last eight months; the keys move them by months.
    QChartView *months = chart->monthsView();
    QBarCategoryAxis *axis = chart->monthAxis();
    EXPECT_EQ(axis->count(), 20);
    EXPECT_EQ(axis->min(), "01/2005");
    EXPECT_EQ(axis->max(), "08/2005");
    QTest::keyClick(months, Qt::Key_Left);
    EXPECT_EQ(axis->min(), "12/2004");
    EXPECT_EQ(axis->max(), "07/2005");
    QTest::keyClick(months, Qt::Key_Plus);
    EXPECT_EQ(axis->min(), "04/2005");
    EXPECT_EQ(axis->max(), "07/2005");
    QTest::keyClick(months, Qt::Key_Minus);
    QTest::keyClick(months, Qt::Key_Minus);
    EXPECT_EQ(axis->min(), "04/2004");
    EXPECT_EQ(axis->max(), "07/2005");
    QTest::keyClick(months, Qt::Key_Minus);
    EXPECT_EQ(axis->min(), "01/2004");
    EXPECT_EQ(axis->max(), "08/2005");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(months, Qt::Key_Right);
    EXPECT_EQ(axis->min(), "01/2004") << "everything shown: nothing to scroll";
    QTest::keyClick(months, Qt::Key_Home);
    EXPECT_EQ(axis->min(), "01/2005");
    EXPECT_EQ(axis->max(), "08/2005");

    // A zoomed chart stays where the user put it when the book changes.
    QTest::keyClick(view, Qt::Key_Plus);
    const QDateTime from = chart->dateAxis()->min();
    enter(true, "15/08/2005", "1", "");
    QApplication::processEvents();
    EXPECT_EQ(chart->dateAxis()->min(), from);
}

TEST_F(ChartWindowTest, ReachedByKeyboardAndClosedByEscape)
{
    enterExample();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F7);
    ChartWindow *chart = window->chartWindow();
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->isVisible());
    QApplication::setActiveWindow(chart);
    ASSERT_TRUE(QTest::qWaitForWindowActive(chart));
    // Tab goes from the tabs to the two charts, the table's tab holding the table.
    chart->tabs()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), chart->balanceView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), chart->monthsView());
    chart->tabs()->setCurrentIndex(1);
    chart->table()->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), chart->table());
    QTest::keyClick(chart->table(), Qt::Key_Escape);
    EXPECT_FALSE(chart->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ChartWindowTest, ClosesWithTheMainWindowOnly)
{
    enterExample();
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    messages.answers = {MessageAnswer::Cancel};
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(chart->isVisible()) << "the book stays, and its chart";
    messages.answers = {MessageAnswer::No};
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(chart->isVisible());
}

TEST_F(ChartWindowTest, PictureSavedAsPngAtTheChartsSize)
{
    enterExample();
    files.answers = {std::nullopt};
    window->saveAsCommand(); // unnamed still
    ChartWindow *chart = openChart();
    ASSERT_NE(chart, nullptr);
    const QString folder = freshFolder("chart-png");

    files.calls.clear();
    files.answers = {folder + "/graphique"};
    chart->findChild<QPushButton *>("bSaveImage")->click();
    ASSERT_EQ(files.calls.size(), 1);
    EXPECT_EQ(files.calls[0].kind, "save");
    EXPECT_EQ(files.calls[0].request.title, "Enregistrer l'image");
    EXPECT_EQ(files.calls[0].request.filter, "Images PNG (*.png)|*.png");
    EXPECT_EQ(files.calls[0].request.initialName, "Graphique du solde.png");
    EXPECT_EQ(files.calls[0].request.flags, FileDialogFlags::Save);
    QImageReader reader(folder + "/graphique.png");
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    const QSize expected = chart->chartsPage()->size() * chart->chartsPage()->devicePixelRatioF();
    EXPECT_EQ(image.size(), expected);
    // Not a blank picture: the line and the bars are drawn in colours.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    EXPECT_TRUE(messages.shown.isEmpty());

    // A folder that cannot be written: a French error, nothing shown as done.
    files.answers = {folder + "/absent/graphique.png"};
    chart->saveImageCommand();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].caption, "Ledgerly");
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

    printerDialog.answers = {std::nullopt};
    chart->findChild<QPushButton *>("bPrint")->click();
    EXPECT_TRUE(printers.jobs.isEmpty()) << "a cancelled dialog prints nothing";

    printerDialog.answers = {PrinterChoice{"Bureau", 2}};
    chart->printCommand();
    ASSERT_EQ(printerDialog.requests.size(), 2);
    EXPECT_EQ(printerDialog.requests[1].options, PrintDialogOptions);
    ASSERT_EQ(printers.jobs.size(), 1);
    const RecordedJob &job = *printers.jobs[0];
    EXPECT_TRUE(job.ended);
    EXPECT_EQ(job.copies, 2);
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
    EXPECT_EQ(texts, QStringList{"Graphique du solde - Carnet de comptes Velmora : Sans nom"});
    ASSERT_NE(picture, nullptr);
    // The charts' shape, across the page's width, below the title.
    const QSize shown = chart->chartsPage()->size();
    EXPECT_NEAR(picture->picture.width() / double(picture->picture.height()), shown.width() / double(shown.height()),
                0.01);
    EXPECT_GE(picture->picture.width(), shown.width() * 2) << "drawn finer than on the screen";
    EXPECT_DOUBLE_EQ(picture->x, 0);
    EXPECT_GT(picture->y, 0);
    EXPECT_NEAR(picture->x2, 10800, 1);

    // A printer that refuses the document: its reason, in French.
    printers.endResult = false;
    printers.failureReason = QStringLiteral("La file d'attente « Bureau » est arrêtée.");
    printerDialog.answers = {PrinterChoice{"Bureau", 1}};
    chart->printCommand();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "La file d'attente « Bureau » est arrêtée.");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
}

TEST_F(ChartWindowTest, EveryCaptionShowsWhole)
{
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        window = makeWindow();
        enterExample();
        for (int m = 2; m < 16; ++m)
            enter(m % 2 == 0, QDate(2005, 1, 12).addMonths(m).toString("dd/MM/yyyy"), numberText(m * 37.5), "");
        ChartWindow *chart = openChart();
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(velmora::test::captionsCutOff(chart), QStringList());
        EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(chart), QStringList());
        velmora::test::saveScreenshot(chart, velmora::test::screenshotName("Ledgerly_ChartWindow", font));
        chart->tabs()->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_EQ(velmora::test::captionsCutOff(chart), QStringList());
        velmora::test::saveScreenshot(chart, velmora::test::screenshotName("Ledgerly_ChartWindow_Table", font));
        EXPECT_EQ(velmora::test::windowNotFitting(chart, font.screen), QString());
        chart->close();
    }
}
