// Bank statements: the amount and date spellings, the QIF and CSV readers, OFX and QFX through the
// real libofx in its child process, the rows the import makes, the operations already in the book,
// and the bulk insert against the same rows inserted one by one.
#include "AccountBook.h"
#include "BankStatement.h"
#include "BankStatementOfx.h"
#include "BookFixtures.h"
#include "StatementImport.h"
#include "WindowsText.h"

#include <QSignalSpy>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace velmora::accountbook {

// Exercises the bank-statement import: the amount and date parsers, text decoding and cleaning,
// the QIF and CSV readers, OFX files through readStatementFile, the rows built from operations,
// matching against the book, and bulk insertion. CSV import runs in two steps. readCsv finds the
// separator, the header, the guessed columns and the line of each data row, and csvOperations then
// reads the operations using either those guessed columns or columns chosen in their place. A
// failed read gives an error message in French, which the tests match by fragment. PrintTo sits in
// the type's own namespace so that GoogleTest finds it by argument-dependent lookup and prints a
// failing StatementOperation as its date, text and amount.
inline void PrintTo(const StatementOperation &operation, std::ostream *out)
{
    *out << '{' << operation.date.toString(Qt::ISODate).toStdString() << " | " << operation.text.toStdString()
         << " | " << operation.amount << '}';
}

} // namespace velmora::accountbook

