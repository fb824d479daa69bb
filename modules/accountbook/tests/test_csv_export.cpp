// The book exported for a spreadsheet: the bytes of the CSV file read back by Python's csv module
// and by the spreadsheet itself (headless, in a French setting), the number and field forms, the
// atomic write, and the export command of the main window (its dialog, the extension added, the
// question before another file is replaced, a failed write).
#include "CsvExport.h"
#include "WindowFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <cmath>

using namespace velmora;
using namespace velmora::accountbook;
using namespace velmora::accountbook::test;

namespace {

// The header record every export starts with, in column order; the Python test compares it with
// record 0, and the spreadsheet test compares each header cell's trimmed text with it.
const QStringList Header = {"Date", "Opération", "Dépôt", "Retrait", "Solde"};

// Rows that a spreadsheet reader trips on, in date order, and each one's fields as exported.
struct TrickyRow
{
    // These are the raw texts put into the book. The operation is a sign, a blank and an amount,
    // so "- -12,75" is a withdrawal of a negative amount, which raises the balance.
    const char *date, *description, *operation;
    // The five fields expected back, in Header's order. The date is rewritten as dd/MM/yyyy and
    // the running balance comes last; an empty string marks the unused deposit or withdrawal
    // column.
    QStringList fields;
};

// Balances traced: 1500; 1500 − 450,5 = 1049,5; 1049,5 − (−12,75) = 1062,25; + 0,1 = 1062,35; −
// 1062,35 = 0; + 1E+15 = 1000000000000000. After the 0,25 withdrawal the exported balance is still
// written 1000000000000000.
const TrickyRow Tricky[] = {
    {"3/1/2005", "Salaire", "+ 1500", {"03/01/2005", "Salaire", "1500", "", "1500"}},
    {"05-01-2005", "Loyer \"janvier\"; charges", "- 450,5",
     {"05/01/2005", "Loyer \"janvier\"; charges", "", "450,5", "1049,5"}},
    {"10.01.05", "Ligne 1\r\nLigne 2\nLigne 3", "- -12,75",
     {"10/01/2005", "Ligne 1\r\nLigne 2\nLigne 3", "", "-12,75", "1062,25"}},
    {"10/01/2005", ";", "+ 0,1", {"10/01/2005", ";", "0,1", "", "1062,35"}},
    {" 12/01/2005 ", "\"", "- 1062,35", {"12/01/2005", "\"", "", "1062,35", "0"}},
    {"15/01/2005", "Héritage 1 000 €", "+ 1E+15",
     {"15/01/2005", "Héritage 1 000 €", "1000000000000000", "", "1000000000000000"}},
    {"16/01/2005", "  blancs  ", "- 0,25", {"16/01/2005", "  blancs  ", "", "0,25", "1000000000000000"}},
};

// Makes Tricky the book's only rows, with empty balances, and lets recomputeBalances(0) fill them
// from the first row on. A failing ASSERT returns from this helper only, so the caller goes on
// after it.
void fillTricky(AccountBook &book)
{
    std::vector<OperationRow> rows;
    for (const TrickyRow &row : Tricky)
        rows.push_back({QString::fromUtf8(row.date), QString::fromUtf8(row.description),
                        QString::fromUtf8(row.operation), QString()});
    book.replaceRows(std::move(rows));
    ASSERT_TRUE(book.recomputeBalances(0));
}

// The records of a CSV file as Python's csv module reads them (strict quoting, ";" between fields,
// UTF-8 with its byte order mark).
QList<QStringList> readWithPython(const QString &path)
{
    // Looked up on the PATH at each call. A missing python3 is reported but does not stop the
    // helper, so the later checks fail as well.
    const QString python = QStandardPaths::findExecutable("python3");
    EXPECT_FALSE(python.isEmpty()) << "python3 is one of the packages of the set-up";
    // With strict=True the reader raises on malformed quoting, which makes Python exit non-zero,
    // as checked below. The records are printed as one JSON array of string arrays.
    const char *script = "import csv, json, sys\n"
                         "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                         "    rows = list(csv.reader(f, delimiter=';', quotechar='\"', strict=True))\n"
                         "sys.stdout.write(json.dumps(rows))\n";
    QProcess process;
    // The CSV path goes in as an argument, not into the script text, so blanks, accents and
    // apostrophes in it need no escaping.
    process.start(python, {"-c", script, path});
    // Python gets up to 60 seconds to finish.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QList<QStringList> records;
    // Each JSON record becomes one QStringList. Output that is not a JSON array yields no records,
    // which the caller's size check then catches.
    for (const QJsonValue &record : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue &field : record.toArray())
            fields.append(field.toString());
        records.append(fields);
    }
    return records;
}

} // namespace

