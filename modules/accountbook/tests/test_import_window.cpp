// "I&mporter un relevé...": the menu item, the file dialog, the preview window driven through the
// window's seam, what confirming and cancelling do to the book and the window, and the files that
// are refused with a message and no change.
#include "BankStatement.h"
#include "ImportWindow.h"
#include "WidgetChecks.h"
#include "WindowFixture.h"
#include "WindowsText.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <fcntl.h>
#include <unistd.h>

namespace velmora::accountbook::test {
namespace {

// A main-window fixture with a scratch folder for each test, and an import helper that hands the
// preview to a script instead of running it.
class ImportWindowTest : public WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The folder is named after the running test, so each test's files stay apart.
        folder = freshFolder(QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    // Writes the bytes to a file of that name in the test's folder and returns its path.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder + u'/' + name;
        writeBytes(path, bytes);
        return path;
    }

    // Runs the command on the file; script runs while the preview is open (none: never opened).
    void import(const QString &path, const std::function<void(ImportWindow &)> &script)
    {
        // The next answer of the file dialog is that path.
        files.answers = {path};
        // Reset at each call: after a refused file it stays 0, and after one preview it is 1.
        previews = 0;
        // runImport is what the window calls to run the preview. Here it counts the call, shows
        // the dialog and lets queued events run so the dialog is laid out. Then it hands the
        // dialog to the script.
        window->runImport = [&](ImportWindow &dialog) {
            ++previews;
            dialog.show();
            QApplication::processEvents();
            script(dialog);
        };
        // Runs the whole command: the file dialog, the reading of the file, the preview through
        // runImport, then whatever the preview's result does to the book.
        window->importCommand();
    }

    // Gives the text of column c in each top-level row of the preview list, from top to bottom.
    static QStringList column(const ImportWindow &dialog, int c)
    {
        QStringList texts;
        for (int r = 0; r < dialog.tvOperations()->topLevelItemCount(); ++r)
            texts.append(dialog.tvOperations()->topLevelItem(r)->text(c));
        return texts;
    }

    // Gives the tick state of each preview row, as isTicked reports it.
    static QList<bool> ticks(const ImportWindow &dialog)
    {
        QList<bool> t;
        for (int r = 0; r < dialog.tvOperations()->topLevelItemCount(); ++r)
            t.append(dialog.isTicked(r));
        return t;
    }