namespace velmora::accountbook::test {
namespace {

QDate d(int year, int month, int day)
{
    return QDate(year, month, day);
}

TEST(StatementAmount, SpellingsBanksUse)
{
    struct Case
    {
        const char16_t *text;
        std::optional<double> value;
    };
    // Accepted: blanks, no-break spaces and apostrophes as thousands marks; a dot or a comma as
    // the decimal mark; a trailing minus; the Unicode minus sign; and a currency after the number.
    // "1.234" reads as 1234, because a dot followed by three digits counts as grouping. Refused:
    // three or more decimals, groups of the wrong size, a fourteen-digit integer part, a doubled
    // sign, exponents and "inf".
    const Case cases[] = {
        {u"12,5", 12.5},          {u"-1 234,56", -1234.56}, {u"1\u00A0234,56", 1234.56}, {u"1\u202F234,56", 1234.56},
        {u"1.234,56", 1234.56},   {u"1,234.56", 1234.56},   {u"12.50", 12.5},            {u"1.234", 1234},
        {u"+3", 3},               {u"5-", -5},              {u"\u22127,25", -7.25},      {u"12,50 \u20AC", 12.5},
        {u"-12,50EUR", -12.5},    {u" 0,05 ", 0.05},        {u",5", 0.5},                {u"1'234.50", 1234.5},
        {u"1234.5678", {}},       {u"12,3x", {}},           {u"abc", {}},                {u"", {}},
        {u"-", {}},               {u"1,2,3", {}},           {u"12 34,5", {}},            {u"1.2345,6", {}},
        {u"12345678901234,5", {}}, {u"--5", {}},            {u"1e5", {}},                {u"inf", {}},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const std::optional<double> value = parseStatementAmount(text);
        // Presence is asserted first, so *value is only read when both sides hold a number.
        ASSERT_EQ(value.has_value(), c.value.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value);
        }
    }
}

TEST(StatementDate, SpellingsAndRange)
{
    struct Case
    {
        const char *text;
        bool dayFirst;
        QDate date;
    };
    // dayFirst decides only the order of the two short fields; a year-first ISO date reads the
    // same either way. Two-digit years are read here as 98 → 1998 and 29 → 2029. Years from 1900
    // to 2099 are accepted, and 1899 and 2100 are refused. Mixed separators, a three-digit year,
    // month names, day 0 and a trailing time are refused.
    const Case cases[] = {
        {"03/01/2005", true, d(2005, 1, 3)}, {"3/1/05", true, d(2005, 1, 3)},   {"03-01-2005", true, d(2005, 1, 3)},
        {"03.01.2005", true, d(2005, 1, 3)}, {"2005-01-03", true, d(2005, 1, 3)}, {"2005-01-03", false, d(2005, 1, 3)},
        {"01/03/2005", false, d(2005, 1, 3)}, {"1/ 3'05", false, d(2005, 1, 3)}, {"15/07/98", true, d(1998, 7, 15)},
        {"15/07/29", true, d(2029, 7, 15)},  {"31/12/2099", true, d(2099, 12, 31)}, {"01/01/1900", true, d(1900, 1, 1)},
        {"31/02/2024", true, {}},            {"13/13/2005", true, {}},           {"01/01/1899", true, {}},
        {"01/01/2100", true, {}},            {"03/01-2005", true, {}},           {"03/01/205", true, {}},
        {"3 janvier 2005", true, {}},        {"", true, {}},                     {"00/01/2005", true, {}},
        {"03/01/2005 12:00", true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDate> date = parseStatementDate(QString::fromUtf8(c.text), c.dayFirst);
        // An invalid QDate in a case means the text must be refused.
        ASSERT_EQ(date.has_value(), c.date.isValid());
        if (date) {
            EXPECT_EQ(*date, c.date);
        }
    }
}

TEST(StatementText, Utf8WithOrWithoutMarkElseWindows1252)
{
    const QString text = QStringLiteral("Café € œuvre");
    // Text is read as UTF-8 with or without a byte-order mark, and otherwise as Windows-1252. The
    // sample uses € and œ, which both encodings hold, so all three round trips must give the same
    // string.
    EXPECT_EQ(decodeStatementText(text.toUtf8()), text);
    EXPECT_EQ(decodeStatementText("\xEF\xBB\xBF" + text.toUtf8()), text);
    EXPECT_EQ(decodeStatementText(*toWindows1252(text)), text);
    // The ends are trimmed and CR, LF and tab each become one space, so "1\r\nLigne" gives "1
    // Ligne" with two spaces. Inner runs of blanks are not merged.
    EXPECT_EQ(cleanStatementText(QStringLiteral("  Ligne 1\r\nLigne\t2 ")), QStringLiteral("Ligne 1  Ligne 2"));
}

TEST(QifReader, BankFilesDayOrMonthFirst)
{
    // Payee and memo are joined with " - ". A memo alone becomes the text. N and L lines do not
    // reach the text. The U line does not replace T. The last memo is in Windows-1252 and must
    // come out as "Électricité".
    const QByteArray french = "!Type:Bank\r\n"
                              "D03/01/2005\r\nT1 500,00\r\nPSalaire\r\nMJanvier\r\n^\r\n"
                              "D05/01/2005\r\nT-450,50\r\nPLoyer\r\nN123\r\nLLogement\r\n^\r\n"
                              "D15/01/2005\r\nU-20,25\r\nT-20,25\r\nM\xC9lectricit\xE9\r\n^\r\n";
    StatementResult result = readQif(french);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.operations, (std::vector<StatementOperation>{{d(2005, 1, 3), "Salaire - Janvier", 1500},
                                                                  {d(2005, 1, 5), "Loyer", -450.5},
                                                                  {d(2005, 1, 15), "Électricité", -20.25}}));

    // Month first, as American programs write, told by a date whose second field is above 12; the
    // account block before the operations is passed over.
    const QByteArray american = "!Option:AutoSwitch\n!Account\nNChecking\nTBank\n^\n!Type:Bank\n"
                                "D1/ 3'05\nT-1,234.56\nPRent\n^\nD12/25'05\nT10.00\nPGift\n^\n";
    result = readQif(american);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.operations, (std::vector<StatementOperation>{{d(2005, 1, 3), "Rent", -1234.56},
                                                                  {d(2005, 12, 25), "Gift", 10}}));
}