// plainDecimal writes a comma as the decimal separator, with no exponent and no digit grouping. So
// 1e15 comes out as sixteen digits, -1.5e20 as a sign and 21 digits, and both -0.0 and 0 as "0".
TEST(CsvExportTest, NumbersInPlainDecimalForm)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {{1500, "1500"},       {450.5, "450,5"},  {-12.75, "-12,75"},
                 {0.1, "0,1"},         {0.25, "0,25"},    {1e15, "1000000000000000"},
                 {-1.5e20, "-150000000000000000000"}, {-0.0, "0"}, {0, "0"},
                 {1062.35, "1062,35"}, {0.05, "0,05"}};
    for (const auto &c : cases) {
        // Each failure is labelled with the case's expected text.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(plainDecimal(c.value), QString::fromUtf8(c.text));
    }
}

// csvField quotes a field only when it holds ";", a double quote, CR or LF, and it doubles the
// quotes inside: dit "oui" becomes "dit ""oui""". Commas, periods, outer blanks and the empty
// field stay bare.
TEST(CsvExportTest, FieldsQuotedOnlyWhenTheyMustBe)
{
    const struct
    {
        const char *field, *written;
    } cases[] = {{"Salaire", "Salaire"},      {"", ""},
                 {"a;b", "\"a;b\""},          {"dit \"oui\"", "\"dit \"\"oui\"\"\""},
                 {"a\nb", "\"a\nb\""},        {"a\rb", "\"a\rb\""},
                 {"virgule, point.", "virgule, point."}, {" blancs ", " blancs "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(csvField(QString::fromUtf8(c.field)), QString::fromUtf8(c.written));
    }
}

// The tricky rows go through a reader independent of the writer, and every description, date and
// number must come back as its expected text field.
TEST(CsvExportTest, PythonsCsvReaderReadsBackEveryValue)
{
    AccountBook book;
    fillTricky(book);
    const QString folder = freshFolder("csv-python");
    // The file name holds an accent, a blank and an apostrophe.
    const QString path = folder + "/relevé d'essai.csv";
    QString reason;
    // On failure, writeCsvExport fills reason, which is printed with the assertion.
    ASSERT_TRUE(writeCsvExport(path, book, &reason)) << reason.toStdString();

    const QByteArray bytes = readBytes(path);
    // The bytes must begin with the byte order mark and the header record in UTF-8, closed by CR
    // LF.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "Date;Op\xC3\xA9ration;D\xC3\xA9p\xC3\xB4t;Retrait;Solde\r\n"));
    // The last record is closed by CR LF as well. The count that follows expects 1 header + 7
    // records + 1 CR LF inside "Ligne 1\r\nLigne 2\nLigne 3" = 9; the bare LF there is not
    // counted.
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // One CR LF per record, and the one inside the second description.
    EXPECT_EQ(bytes.count("\r\n"), 1 + qsizetype(std::size(Tricky)) + 1);

    // Record 0 is the header, followed by each Tricky row's fields in order.
    QList<QStringList> expected = {Header};
    for (const TrickyRow &row : Tricky)
        expected.append(row.fields);
    const QList<QStringList> records = readWithPython(path);
    // A size mismatch stops the test here, before records[i] could be read out of range.
    ASSERT_EQ(records.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i], expected[i]);
    }
}

// A book with no rows still gets the mark and the header, with nothing after its CR LF.
TEST(CsvExportTest, EmptyBookIsTheHeaderAlone)
{
    AccountBook book;
    EXPECT_EQ(csvBytes(book), QByteArray("\xEF\xBB\xBF" "Date;Op\xC3\xA9ration;D\xC3\xA9p\xC3\xB4t;Retrait;Solde\r\n"));
}

