// The module catalogue built from a real Modules folder.
#include "EmbeddedIcon.h"
#include "LauncherFixture.h"
#include "ModuleCatalogue.h"

#include <QImage>

#include <cmath>
#include <optional>
#include <utility>

using namespace velmora::launcher;
using velmora::extractFirstIcon;
using velmora::FirstIcon;
using velmora::launcher::test::LauncherFolder;

namespace {

// Collects the item texts in catalogue order, so a whole list can be compared in one check.
QStringList texts(const ModuleCatalogue &catalogue)
{
    QStringList result;
    for (const CatalogueItem &item : catalogue.items())
        result.append(item.text);
    return result;
}

TEST(ModuleCatalogue, MissingFolderIsNotBound)
{
    // The folder is created without a Modules folder, so neither binding nor building succeeds and
    // the item list stays empty.
    LauncherFolder folder("missing");
    ModuleCatalogue catalogue(folder.root());
    EXPECT_FALSE(catalogue.bindModulesFolder());
    EXPECT_FALSE(catalogue.BuildModuleList());
    EXPECT_TRUE(catalogue.items().isEmpty());
}

TEST(ModuleCatalogue, OnlyExecutableModulesAreListedInNameOrderIgnoringCase)
{
    LauncherFolder folder("order");
    folder.addModule("zèbre.exe");
    folder.addModule("Compte courant.exe");
    folder.addModule("agenda.exe");
    folder.addModule("Éditeur.exe");
    folder.addModule("DxDiagRun.exe");
    folder.addModule("dxcheck.exe");
    folder.addModule("Outil v1.2.exe");
    // Files written by addFile hold plain data, and none of them is listed, whatever its name;
    // only the copies that addModule makes of a program are.
    folder.addFile("lisezmoi.txt");
    folder.addFile("module.exe.bak");
    folder.addFile("exe");
    folder.addFile(".cache.exe");
    folder.addFile("MAJUSCULES.EXE");
    // A folder whose name ends in .exe is not listed, and neither is the link leading to it.
    QDir().mkpath(folder.modules() + "/dossier.exe");
    // Links count for what they lead to: a module, a folder, or nothing.
    ASSERT_TRUE(QFile::link(folder.modules() + "/agenda.exe", folder.modules() + "/raccourci.exe"));
    ASSERT_TRUE(QFile::link(folder.modules() + "/dossier.exe", folder.modules() + "/vers dossier.exe"));
    ASSERT_TRUE(QFile::link(folder.modules() + "/disparu.exe", folder.modules() + "/cassé.exe"));
    ModuleCatalogue catalogue(folder.root());
    ASSERT_TRUE(catalogue.bindModulesFolder());
    ASSERT_TRUE(catalogue.BuildModuleList());
    // The order ignores case and accents: dxcheck comes before DxDiagRun, and Éditeur falls
    // between DxDiagRun and Outil. Only the last extension is dropped from the text, so Outil
    // v1.2.exe shows as Outil v1.2. raccourci is listed because its link leads to a module.
    EXPECT_EQ(texts(catalogue), QStringList({"agenda", "Compte courant", "dxcheck", "DxDiagRun", "Éditeur", "Outil v1.2",
                                             "raccourci", "zèbre"}));
    // The Modules folder is the launcher root with /Modules appended.
    EXPECT_EQ(catalogue.modulesFolder(), folder.modules());
}

TEST(ModuleCatalogue, KeysDatesAndIcons)
{
    LauncherFolder folder("keys");
    const QString withIcon = folder.addModule("Avec icône.exe");
    const QString without = folder.addModule("Sans icône.exe", false);
    // One module gets a time of day and the other exact midnight, to cover the two forms of date
    // text.
    LauncherFolder::setModified(withIcon, QDateTime(QDate(2005, 3, 25), QTime(14, 7, 52)));
    LauncherFolder::setModified(without, QDateTime(QDate(2005, 3, 26), QTime(0, 0, 0)));

    ModuleCatalogue catalogue(folder.root());
    // The background is set before the build, because the blank pictures and the blending checked
    // below are drawn with it.
    catalogue.setBackground(QColor(Qt::white));
    ASSERT_TRUE(catalogue.BuildModuleList());
    ASSERT_EQ(catalogue.items().size(), 2);
    const CatalogueItem &first = catalogue.items()[0];
    const CatalogueItem &second = catalogue.items()[1];
    EXPECT_EQ(first.text, "Avec icône");
    // Each key is Normal or Small followed by the item's place in the list, counted from 1.
    EXPECT_EQ(first.largeKey, "Normal1");
    EXPECT_EQ(first.smallKey, "Small1");
    EXPECT_EQ(first.dateText, "25/03/2005 14:07:52");
    EXPECT_EQ(second.largeKey, "Normal2");
    EXPECT_EQ(second.smallKey, "Small2");
    EXPECT_EQ(second.dateText, "26/03/2005") << "a file modified at midnight shows the date alone";

    const QImage large = catalogue.normalIconsList().value("Normal1");
    const QImage small = catalogue.smallIconsList().value("Small1");
    // Large icons are 32 pixels square and small ones 16.
    EXPECT_EQ(large.size(), QSize(32, 32));
    EXPECT_EQ(small.size(), QSize(16, 16));
    EXPECT_NE(large.pixelColor(16, 16), QColor(Qt::white)) << "the module's own icon is drawn";


    // A file without icon gets the blank picture of the window colour, under its own keys.
    for (const QImage &blank : {catalogue.normalIconsList().value("Normal2"), catalogue.smallIconsList().value("Small2")}) {
        ASSERT_FALSE(blank.isNull());
        for (int y = 0; y < blank.height(); ++y)
            for (int x = 0; x < blank.width(); ++x)
                ASSERT_EQ(blank.pixelColor(x, y), QColor(Qt::white));
    }

    // Over a coloured window, every pixel is the icon's laid over it, each channel rounded to the
    // nearest value, half-transparent edges included.
    const QColor window(200, 120, 40);
    catalogue.setBackground(window);
    // Building again after setBackground redraws every icon over the new colour.
    ASSERT_TRUE(catalogue.BuildModuleList());
    // extractFirstIcon reads the reference pictures straight from the module file, at the same 32
    // and 16 pixel sizes.
    const std::optional<FirstIcon> icon = extractFirstIcon(withIcon, 32, 16);
    ASSERT_TRUE(icon);
    int partlyTransparent = 0;
    for (const auto &[picture, key] : {std::pair{icon->large, QStringLiteral("Normal1")}, std::pair{icon->small, QStringLiteral("Small1")}}) {
        // The key's first letter picks the list: Normal keys are in the large list and Small keys
        // in the small one.
        const QImage drawn = (key.startsWith(u'N') ? catalogue.normalIconsList() : catalogue.smallIconsList()).value(key);
        const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(drawn.size(), source.size());
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const QRgb s = source.pixel(x, y);
                const int rest = 255 - qAlpha(s);
                // Counts pixels that are neither opaque nor fully clear, so the test fails if the
                // icon gave nothing to blend.
                partlyTransparent += rest > 0 && rest < 255;
                // The source is premultiplied, so each channel is the source value plus the window
                // value scaled by the transparency left. For red 100 at alpha 128, rest is 127 and
                // red becomes 100 + round(200 × 127 / 255) = 100 + 100 = 200. Alpha always comes
                // to 255.
                const auto over = [rest](int sc, int dc) { return sc + int(std::lround(dc * rest / 255.0)); };
                const QRgb expected = qRgba(over(qRed(s), window.red()), over(qGreen(s), window.green()),
                                            over(qBlue(s), window.blue()), over(qAlpha(s), 255));
                ASSERT_EQ(drawn.pixel(x, y), expected) << key.toStdString() << " " << x << "," << y;
            }
    }
    EXPECT_GT(partlyTransparent, 0) << "the module icon has soft edges to blend";
}