TEST(QifReader, RefusesWhatItCannotRead)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *message;
    };
    const Case cases[] = {
        {"truncated", "!Type:Bank\nD03/01/2005\nT12,50\n^\nD04/01/2005\nT-3\n", "s'arrête au milieu d'une opération (ligne 5)"},
        {"no date", "!Type:Bank\nT12,50\nPX\n^\n", "ligne 2 du relevé n'a pas de date"},
        {"no amount", "!Type:Bank\nD03/01/2005\nPX\n^\n", "n'a pas de montant"},
        {"bad amount", "!Type:Bank\nD03/01/2005\nT12,5x\n^\n", "Le montant « 12,5x » de la ligne 2 n'est pas un nombre"},
        {"date out of range", "!Type:Bank\nD03/01/1850\nT1\n^\n", "La date « 03/01/1850 » de la ligne 2"},
        {"bad amount after a good operation", "!Type:Bank\nD03/01/2005\nT1\n^\nD04/01/2005\nT!0.00\n^\n",
         "Le montant « !0.00 » de la ligne 5"},
        {"mixed date orders", "!Type:Bank\nD25/01/2005\nT1\n^\nD01/25/2005\nT1\n^\n", "mêlent"},
        {"investments", "!Type:Invst\nD03/01/2005\nT1\n^\n", "placements"},
        {"no operation", "!Type:Bank\n", "aucune opération"},
        {"categories only", "!Type:Cat\nNAlimentation\n^\n", "aucune opération"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const StatementResult result = readQif(c.bytes);
        EXPECT_TRUE(result.operations.empty());
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.message))) << result.error.toStdString();
    }
}

TEST(CsvReader, QuotesSeparatorsAndLineBreaks)
{
    QString error;
    QList<int> lines;
    const std::optional<QList<QStringList>> records =
        splitCsv(QStringLiteral("a,\"b,c\",\"d \"\"e\"\"\"\r\n\"deux\r\nlignes\",,x\n\"\"\rfin"), u',', &error, &lines);
    ASSERT_TRUE(records) << error.toStdString();
    EXPECT_EQ(*records, (QList<QStringList>{{"a", "b,c", "d \"e\""}, {"deux\r\nlignes", "", "x"}, {""}, {"fin"}}));
    EXPECT_EQ(lines, (QList<int>{1, 2, 4, 5}));

    EXPECT_FALSE(splitCsv(QStringLiteral("a;\"b\nc"), u';', &error));
    EXPECT_TRUE(error.contains(QStringLiteral("ligne 1"))) << error.toStdString();
    // One separator more than MaxCsvFields gives MaxCsvFields + 2 empty fields, and the split
    // refuses it.
    EXPECT_FALSE(splitCsv(QString(MaxCsvFields + 1, u';'), u';', &error));
}

// A French bank's export: an account line before the header, ";" between fields, decimal commas.
const QString FrenchCsv = QStringLiteral("Compte courant n° 0001234567;;\r\n"
                                         "\r\n"
                                         "Date opération;Date valeur;Libellé;Montant\r\n"
                                         "03/01/2005;04/01/2005;VIR SALAIRE JANVIER;1 500,00\r\n"
                                         "05/01/2005;05/01/2005;\"PRLV LOYER \"\"JANVIER\"\"\";-450,50\r\n"
                                         "10/01/05;10/01/05;CB CAFÉ DE LA GARE;-20,25\r\n");

TEST(CsvReader, Windows1252AndUtf8WithMarkGiveTheSameOperations)
{
    const std::vector<StatementOperation> expected = {{d(2005, 1, 3), "VIR SALAIRE JANVIER", 1500},
                                                      {d(2005, 1, 5), "PRLV LOYER \"JANVIER\"", -450.5},
                                                      {d(2005, 1, 10), "CB CAFÉ DE LA GARE", -20.25}};
    // The same statement in Windows-1252, in UTF-8 with a mark and in UTF-8 without one must give
    // identical results.
    for (const QByteArray &bytes : {*toWindows1252(FrenchCsv), "\xEF\xBB\xBF" + FrenchCsv.toUtf8(), FrenchCsv.toUtf8()}) {
        QString error;
        const std::optional<CsvStatement> csv = readCsv(bytes, &error);
        ASSERT_TRUE(csv) << error.toStdString();
        EXPECT_EQ(csv->separator, u';');
        EXPECT_EQ(csv->header, (QStringList{"Date opération", "Date valeur", "Libellé", "Montant"}));
        // CsvColumns holds, in order, the date, text, amount, debit and credit columns, with -1
        // for none. The first date column is chosen over the value date.
        EXPECT_EQ(csv->guessed, (CsvColumns{0, 2, 3, -1, -1}));
        EXPECT_EQ(csv->lines, (QList<int>{4, 5, 6}));
        const StatementResult result = csvOperations(*csv, csv->guessed);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.operations, expected);
    }
}