namespace {

// One cell of the spreadsheet's flat XML output, as much of it as the test compares.
struct SheetCell
{
    QString type;  // office:value-type
    QString value; // office:value or office:date-value
    // The cell's shown text, gathered from all the character data inside the cell.
    QString text;
};

// The cells of the first table of a flat spreadsheet document, row by row (repeated cells spelled out).
QList<QList<SheetCell>> sheetCells(const QByteArray &xml)
{
    // Only rows of the first table are kept. Each cell's text is added up while cell points at it.
    QList<QList<SheetCell>> rows;
    QXmlStreamReader reader(xml);
    SheetCell *cell = nullptr;
    // Counts the table:table starts. Everything is skipped before the first one and again once a
    // second one starts.
    int tables = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.qualifiedName() == QLatin1String("table:table"))
            ++tables;
        if (tables != 1)
            continue;
        if (reader.isStartElement() && reader.qualifiedName() == QLatin1String("table:table-row")) {
            // Starts a new row. Cells that come before any row are dropped by the isEmpty check
            // below.
            rows.append(QList<SheetCell>());
        } else if (reader.isStartElement() && reader.qualifiedName() == QLatin1String("table:table-cell") &&
                   !rows.isEmpty()) {
            const QXmlStreamAttributes a = reader.attributes();
            SheetCell c;
            c.type = a.value("office:value-type").toString();
            // A date keeps its value in office:date-value and a number in office:value; a cell
            // with neither, such as a blank one, gets an empty value.
            c.value = a.hasAttribute("office:date-value") ? a.value("office:date-value").toString()
                                                           : a.value("office:value").toString();
            // A missing repeat attribute reads as 0 and becomes 1. Repeats are capped at 16, so a
            // row padded with, say, 1024 repeated empty columns adds only 16 copies.
            const int repeated = std::max(1, a.value("table:number-columns-repeated").toInt());
            for (int i = 0; i < std::min(repeated, 16); ++i)
                rows.last().append(c);
            // The text that follows goes only to the last copy.
            cell = &rows.last().last();
        } else if (reader.isEndElement() && reader.qualifiedName() == QLatin1String("table:table-cell")) {
            // Cleared so that character data between cells is added to no cell.
            cell = nullptr;
        } else if (reader.isCharacters() && cell) {
            cell->text += reader.text();
        }
    }
    return rows;
}

} // namespace

// The export is converted by the spreadsheet itself, read in a French setting. Each date cell must
// then be a date with the right day, and each amount a number with the expected value.
TEST(CsvExportTest, TheSpreadsheetReadsDatesAndNumbersInAFrenchSetting)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    // The test is skipped, not failed, where soffice is absent.
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed";
    AccountBook book;
    fillTricky(book);
    const QString folder = freshFolder("csv-spreadsheet");
    const QString path = folder + "/Carnet de comptes.csv";
    ASSERT_TRUE(writeCsvExport(path, book));

    // A profile of its own in the scratch folder; its address spelled out for a path with blanks
    // and accents.
    const QString profile = folder + "/profil soffice é";
    QProcess process;
    // The French reading comes from the import filter's language (1036): the machine need not have
    // a French locale generated, and soffice started under one that is not hangs before it reads.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Every LC_ variable and LANGUAGE is removed, so none of them overrides the LANG set below.
    for (const QString &name : environment.keys())
        if (name == "LANGUAGE" || name.startsWith("LC_"))
            environment.remove(name);
    environment.insert("LANG", "C.UTF-8");
    process.setProcessEnvironment(environment);
    // Standard input reads the null device, so soffice cannot wait for input on a terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setWorkingDirectory(folder);
    // Separator ";", text delimiter '"', UTF-8, from line 1, standard columns, French (1036),
    // quoted fields not forced to text, special numbers (dates) detected.
    process.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
                            "--headless", "--norestore", "--convert-to", "fods",
                            "--infilter=Text - txt - csv (StarCalc):59,34,76,1,,1036,false,true", "--outdir",
                            folder, path});
    // soffice gets four minutes at most. On timeout it is killed and waited for before the test
    // fails, so no process is left behind.
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        FAIL() << "soffice took more than four minutes";
    }
    // A non-zero exit code is reported together with the error stream.
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // With --convert-to fods and --outdir, the flat XML is written next to the CSV under the same
    // base name.
    const QByteArray xml = readBytes(folder + "/Carnet de comptes.fods");
    // If the output file did not come, both soffice streams are printed with the failure.
    ASSERT_NE(xml, QByteArray("<absent>")) << process.readAllStandardOutput().toStdString()
                                           << process.readAllStandardError().toStdString();

    const QList<QList<SheetCell>> rows = sheetCells(xml);
    // The header plus the seven Tricky rows must be there at least; rows beyond them are not
    // checked.
    ASSERT_GE(rows.size(), 1 + qsizetype(std::size(Tricky)));
    for (int c = 0; c < Header.size(); ++c)
        EXPECT_EQ(rows[0].value(c).text.trimmed(), Header[c]);
    for (qsizetype r = 0; r < qsizetype(std::size(Tricky)); ++r) {
        const QStringList &fields = Tricky[r].fields;
        const QList<SheetCell> &cells = rows[r + 1];
        SCOPED_TRACE(fields.join(" | ").toStdString());
        ASSERT_GE(cells.size(), 5);
        // The expected date comes from the normalised field: "05/01/2005" is 5 January, so the
        // cell's date-value must begin "2005-01-05". A month-first reading would not give that.
        const QDate date = QDate::fromString(fields[0], "dd/MM/yyyy");
        EXPECT_EQ(cells[0].type, "date");
        // left(10) keeps only the date part when the value also carries a time.
        EXPECT_EQ(cells[0].value.left(10), date.toString(Qt::ISODate));
        EXPECT_EQ(cells[1].type, "string");
        for (int c = 2; c < 5; ++c) {
            SCOPED_TRACE(Header[c].toStdString());
            // An empty deposit or withdrawal field must give a cell with no value type.
            if (fields[c].isEmpty()) {
                EXPECT_EQ(cells[c].type, "");
                continue;
            }
            EXPECT_EQ(cells[c].type, "float");
            // The expected field is turned into a C-locale number, the form office:value uses:
            // "1062,35" becomes "1062.35", then 1062.35. EXPECT_DOUBLE_EQ allows a few units in
            // the last place.
            const double expected = QLocale::c().toDouble(QString(fields[c]).replace(',', '.'));
            EXPECT_DOUBLE_EQ(QLocale::c().toDouble(cells[c].value), expected) << cells[c].value.toStdString();
        }
    }
}

