// The characters a Windows-1252 file would lose, and the French text that names them.
#include "LostCharacters.h"
#include "WindowsText.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(LostCharacters, OnlyCharactersTheCodePageLacksAreFoundOnceEachInOrder)
{
    const struct
    {
        const char *what;
        QString text;
        QStringList lost;
        qsizetype first;
    } cases[] = {
        {"plain ASCII", "Salaire de janvier", {}, -1},
        {"French accents, ligatures, euro", QString::fromUtf8("Été, œuvre, Œil, 12 € — « ÿ Ÿ »"), {}, -1},
        {"the five unassigned bytes' controls", QString(QChar(0x81)) + QChar(0x8D) + QChar(0x9D), {}, -1},
        {"Polish director", QString::fromUtf8("Łukasz Żuławski"), {"Ł", "Ż", "ł"}, 0},
        {"repeated characters once each", QString::fromUtf8("ŁŁaŁ"), {"Ł"}, 0},
        {"emoji is one character", QString::fromUtf8("ok 😀 😀"), {QString::fromUtf8("😀")}, 3},
        {"CJK", QString::fromUtf8("映画 x"), {QString::fromUtf8("映"), QString::fromUtf8("画")}, 0},
        {"combining acute on e", QString::fromUtf8("e\u0301t\u0301e"), {QString(QChar(0x0301))}, 1},
        {"narrow no-break space of French typography", QString::fromUtf8("«\u202Fa\u202F»"),
         {QString(QChar(0x202F))}, 1},
        {"a C1 control the code page gives to another character", QString("a") + QChar(0x85), {QString(QChar(0x85))}, 1},
        {"lone surrogate", QString("x") + QChar(0xD800), {QString(QChar(0xD800))}, 1},
        {"empty", QString(), {}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The lost characters come in order of first appearance, not sorted. For "Łukasz Żuławski"
        // the list is Ł, Ż, ł, and repeats are dropped.
        EXPECT_EQ(charactersWindows1252Lacks(c.text), c.lost);
        EXPECT_EQ(firstCharacterWindows1252Lacks(c.text), c.first);
        // Exactly the characters found are those the strict encoding refuses.
        EXPECT_EQ(toWindows1252(c.text).has_value(), c.lost.isEmpty());
    }
}

// A visible character is shown in guillemets, and a combining mark is placed on ◌ so that it can
// be seen. Spaces, joiners, C1 controls, private-use code points and lone surrogates are shown as
// U+ followed by four hex digits.
TEST(LostCharacters, EachCharacterIsNamedSoThatItCanBeSeen)
{
    const struct
    {
        QString character;
        QString name;
    } cases[] = {
        {QString::fromUtf8("Ł"), QString::fromUtf8("« Ł »")},
        {QString::fromUtf8("😀"), QString::fromUtf8("« 😀 »")},
        {QString(QChar(0x0301)), QString::fromUtf8("« ◌\u0301 »")},
        {QString(QChar(0x202F)), "U+202F"},
        {QString(QChar(0x200D)), "U+200D"},
        {QString(QChar(0x85)), "U+0085"},
        {QString(QChar(0xE000)), "U+E000"},
        {QString(QChar(0xDC00)), "U+DC00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(lostCharacterName(c.character), c.name) << c.name.toStdString();
}

TEST(LostCharacters, DescriptionNamesCharactersByPlaceAndShortensLongLists)
{
    // Findings accumulate across calls, and a text with nothing lost adds no entry.
    QList<LostCharacters> findings;
    collectLostCharacters(findings, QString::fromUtf8("Titre"), QString::fromUtf8("Amélie"));
    EXPECT_TRUE(findings.isEmpty()) << "a text the code page holds is no finding";
    collectLostCharacters(findings, QString::fromUtf8("Réalisateur(s)"), QString::fromUtf8("Łukasz Żuławski"));
    EXPECT_EQ(describeLostCharacters(findings), QString::fromUtf8("« Ł », « Ż », « ł » dans Réalisateur(s)"));

    // Replacing a with ą gives "ąbcdefghij", whose only lost character is ą.
    collectLostCharacters(findings, QString::fromUtf8("Résumé"), QString::fromUtf8("abcdefghij").replace(u'a', u'ą'));
    // Ten CJK characters are all lost. The description shows the first eight, then "et 2 autres
    // caractères".
    collectLostCharacters(findings, QString::fromUtf8("Acteurs"), QString::fromUtf8("一二三四五六七八九十"));
    // Findings are joined with CR LF, each naming its characters and then the place.
    EXPECT_EQ(describeLostCharacters(findings),
              QString::fromUtf8("« Ł », « Ż », « ł » dans Réalisateur(s)\r\n"
                                "« ą » dans Résumé\r\n"
                                "« 一 », « 二 », « 三 », « 四 », « 五 », « 六 », « 七 », « 八 » et 2 autres "
                                "caractères dans Acteurs"));

    QList<LostCharacters> rows;
    // In "Łódź", ó is in the code page, so each of the eight rows loses Ł and ź.
    for (int k = 1; k <= 8; ++k)
        collectLostCharacters(rows, QStringLiteral("ligne %1").arg(k), QString::fromUtf8("Łódź"));
    // With a limit of 5, five rows are written and the other 3 are summed up as "et 3 autres".
    // With 7, one row remains and the singular "et 1 autre" is used.
    const QString many = describeLostCharacters(rows, 5);
    EXPECT_TRUE(many.startsWith(QString::fromUtf8("« Ł », « ź » dans ligne 1\r\n« Ł », « ź » dans ligne 2\r\n")))
        << many.toStdString();
    EXPECT_TRUE(many.endsWith(QString::fromUtf8("« Ł », « ź » dans ligne 5\r\net 3 autres"))) << many.toStdString();
    EXPECT_TRUE(describeLostCharacters(rows, 7).endsWith("et 1 autre"));
    // An empty list of findings gives an empty string.
    EXPECT_EQ(describeLostCharacters({}), QString());
}