TEST(CsvReader, DebitAndCreditColumnsAndCommaSeparator)
{
    // Debits written positive or negative, a "," separator with quoted amounts, accents and case of
    // the header ignored.
    const QByteArray bytes = "DATE,LIBELLE,DEBIT EUROS,CREDIT EUROS\n"
                             "03/01/2005,Salaire,,\"1500,00\"\n"
                             "05/01/2005,Loyer,\"450,50\",\n"
                             "06/01/2005,Frais,\"-2,5\",\n";
    QString error;
    const std::optional<CsvStatement> csv = readCsv(bytes, &error);
    ASSERT_TRUE(csv) << error.toStdString();
    EXPECT_EQ(csv->separator, u',');
    // The header names are matched ignoring case and missing accents, and the debit and credit
    // columns are found in place of an amount.
    EXPECT_EQ(csv->guessed, (CsvColumns{0, 1, -1, 2, 3}));
    const StatementResult result = csvOperations(*csv, csv->guessed);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // A debit counts as money going out whether it is written "450,50" or "-2,5". A row with only
    // a credit keeps its positive sign.
    EXPECT_EQ(result.operations, (std::vector<StatementOperation>{{d(2005, 1, 3), "Salaire", 1500},
                                                                  {d(2005, 1, 5), "Loyer", -450.5},
                                                                  {d(2005, 1, 6), "Frais", -2.5}}));
    const StatementResult neither = csvOperations(*csv, CsvColumns{0, 1, -1, 2, -1});
    EXPECT_TRUE(neither.error.contains(QStringLiteral("ligne 2 du relevé n'a ni débit ni crédit"))) << neither.error.toStdString();
}

TEST(CsvReader, ASemicolonInsideQuotesDoesNotMakeTheSeparator)
{
    // Card payments quoted with a ";" in their text, in the first lines of a ","-separated file: the
    // separator is looked for outside quotes only, in the header block as well as in the table.
    const QByteArray bytes = "\"Compte; 0001234567\",,\n"
                             "Date,Libell\xC3\xA9,Montant\n"
                             "03/01/2005,\"CB; CARREFOUR\",\"-12,50\"\n"
                             "04/01/2005,\"PRLV; EDF\",-30\n";
    QString error;
    const std::optional<CsvStatement> csv = readCsv(bytes, &error);
    ASSERT_TRUE(csv) << error.toStdString();
    EXPECT_EQ(csv->separator, u',');
    EXPECT_EQ(csv->header, (QStringList{"Date", "Libellé", "Montant"}));
    const StatementResult result = csvOperations(*csv, csv->guessed);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.operations, (std::vector<StatementOperation>{{d(2005, 1, 3), "CB; CARREFOUR", -12.5},
                                                                  {d(2005, 1, 4), "PRLV; EDF", -30}}));
}