TEST(ModuleCatalogue, RebuildsFromScratchAndFollowsTheDisk)
{
    LauncherFolder folder("rebuild");
    folder.addModule("Un.exe");
    folder.addModule("Deux.exe");
    folder.addModule("Trois.exe", false);
    ModuleCatalogue catalogue(folder.root());
    ASSERT_TRUE(catalogue.BuildModuleList());
    const QList<CatalogueItem> firstBuild = catalogue.items();
    const QImage firstIcon = catalogue.normalIconsList().value("Normal1");
    // A second build from the same files must give the same items, keys, dates and icons.
    ASSERT_TRUE(catalogue.BuildModuleList());
    ASSERT_EQ(catalogue.items().size(), firstBuild.size());
    for (qsizetype i = 0; i < firstBuild.size(); ++i) {
        EXPECT_EQ(catalogue.items()[i].text, firstBuild[i].text);
        EXPECT_EQ(catalogue.items()[i].largeKey, firstBuild[i].largeKey);
        EXPECT_EQ(catalogue.items()[i].smallKey, firstBuild[i].smallKey);
        EXPECT_EQ(catalogue.items()[i].dateText, firstBuild[i].dateText);
    }
    EXPECT_EQ(catalogue.normalIconsList().value("Normal1"), firstIcon);
    // After two builds of three modules there are three entries, not six, so each build replaces
    // the icon list instead of adding to it.
    EXPECT_EQ(catalogue.normalIconsList().size(), 3);

    QFile::remove(folder.modules() + "/Deux.exe");
    ASSERT_TRUE(catalogue.BuildModuleList());
    // With Deux gone, Un moves from third place to second, so its key changes from Normal3 to
    // Normal2.
    EXPECT_EQ(texts(catalogue), QStringList({"Trois", "Un"}));
    EXPECT_EQ(catalogue.items()[1].largeKey, "Normal2") << "keys restart at every build";
    EXPECT_EQ(catalogue.normalIconsList().size(), 2);
    EXPECT_EQ(catalogue.smallIconsList().size(), 2);

    QDir(folder.modules()).removeRecursively();
    // With the Modules folder gone, the build fails and leaves both the items and the icons empty
    // rather than keeping the previous list.
    EXPECT_FALSE(catalogue.BuildModuleList());
    EXPECT_TRUE(catalogue.items().isEmpty());
    EXPECT_TRUE(catalogue.normalIconsList().isEmpty());
}

TEST(ModuleCatalogue, SlashDir)
{
    // SlashDir adds a slash only when the path lacks one. So "/" stays "/", and the root's Modules
    // folder is /Modules, not //Modules.
    EXPECT_EQ(ModuleCatalogue::SlashDir("/opt/Velmora Kestrel"), "/opt/Velmora Kestrel/");
    EXPECT_EQ(ModuleCatalogue::SlashDir("/opt/Velmora Kestrel/"), "/opt/Velmora Kestrel/");
    EXPECT_EQ(ModuleCatalogue::SlashDir("/"), "/");
    EXPECT_EQ(ModuleCatalogue("/").modulesFolder(), "/Modules");
}

} // namespace
