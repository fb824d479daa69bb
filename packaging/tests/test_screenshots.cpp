// The screenshots of the AppStream metadata: the launcher on the built suite folder and Ledgerly
// with a small book, rendered into build/screenshots/metainfo-lanceur.png and metainfo-ledgerly.png,
// the pictures published under the names the metadata gives.
#include "Kestrel5.h"
#include "MainWindow.h"
#include "RecordingPrinter.h"
#include "ScriptedSeams.h"
#include "WidgetChecks.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace velmora;

TEST(MetadataScreenshots, LauncherAndAccountBook)
{
    // The same scripted message boxes serve both windows and are never cleared, so the last check
    // covers the launcher and the book together.
    test::ScriptedMessageBoxes messages;
    test::ScriptedProcessRunner processes;
    test::ScriptedDesktopServices desktop;
    const QString suite = QStringLiteral(VELMORA_BUILT_SUITE_DIR);
    launcher::Kestrel5 launcherWindow(suite, {messages, processes, desktop});
    // The test stops here if the built suite folder cannot be loaded.
    ASSERT_TRUE(launcherWindow.load());
    launcherWindow.show();
    const QImage launcherPicture(test::saveScreenshot(&launcherWindow, QStringLiteral("metainfo-lanceur")));
    EXPECT_FALSE(launcherPicture.isNull());
    EXPECT_TRUE(messages.shown.isEmpty());

    test::ScriptedFileDialogs files;
    test::ScriptedPrinterSelection printerDialog;
    RecordingPrinterSystem printers;
    accountbook::MainWindow book({messages, files, printerDialog, printers});
    const QString path = qEnvironmentVariable("TMPDIR") + QStringLiteral("/Compte courant.ccp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Header line, the operation count, then four quoted fields per operation: date, label, signed
    // amount and running balance (1850 − 620 = 1230, − 84,35 = 1145,65, + 40 = 1185,65). The
    // literal is split after \xe9 because 'c' is a hex digit and would otherwise join the escape.
    file.write("\"Carnet de comptes Velmora\"\r\n4\r\n"
               "\"03/01/2005\"\r\n\"Salaire de d\xe9" "cembre\"\r\n\"+ 1850\"\r\n\"1850\"\r\n"
               "\"05/01/2005\"\r\n\"Loyer\"\r\n\"- 620\"\r\n\"1230\"\r\n"
               "\"12/01/2005\"\r\n\"Courses\"\r\n\"- 84,35\"\r\n\"1145,65\"\r\n"
               "\"20/01/2005\"\r\n\"Remboursement\"\r\n\"+ 40\"\r\n\"1185,65\"\r\n");
    file.close();
    book.show();
    book.openFile(path);
    // Four rows, matching the count of 4 written in the file.
    EXPECT_EQ(book.book().count(), 4);
    const QImage bookPicture(test::saveScreenshot(&book, QStringLiteral("metainfo-ledgerly")));
    EXPECT_FALSE(bookPicture.isNull());
    EXPECT_TRUE(messages.shown.isEmpty());
}