TEST(CsvReader, ColumnsTheHeaderDoesNotNameAreMapped)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QStringList header;
        CsvColumns guessed;
    };
    // When the header names nothing known, the date column is still guessed and the text and
    // amount stay unset. When the first line is already data, the header becomes "Colonne n" and
    // that line is read as an operation.
    const Case cases[] = {
        {"unknown names", "Quand;Quoi;Combien\n03/01/2005;Salaire;1500\n05/01/2005;Loyer;-450,5\n",
         {"Quand", "Quoi", "Combien"}, {0, -1, -1, -1, -1}},
        {"no header", "Salaire;03/01/2005;1500\nLoyer;05/01/2005;-450,5\n", {"Colonne 1", "Colonne 2", "Colonne 3"},
         {1, -1, -1, -1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const std::optional<CsvStatement> csv = readCsv(c.bytes, &error);
        ASSERT_TRUE(csv) << error.toStdString();
        EXPECT_EQ(csv->header, c.header);
        EXPECT_EQ(csv->guessed, c.guessed);
        // With no amount column and no debit/credit pair, the columns are incomplete and
        // csvOperations asks the user to choose.
        EXPECT_FALSE(csvColumnsComplete(csv->guessed, int(csv->header.size())));
        EXPECT_EQ(csvOperations(*csv, csv->guessed).error,
                  QStringLiteral("Choisissez la colonne des montants, ou celles des débits et des crédits."));
        CsvColumns mapped = csv->guessed;
        // The text column is whichever of the first two columns is not the date, and the amount is
        // always the third column.
        mapped.text = c.guessed.date == 0 ? 1 : 0;
        mapped.amount = 2;
        const StatementResult result = csvOperations(*csv, mapped);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.operations, (std::vector<StatementOperation>{{d(2005, 1, 3), "Salaire", 1500},
                                                                      {d(2005, 1, 5), "Loyer", -450.5}}));
    }
}

// OFX 1 (SGML), Windows-1252, as a French bank sends it; the same with Intuit's tag as a QFX file.
QByteArray ofxBytes(bool qfx)
{
    // This is SGML OFX, so leaf tags have no closing tag. The postings mix a date with time and
    // zone, a bare date, and a time in another zone. The CHARSET 1252 header goes with the
    // Windows-1252 byte in the last name. The QFX form differs only by one extra tag in the
    // sign-on block.
    QByteArray bytes = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\nENCODING:USASCII\r\n"
                       "CHARSET:1252\r\nCOMPRESSION:NONE\r\nOLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n<OFX>\r\n"
                       "<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20050115120000"
                       "<LANGUAGE>FRA";
    if (qfx)
        bytes += "<INTU.BID>3000";
    bytes += "</SONRS></SIGNONMSGSRSV1>\r\n"
             "<BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS>\r\n"
             "<STMTRS><CURDEF>EUR<BANKACCTFROM><BANKID>30004<BRANCHID>00001<ACCTID>0001234567"
             "<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n<BANKTRANLIST><DTSTART>20050101<DTEND>20050131\r\n"
             "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20050103000000.000[+1:CET]<TRNAMT>1500.00<FITID>A1"
             "<NAME>VIR SALAIRE<MEMO>JANVIER</STMTTRN>\r\n"
             "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20050105<TRNAMT>-450.50<FITID>A2<NAME>PRLV LOYER</STMTTRN>\r\n"
             "<STMTTRN><TRNTYPE>POS<DTPOSTED>20050110120000[-5:EST]<TRNAMT>-20.25<FITID>A3"
             "<NAME>CB CAF\xC9 DE LA GARE</STMTTRN>\r\n"
             "</BANKTRANLIST>\r\n<LEDGERBAL><BALAMT>1029.25<DTASOF>20050131</LEDGERBAL>\r\n"
             "</STMTRS></STMTTRNRS></BANKMSGSRSV1>\r\n</OFX>\r\n";
    return bytes;
}

// Runs f with the process's standard output and error going to a file; gives what was written there.
template <typename F>
QByteArray standardStreamsDuring(const QString &folder, F f)
{
    const QString path = folder + QStringLiteral("/streams.txt");
    // Flushing first keeps earlier buffered output out of the capture file. Flushing after f makes
    // sure f's buffered output lands in the file before the original descriptors are put back.
    std::fflush(stdout);
    std::fflush(stderr);
    // The original descriptors 1 and 2 are duplicated so they can be restored. Anything written to
    // those descriptors while f runs, from Qt or from C code, goes to the file.
    const int saved[2] = {::dup(STDOUT_FILENO), ::dup(STDERR_FILENO)};
    const int capture = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(capture, STDOUT_FILENO);
    ::dup2(capture, STDERR_FILENO);
    f();
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(saved[0], STDOUT_FILENO);
    ::dup2(saved[1], STDERR_FILENO);
    // The two saved duplicates and the capture descriptor are closed only after the restore, so
    // standard output and error are never left pointing at a closed descriptor.
    for (int fd : {saved[0], saved[1], capture})
        ::close(fd);
    return readBytes(path);
}