    QString folder;
    // The number of runImport calls during the last import.
    int previews = 0;
};

// Three operations, the second one already in the book once "Loyer" is entered.
const QByteArray StatementCsv = "Date;Libellé;Montant\r\n"
                                "03/01/2005;Salaire;1500,00\r\n"
                                "05/01/2005;loyer  JANVIER;-450,50\r\n"
                                "07/01/2005;Łukasz Żuławski;-12,5\r\n";

// The File menu in order, with separators written "-". Import comes after the separator that
// follows Save As and before the CSV export, and it is enabled both with an empty book and after
// an entry.
TEST_F(ImportWindowTest, TheItemFollowsSaveAsInTheFileMenuAndIsAlwaysEnabled)
{
    const QMenu *menu = window->findChild<QMenu *>(QStringLiteral("miFile"));
    ASSERT_NE(menu, nullptr);
    QStringList names;
    for (const QAction *action : menu->actions())
        names.append(action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(names, (QStringList{"miNew", "miOpen", "miSave", "miSaveAs", "-", "miImport", "miExportCsv", "-", "miPrint", "-", "miClose"}));
    EXPECT_EQ(window->action("miImport")->text(), QStringLiteral("I&mporter un relevé..."));
    EXPECT_TRUE(window->action("miImport")->isEnabled());
    enter(true, "03/01/2005", "1500", "Salaire");
    EXPECT_TRUE(window->action("miImport")->isEnabled());
}

// A Windows-1252 statement holds a row already in the book and a row with no label. The test
// checks the preview, its ticks and toggling by keyboard, then the rows entered.
TEST_F(ImportWindowTest, ConfirmedRowsEnterAsTheDialogsEnterThem)
{
    enter(false, "05/01/2005", "450,5", "Loyer janvier");
    window->SetModified(false); // as after a save: the import alone must set the flag again
    // The statement is written in Windows-1252, so "Libellé" and "Café" must be decoded from that
    // code page for the checks below to pass.
    const QString path = file(QStringLiteral("relevé de janvier.csv"), *toWindows1252(QString::fromUtf8(
                                                                            "Date;Libellé;Montant\r\n"
                                                                            "03/01/2005;Salaire;1500,00\r\n"
                                                                            "05/01/2005;loyer  JANVIER;-450,50\r\n"
                                                                            "07/01/2005;Café;-2,5\r\n"
                                                                            "08/01/2005;;-12,34\r\n")));
    import(path, [&](ImportWindow &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Importer un relevé"));
        EXPECT_EQ(dialog.columnBox("cDate")->currentText(), QStringLiteral("Date"));
        EXPECT_EQ(column(dialog, ImportWindow::DateColumn),
                  (QStringList{"03/01/2005", "05/01/2005", "07/01/2005", "08/01/2005"}));
        // A label is shown as written in the file, and an empty one as "Aucune".
        EXPECT_EQ(column(dialog, ImportWindow::TextColumn), (QStringList{"Salaire", "loyer  JANVIER", "Café", "Aucune"}));
        // Amounts are shown without a sign; the direction goes in the kind column.
        EXPECT_EQ(column(dialog, ImportWindow::AmountColumn), (QStringList{"1500", "450,5", "2,5", "12,34"}));
        EXPECT_EQ(column(dialog, ImportWindow::KindColumn), (QStringList{"Dépôt", "Retrait", "Retrait", "Retrait"}));
        // "loyer  JANVIER" on 05/01 for 450,50 is recognised as the entered "Loyer janvier"
        // despite the case and the double blank. It is marked and left unticked.
        EXPECT_EQ(column(dialog, ImportWindow::RemarkColumn), (QStringList{"", "Déjà dans le carnet", "", ""}));
        EXPECT_EQ(ticks(dialog), (QList<bool>{true, false, true, true}));
        // Space on the focused row unticks it; the already-held row can be ticked all the same.
        QTreeWidget *list = dialog.tvOperations();
        // Focus and the current item are set so that Space reaches row 2, "Café".
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(2));
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(ticks(dialog), (QList<bool>{true, false, false, true}));
        // Three presses in all untick, tick and untick Café again, so Café stays out of the book.
        QTest::keyClick(list, Qt::Key_Space);
        QTest::keyClick(list, Qt::Key_Space);
        // Import stays enabled while some row is ticked.
        EXPECT_TRUE(dialog.bImport()->isEnabled());
        dialog.bImport()->click();
    });
    EXPECT_EQ(previews, 1);
    // Only one file dialog is shown, and it is an open dialog.
    ASSERT_EQ(files.calls.size(), 1);
    EXPECT_EQ(files.calls[0].kind, QStringLiteral("open"));
    EXPECT_EQ(files.calls[0].request.title, QStringLiteral("Importer un relevé..."));
    // The filter offers the four statement types in lower and upper case, then all files.
    EXPECT_EQ(qtFilter(files.calls[0].request.filter),
              QStringLiteral("Relevés bancaires OFX, QFX, QIF, CSV (*.ofx *.qfx *.qif *.csv *.OFX *.QFX *.QIF *.CSV);;"
                             "Tous les fichiers (*)"));
    // The book is in date order with running balances: 1500; 1500 − 450,5 = 1049,5; 1049,5 − 12,34
    // = 1037,16. The held row is not entered twice, and Café is absent.
    EXPECT_EQ(rowsOf(window->book()), (std::vector<OperationRow>{{"03/01/2005", "Salaire", "+ 1500", "1500"},
                                                                 {"05/01/2005", "Loyer janvier", "- 450,5", "1049,5"},
                                                                 {"08/01/2005", "Aucune", "- 12,34", "1037,16"}}));
    // The import alone must set the modified flag again.
    EXPECT_TRUE(window->modified());
    EXPECT_TRUE(itemsEnabled());
    // The first row is selected after the import.
    EXPECT_EQ(window->selectedRow(), 0);
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Cancel, Escape and an empty tick list must each leave the book empty and unmarked.
TEST_F(ImportWindowTest, CancelOrNothingTickedChangesNothing)
{
    const QString path = file(QStringLiteral("relevé.csv"), StatementCsv);
    import(path, [](ImportWindow &dialog) { dialog.bCancel()->click(); });
    // Each import resets previews, so each check covers that one run.
    EXPECT_EQ(previews, 1);
    import(path, [](ImportWindow &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_EQ(previews, 1);
    import(path, [](ImportWindow &dialog) {
        // With all three rows unticked, the Import button is disabled, so the run ends through
        // Cancel.
        for (int r = 0; r < 3; ++r)
            dialog.setTicked(r, false);
        EXPECT_FALSE(dialog.bImport()->isEnabled());
        dialog.bCancel()->click();
    });
    // None of the three runs entered anything.
    EXPECT_EQ(window->book().count(), 0);
    EXPECT_FALSE(window->modified());
    EXPECT_FALSE(itemsEnabled());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Letters outside the book's code page are named in the row's remark, yet the row is still
// imported.
TEST_F(ImportWindowTest, CharactersTheBookCannotStoreAreNamed)
{
    import(file(QStringLiteral("relevé.csv"), StatementCsv), [](ImportWindow &dialog) {
        // Row 2 is "Łukasz Żuławski". The remark lists the distinct letters that would be saved as
        // "?".
        EXPECT_EQ(column(dialog, ImportWindow::RemarkColumn).value(2),
                  QStringLiteral("« Ł », « Ż », « ł » ne s'enregistrent pas dans le carnet : ils seraient "
                                 "enregistrés comme « ? »"));
        // The import goes through despite the remark.
        dialog.bImport()->click();
    });
    // The text enters whole; the save is where the code page applies.
    EXPECT_EQ(window->book().row(2).description, QStringLiteral("Łukasz Żuławski"));
}

// The header names no known column. The date column is still found, but the amount column must be
// chosen by hand.
TEST_F(ImportWindowTest, ColumnsTheHeaderDoesNotNameAreChosenInTheWindow)
{
    // This file ends its lines with LF only.
    const QString path = file(QStringLiteral("export.csv"), "Quand;Quoi;Combien\n03/01/2005;Salaire;1500\n"
                                                            "05/01/2005;Loyer;-450,5\n");
    import(path, [](ImportWindow &dialog) {
        // "Quand" is taken as the date column although the header does not name it.
        EXPECT_EQ(dialog.columnBox("cDate")->currentText(), QStringLiteral("Quand"));
        EXPECT_EQ(dialog.columnBox("cAmount")->currentText(), QStringLiteral("(aucune)"));
        EXPECT_EQ(dialog.lStatus()->text(),
                  QStringLiteral("Choisissez la colonne des montants, ou celles des débits et des crédits."));
        // No preview row shows until an amount column is chosen.
        EXPECT_EQ(dialog.tvOperations()->topLevelItemCount(), 0);
        EXPECT_FALSE(dialog.bImport()->isEnabled());
        dialog.columnBox("cAmount")->setCurrentIndex(dialog.columnBox("cAmount")->findText(QStringLiteral("Combien")));
        dialog.columnBox("cText")->setCurrentIndex(dialog.columnBox("cText")->findText(QStringLiteral("Quoi")));
        EXPECT_EQ(dialog.lStatus()->text(), QString());
        EXPECT_EQ(column(dialog, ImportWindow::TextColumn), (QStringList{"Salaire", "Loyer"}));
        // A column of texts taken for the amounts says which line does not read.
        dialog.columnBox("cAmount")->setCurrentIndex(dialog.columnBox("cAmount")->findText(QStringLiteral("Quoi")));
        EXPECT_EQ(dialog.lStatus()->text(), QStringLiteral("Le montant « Salaire » de la ligne 2 n'est pas un nombre."));
        EXPECT_FALSE(dialog.bImport()->isEnabled());
        // The amount column is set back to "Combien" before importing.
        dialog.columnBox("cAmount")->setCurrentIndex(dialog.columnBox("cAmount")->findText(QStringLiteral("Combien")));
        dialog.bImport()->click();
    });
    // The balances run 1500, then 1500 − 450,5 = 1049,5.
    EXPECT_EQ(rowsOf(window->book()), (std::vector<OperationRow>{{"03/01/2005", "Salaire", "+ 1500", "1500"},
                                                                 {"05/01/2005", "Loyer", "- 450,5", "1049,5"}}));
}

// An SGML OFX with a decimal point and a QIF with a decimal comma enter the same book, one after
// the other.
TEST_F(ImportWindowTest, OfxAndQifFilesImport)
{
    const QByteArray ofx = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n"
                           "COMPRESSION:NONE\nOLDFILEUID:NONE\nNEWFILEUID:NONE\n\n<OFX><BANKMSGSRSV1><STMTTRNRS>"
                           "<TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS><CURDEF>EUR<BANKACCTFROM>"
                           "<BANKID>1<ACCTID>2<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST><DTSTART>20050101"
                           "<DTEND>20050131<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20050103<TRNAMT>1500.00<FITID>1"
                           "<NAME>Salaire</STMTTRN></BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
    const QByteArray qif = "!Type:Bank\nD05/01/2005\nT-450,50\nPLoyer\n^\n";
    // Both go through the same command and are confirmed as previewed.
    for (const auto &[name, bytes] : {std::pair{QStringLiteral("relevé.ofx"), ofx}, std::pair{QStringLiteral("relevé.qif"), qif}})
        import(file(name, bytes), [](ImportWindow &dialog) { dialog.bImport()->click(); });
    // The OFX date 20050103 becomes 03/01/2005, and the QIF's T-450,50 becomes a withdrawal of
    // 450,5.
    EXPECT_EQ(rowsOf(window->book()), (std::vector<OperationRow>{{"03/01/2005", "Salaire", "+ 1500", "1500"},
                                                                 {"05/01/2005", "Loyer", "- 450,5", "1049,5"}}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Each bad file must give one error box, open no preview, and leave the book and its flag as they
// were.
TEST_F(ImportWindowTest, BadFilesAreRefusedWithAMessageAndChangeNothing)
{
    enter(true, "03/01/2005", "1500", "Salaire");
    window->SetModified(false);
    // The rows before any import, compared with the rows after each case.
    const std::vector<OperationRow> before = rowsOf(window->book());

    const QString large = folder + QStringLiteral("/un gigaoctet.csv");
    {
        // A 1 GB file is made with ftruncate, without writing its data.
        const int fd = ::open(QFile::encodeName(large).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 1024LL * 1024 * 1024), 0); // sparse: no block written
        ::close(fd);
    }
    // The OFX stops in the middle of a NAME value, with none of its closing tags.
    const QByteArray ofx = "OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS><BANKTRANLIST>"
                           "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20050103<TRNAMT>1500.00<NAME>Sal";
    struct Case
    {
        const char *name;
        QString path;
        const char *message;
    };
    // Each message is the reason expected at the end of the box's text; 1024 Mo is the 1024 × 1024
    // × 1024 bytes of the file above.
    const Case cases[] = {
        {"truncated OFX", file(QStringLiteral("tronqué.ofx"), ofx),
         "Le relevé OFX est incomplet : sa fin manque, le fichier semble tronqué."},
        {"CSV without a date column", file(QStringLiteral("sans date.csv"), "Libellé;Montant\nSalaire;1500\n"),
         "Le relevé n'a pas de colonne de dates : aucune colonne ne contient des dates jj/mm/aaaa sur toutes ses lignes."},
        {"amount that does not parse", file(QStringLiteral("montant.csv"), "Date;Libellé;Montant\n03/01/2005;A;12,5\n"
                                                                           "04/01/2005;B;douze\n"),
         "Le montant « douze » de la ligne 3 n'est pas un nombre."},
        {"date out of range", file(QStringLiteral("date.csv"), "Date;Libellé;Montant\n03/01/2005;A;1\n31/02/2005;B;2\n"),
         "La date « 31/02/2005 » de la ligne 3 n'est pas une date valide (jour/mois/année, des années 1900 à 2099)."},
        {"1 GB file", large, "Le fichier « un gigaoctet.csv » fait 1024 Mo : un relevé de plus de 64 Mo n'est pas lu."},
        {"binary file", file(QStringLiteral("image.csv"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         "Le fichier « image.csv » n'est pas un relevé bancaire : il contient des données binaires."},
        {"empty file", file(QStringLiteral("vide.qif"), QByteArray()), "Le fichier « vide.qif » est vide."},
        {"folder", folder, "n'est pas un fichier."},
    };
    // Messages are cleared for each case, so exactly one box is counted.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        import(c.path, [](ImportWindow &dialog) { dialog.bImport()->click(); });
        // A refused file never reaches the preview.
        EXPECT_EQ(previews, 0);
        ASSERT_EQ(messages.shown.size(), 1);
        const MessageRequest &shown = messages.shown[0];
        EXPECT_EQ(shown.icon, MessageIcon::Error);
        EXPECT_EQ(shown.caption, ProgramTitle);
        // The box opens with the file's name; for the folder case it is the folder's own name.
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Le relevé « %1 » n'est pas importé.\r\n\r\n")
                                              .arg(QFileInfo(c.path).fileName())))
            << shown.text.toStdString();
        EXPECT_TRUE(shown.text.endsWith(QString::fromUtf8(c.message))) << shown.text.toStdString();
        // The book's rows and its modified flag must be unchanged.
        EXPECT_EQ(rowsOf(window->book()), before);
        EXPECT_FALSE(window->modified());
    }
}

// For each desktop font, the preview is checked for cut captions, accessible names and fit on that
// font's screen, and a screenshot is saved.
TEST_F(ImportWindowTest, EveryCaptionShowsWhole)
{
    const QString path = file(QStringLiteral("relevé.csv"), StatementCsv);
    for (const velmora::test::DesktopFont &font : velmora::test::desktopFonts()) {
        SCOPED_TRACE(font.name());
        const velmora::test::DesktopFontScope scope(font);
        // A fresh window is made under each font, so the preview is built with that font.
        window = makeWindow();
        enter(false, "05/01/2005", "450,5", "Loyer janvier");
        import(path, [&](ImportWindow &dialog) {
            // Each check returns what is wrong, so an empty result means nothing is cut off and no
            // name differs.
            EXPECT_EQ(velmora::test::captionsCutOff(&dialog), QStringList());
            EXPECT_EQ(velmora::test::accessibleNamesOtherThanCaptions(&dialog), QStringList());
            EXPECT_EQ(velmora::test::windowNotFitting(&dialog, font.screen), QString());
            velmora::test::saveScreenshot(&dialog, velmora::test::screenshotName("Ledgerly_ImportWindow", font));
            dialog.bCancel()->click();
        });
        // Each font gives exactly one preview.
        EXPECT_EQ(previews, 1);
    }
}

} // namespace
} // namespace velmora::accountbook::test