// A write that fails partway must leave the file it was to replace untouched, with no other file
// beside it.
TEST(CsvExportTest, FailedWriteLeavesTheFormerFileWhole)
{
    AccountBook book;
    std::vector<OperationRow> rows;
    // 400 rows make a file well beyond 2048 bytes.
    for (int i = 0; i < 400; ++i)
        rows.push_back({"03/01/2005", QString("Opération %1").arg(i), "+ 12,5", ""});
    book.replaceRows(std::move(rows));
    ASSERT_TRUE(book.recomputeBalances(0));
    const QString folder = freshFolder("csv-failed");
    const QString path = folder + "/export.csv";
    // This is the former content that must survive the failed write.
    writeBytes(path, "ancien contenu");
    QString reason;
    {
        // The limit holds only inside this block, for this one export.
        FileSizeLimit limit(2048);
        EXPECT_FALSE(writeCsvExport(path, book, &reason));
    }
    // The failure must come with a reason.
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readBytes(path), "ancien contenu");
    // Hidden entries are listed too, so a leftover dot-named file would show; export.csv must be
    // the only file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"export.csv"});
}

// The export command's save dialog is checked for its title, filter, flags and preset name. So are
// the extension it adds, the bytes written and the modified flag, which must stay as it was.
TEST_F(WindowTest, ExportAsksForAFileNamedAfterTheBook)
{
    // The command is disabled while the book is empty.
    EXPECT_FALSE(window->action("miExportCsv")->isEnabled());
    enter(true, "03/01/2005", "1500", "Salaire");
    enter(false, "05/01/2005", "450,5", "Loyer");
    ASSERT_TRUE(window->action("miExportCsv")->isEnabled());
    const QString folder = freshFolder("csv-command");

    struct Case
    {
        const char *name;
        QString bookFile;  // saved first under that name ("" unnamed)
        // The answer given to the dialog; nullopt cancels it.
        std::optional<QString> answer;
        // The name the dialog must propose: the book's file name with .csv in place of .ccp, or
        // "Carnet de comptes.csv" for an unnamed book.
        QString preset;
        QString written;   // "" nothing
    } cases[] = {
        {"unnamed book, cancelled", "", std::nullopt, "Carnet de comptes.csv", ""},
        {"unnamed book", "", folder + "/a.csv", "Carnet de comptes.csv", folder + "/a.csv"},
        {"named book, a name without extension", folder + "/Comptes 2005.ccp", folder + "/sans",
         "Comptes 2005.csv", folder + "/sans.csv"},
        {"another extension is kept", folder + "/Comptes 2005.ccp", folder + "/tableur.txt", "Comptes 2005.csv",
         folder + "/tableur.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run in order on one window, so a saved name carries into the cases after it.
        if (!c.bookFile.isEmpty()) {
            files.answers = {c.bookFile};
            window->saveAsCommand();
        }
        // Cleared after the save, so that only the export's dialog is counted.
        files.calls.clear();
        files.answers = {c.answer};
        // Taken before the export: an unsaved entry must stay marked, and a saved book must stay
        // unmarked.
        const bool modified = window->modified();
        window->exportCsvCommand();
        ASSERT_EQ(files.calls.size(), 1);
        const FileDialogRequest &request = files.calls[0].request;
        EXPECT_EQ(files.calls[0].kind, "save");
        EXPECT_EQ(request.title, "Exporter (CSV)");
        EXPECT_EQ(request.filter, "Fichiers CSV (*.csv)|*.csv");
        EXPECT_EQ(request.initialName, c.preset);
        EXPECT_EQ(request.flags, FileDialogFlags::Save);
        if (!c.written.isEmpty()) {
            // The file must hold exactly the bytes csvBytes makes for the book on screen.
            EXPECT_EQ(readBytes(c.written), csvBytes(window->book()));
        }
        EXPECT_EQ(window->modified(), modified) << "an export is no save";
    }
    // "sans" was answered without an extension, so only sans.csv may exist.
    EXPECT_FALSE(QFile::exists(folder + "/sans"));
    // No case raises a message box, neither the cancelled one nor the written ones.
    EXPECT_TRUE(messages.shown.isEmpty());
}

// An answer without an extension turns into an existing file once ".csv" is added, and that must
// raise the replace question.
TEST_F(WindowTest, ExportAsksBeforeTheAddedExtensionReplacesAFile)
{
    enter(true, "03/01/2005", "1500", "Salaire");
    const QString folder = freshFolder("csv-replace");
    // No comes first, then Yes. The file is rewritten with "ancien" before each, so both answers
    // start from the same state.
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        SCOPED_TRACE(answer == MessageAnswer::Yes ? "Yes" : "No");
        writeBytes(folder + "/compte.csv", "ancien");
        messages.shown.clear();
        messages.answers = {answer};
        // For the answer "compte", the command adds ".csv", which reaches the existing compte.csv.
        files.answers = {folder + "/compte"};
        window->exportCsvCommand();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, "Le fichier « compte.csv » existe déjà.\r\nVoulez-vous le remplacer ?");
        EXPECT_EQ(messages.shown[0].caption, "Ledgerly");
        EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);
        EXPECT_EQ(messages.shown[0].buttons, MessageButtons::YesNo);
        // No is the default button, so Enter keeps the file.
        EXPECT_EQ(messages.shown[0].defaultButton, MessageAnswer::No);
        // Yes replaces the content with the export; No leaves "ancien".
        EXPECT_EQ(readBytes(folder + "/compte.csv"),
                  answer == MessageAnswer::Yes ? csvBytes(window->book()) : QByteArray("ancien"));
    }
}

// 40 long rows make an export larger than the 1024-byte limit below, so the write fails.
TEST_F(WindowTest, FailedExportSaysSoAndKeepsTheFormerFile)
{
    for (int i = 0; i < 40; ++i)
        enter(true, "03/01/2005", "1500", QString("Salaire numéro %1 de l'année").arg(i));
    const QString folder = freshFolder("csv-command-failed");
    writeBytes(folder + "/export.csv", "ancien contenu");
    files.answers = {folder + "/export.csv"};
    {
        FileSizeLimit limit(1024);
        // The command runs inside the limit, and the error box is raised there.
        window->exportCsvCommand();
    }
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown[0].caption, "Ledgerly");
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
    // Only the start of the text is fixed; the reason after it is not checked.
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        "Erreur :\r\n\r\nUne erreur s'est produite lors de l'exportation du carnet de comptes.\r\n\r\n"))
        << messages.shown[0].text.toStdString();
    // The former file keeps its content.
    EXPECT_EQ(readBytes(folder + "/export.csv"), "ancien contenu");
}