TEST(OfxReader, OfxAndQfxThroughLibofxQuietly)
{
    const QString folder = freshFolder(QStringLiteral("ofx"));
    // The day written in the file, in a time zone far from the file's: 14 hours ahead of UTC.
    const QByteArray zone = qgetenv("TZ");
    // In POSIX TZ syntax, a negative offset lies east of UTC, and tzset makes the C library read
    // the variable again. If the day were converted to local time, 20050110120000[-5:EST] (17:00
    // UTC) would become 07:00 on 11 January, so the expected 10 January shows that the day written
    // in the file is kept.
    qputenv("TZ", "VLM-14");
    ::tzset();
    const std::vector<StatementOperation> expected = {{d(2005, 1, 3), "VIR SALAIRE - JANVIER", 1500},
                                                      {d(2005, 1, 5), "PRLV LOYER", -450.5},
                                                      {d(2005, 1, 10), "CB CAFÉ DE LA GARE", -20.25}};
    for (const bool qfx : {false, true}) {
        SCOPED_TRACE(qfx ? "QFX" : "OFX");
        // The accent and apostrophe in the QFX file name check that non-ASCII paths and quotes
        // survive the trip to the reader.
        const QString path = folder + (qfx ? QStringLiteral("/relevé d'août.qfx") : QStringLiteral("/relevé.ofx"));
        writeBytes(path, ofxBytes(qfx));
        StatementFile file;
        const QByteArray chatter = standardStreamsDuring(folder, [&] { file = readStatementFile(path); });
        EXPECT_EQ(file.format, StatementFormat::Ofx);
        ASSERT_TRUE(file.result.ok()) << file.result.error.toStdString();
        EXPECT_EQ(file.result.operations, expected);
        // An empty capture shows that the read wrote nothing to standard output or error.
        EXPECT_EQ(chatter, QByteArray());
        // The child's answer is libofx's own.
        EXPECT_EQ(readOfxInProcess(path).operations, expected);
    }
    // qgetenv gives a null array when TZ was unset, so TZ is removed in that case rather than set
    // to empty. tzset then makes later tests see the original zone.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    ::tzset();
}

TEST(OfxReader, TruncatedOrForeignFilesAreRefusedBeforeLibofx)
{
    const QByteArray whole = ofxBytes(false);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *message;
    };
    const Case cases[] = {
        {"cut in a transaction", whole.left(whole.indexOf("PRLV")), "incomplet"},
        {"cut before its last tag", whole.left(whole.size() - 9), "incomplet"},
        {"a transaction left open", QByteArray(whole).replace("</STMTTRN>\r\n</BANKTRANLIST>", "\r\n</BANKTRANLIST>"),
         "incomplet"},
        {"no OFX tag", "OFXHEADER:100\r\nDATA:OFXSGML\r\n", "balise <OFX> manque"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(checkOfxBytes(c.bytes).contains(QString::fromUtf8(c.message))) << checkOfxBytes(c.bytes).toStdString();
    }
    // Blank lines after the closing tag are accepted, and an empty string means no error.
    EXPECT_EQ(checkOfxBytes(whole + "\r\n\r\n"), QString());
}

TEST(OfxReader, AStatementWithoutTransactionsSaysSo)
{
    const QString folder = freshFolder(QStringLiteral("ofx-empty"));
    QByteArray bytes = ofxBytes(false);
    const qsizetype from = bytes.indexOf("<STMTTRN>");
    // This removes everything from the first transaction up to the end of the list, leaving an
    // empty transaction list inside a file that is otherwise whole.
    bytes.remove(from, bytes.indexOf("</BANKTRANLIST>") - from);
    writeBytes(folder + QStringLiteral("/vide.ofx"), bytes);
    EXPECT_EQ(readStatementFile(folder + QStringLiteral("/vide.ofx")).result.error,
              QStringLiteral("Le relevé ne contient aucune opération."));
}

TEST(StatementRows, AsTheDialogsBuildThem)
{
    // A row is written as the date in dd/MM/yyyy, "Aucune" for an empty text, the sign and a space
    // followed by the amount with a decimal comma and at most two decimals ("+ 0" for zero), and
    // an empty balance.
    EXPECT_EQ(statementRow({d(2005, 1, 15), QString(), -12.345}), (OperationRow{"15/01/2005", "Aucune", "- 12,34", ""}));
    EXPECT_EQ(statementRow({d(2005, 1, 15), "Intérêts", 0.125}), (OperationRow{"15/01/2005", "Intérêts", "+ 0,12", ""}));
    EXPECT_EQ(statementRow({d(2005, 1, 15), "Zéro", 0}), (OperationRow{"15/01/2005", "Zéro", "+ 0", ""}));
    const QString longText(300, u'x');
    EXPECT_EQ(statementRow({d(2005, 1, 15), longText, 1500}).description, longText);
    // enteredRow puts the chosen sign in front of the amount's text without folding in the
    // amount's own sign, which gives "- -5".
    EXPECT_EQ(enteredRow("15/01/2005", "", WithdrawalSign, -5), (OperationRow{"15/01/2005", "Aucune", "- -5", ""}));
    // Each missing character is listed in the order it first appears, and the emoji, a surrogate
    // pair, counts as one entry. The € and œ are in Windows-1252 and are not listed.
    EXPECT_EQ(charactersWindows1252Lacks(QStringLiteral("Łukasz Żuławski € 😀")),
              (QStringList{"Ł", "Ż", "ł", "😀"}));
    EXPECT_EQ(charactersWindows1252Lacks(QStringLiteral("Café € œ")), QStringList());

    // The amount a row stands for, known without reading its text back: the same to the bit.
    for (const double amount : {-12.345, 0.125, 0.0, -0.0, -0.004, 0.005, -0.015, 1e11 + 0.07, -999999999999.99,
                                1e12, -3e13 + 0.5, 1e300, 1234.565}) {
        SCOPED_TRACE(amount);
        const StatementOperation operation{d(2005, 1, 15), "x", amount};
        const OperationRow row = statementRow(operation);
        const std::optional<double> read = signedAmount(row.operation);
        ASSERT_TRUE(read);
        const double known = statementRowAmount(operation, row);
        EXPECT_EQ(known, *read) << row.operation.toStdString();
        // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign bit is compared on its own.
        EXPECT_EQ(std::signbit(known), std::signbit(*read)) << row.operation.toStdString();
    }
}

TEST(StatementRows, OperationsTheBookAlreadyHolds)
{
    AccountBook book;
    book.replaceRows({{"03/01/2005", "Salaire", "+ 1500", ""},
                      {"05/01/2005", "  CB   Carrefour ", "- 12,5", ""},
                      {"06/01/2005", "Aucune", "- 3", ""}});
    // Rows must be sorted and balanced before operationsInBook can match against them.
    ASSERT_TRUE(book.sortAndBalance());
    const std::vector<StatementOperation> statement = {
        {d(2005, 1, 5), "cb carrefour", -12.5},  // blanks and case ignored: there
        {d(2005, 1, 5), "CB CARREFOUR", -12.5},  // listed twice, held once: new
        {d(2005, 1, 5), "CB CARREFOUR", 12.5},   // other sign
        {d(2005, 1, 4), "Salaire", 1500},        // other date
        {d(2005, 1, 3), "Salaire", 1500.004},    // the same to the cent
        {d(2005, 1, 6), "", -3},                 // an empty text is "Aucune"
        {d(2005, 1, 3), "Salaire de janvier", 1500},
    };
    EXPECT_EQ(operationsInBook(book, statement), (std::vector<bool>{true, false, false, false, true, true, false}));
}

TEST(StatementRows, EachBookRowStandsForOneStatementOperation)
{
    // The same operation held several times in the book and listed several times in the statement:
    // as many statement rows are marked as the book holds, the first ones, whatever order the book
    // rows come in among others of the same day and amount.
    struct Case
    {
        const char *name;
        int held;
        int listed;
        std::vector<bool> found;
    } cases[] = {
        {"held twice, listed twice", 2, 2, {true, true}},
        {"held twice, listed three times", 2, 3, {true, true, false}},
        {"held once, listed twice", 1, 2, {true, false}},
        {"held three times, listed twice", 3, 2, {true, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccountBook book;
        // An "Autre" row with the same date and amount comes first, so matching must skip it by
        // its text and not only by date and amount.
        std::vector<OperationRow> rows = {{"05/01/2005", "Autre", "- 12,5", ""}};
        for (int k = 0; k < c.held; ++k)
            rows.push_back({"05/01/2005", "CB Carrefour", "- 12,5", ""});
        book.replaceRows(rows);
        ASSERT_TRUE(book.sortAndBalance());
        const std::vector<StatementOperation> statement(std::size_t(c.listed),
                                                        StatementOperation{d(2005, 1, 5), "CB CARREFOUR", -12.5});
        EXPECT_EQ(operationsInBook(book, statement), c.found);
    }
}

TEST(BulkInsert, GivesWhatInsertingOneByOneGives)
{
    // Two of the existing rows share 05/01/2005, and Imp 1 and Imp 3 land on that date too. This
    // tests the order among equal dates.
    const std::vector<OperationRow> existing = {{"03/01/2005", "Salaire", "+ 1500", ""},
                                                {"05/01/2005", "Loyer", "- 450,5", ""},
                                                {"05/01/2005", "Gaz", "- 30", ""},
                                                {"10/01/2005", "Aucune", "- 20,25", ""}};
    // Dates before, among, equal to and after the book's, out of order, several on one date.
    const std::vector<OperationRow> imported = {
        {"05/01/2005", "Imp 1", "- 1", ""}, {"01/01/2005", "Imp 2", "+ 2", ""}, {"05/01/2005", "Imp 3", "+ 3", ""},
        {"12/01/2005", "Imp 4", "- 4", ""}, {"04/01/2005", "Imp 5", "- 0,1", ""}, {"01/01/2005", "Imp 6", "+ 0,2", ""},
        {"10/01/2005", "Imp 7", "- 7,77", ""},
    };
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "into an empty book" : "into a book");
        AccountBook one, bulk;
        for (AccountBook *book : {&one, &bulk}) {
            book->replaceRows(empty ? std::vector<OperationRow>() : existing);
            ASSERT_TRUE(book->sortAndBalance());
        }
        std::vector<int> onePositions;
        for (const OperationRow &row : imported)
            onePositions.push_back(one.insertOperation(row.date, row.description, row.operation));

        // The spies are set up before the call so they count only the signals from
        // insertOperations: one model reset and no row insertions.
        QSignalSpy resets(&bulk, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&bulk, &QAbstractItemModel::rowsInserted);
        const std::vector<int> positions = bulk.insertOperations(imported);
        EXPECT_EQ(resets.count(), 1);
        EXPECT_EQ(inserts.count(), 0);
        EXPECT_EQ(rowsOf(bulk), rowsOf(one));
        // Each number is where that row now lies.
        for (std::size_t k = 0; k < imported.size(); ++k)
            EXPECT_EQ(bulk.row(positions[k]).description, imported[k].description);
    }
    AccountBook book;
    // Inserting no rows gives no positions.
    EXPECT_TRUE(book.insertOperations({}).empty());
}

} // namespace
} // namespace velmora::accountbook::test
