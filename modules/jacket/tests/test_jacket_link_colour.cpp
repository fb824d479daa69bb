// The link's colour reads on light and dark themes: the contrast ratio of two colours, a colour moved
// in lightness until it reaches 4.5:1 on its background (its hue kept), and the MovieCovers link
// drawn in it, for the link and the visited link, under light and dark palettes.
#include "LinkLabel.h"
#include "MainWindow.h"
#include "ReadableColour.h"
#include "ScriptedSeams.h"
#include "WidgetChecks.h"

#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::jacket;

namespace {

struct Theme
{
    const char *name;
    QColor window, link, visited;
};

// The desktop themes' own colours: GNOME's Adwaita light and dark, Qt's default palette, a dark
// palette that keeps Qt's default pure blue link (the colours first seen failing), and a mid-grey.
const Theme Themes[] = {
    {"Adwaita", QColor(0xf6, 0xf5, 0xf4), QColor(0x1b, 0x6a, 0xcb), QColor(0x1a, 0x5f, 0xb4)},
    {"Adwaita-dark", QColor(0x35, 0x35, 0x35), QColor(0x4e, 0x92, 0xe6), QColor(0x22, 0x77, 0xdf)},
    {"Qt default", QColor(0xef, 0xef, 0xef), QColor(0x00, 0x00, 0xff), QColor(0xff, 0x00, 0xff)},
    {"dark with the default blue", QColor(0x32, 0x32, 0x32), QColor(0x00, 0x00, 0xff),
     QColor(0xff, 0x00, 0xff)},
    {"mid-grey", QColor(0x77, 0x77, 0x77), QColor(0x00, 0x00, 0xff), QColor(0x80, 0x00, 0x80)},
};

QPalette paletteOf(const Theme &theme)
{
    QPalette palette;
    palette.setColor(QPalette::Window, theme.window);
    palette.setColor(QPalette::WindowText, theme.window.lightness() < 128 ? Qt::white : Qt::black);
    palette.setColor(QPalette::Link, theme.link);
    palette.setColor(QPalette::LinkVisited, theme.visited);
    return palette;
}

} // namespace

TEST(ReadableColour, ContrastRatioOfTheGuidelines)
{
    const struct
    {
        QColor first, second;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77), 1.0},
        {QColor(0x00, 0x00, 0xff), QColor(0x32, 0x32, 0x32), 1.49}, // the link as it was on a dark theme
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},                // just short of readable
        {QColor(0x1b, 0x6a, 0xcb), QColor(0xf6, 0xf5, 0xf4), 4.86},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.name().toStdString() + " on " + c.second.name().toStdString());
        EXPECT_NEAR(contrastRatio(c.first, c.second), c.ratio, 0.005);
    }
}

// A colour that reads is kept; one that does not is moved in lightness only, no further than needed,
// away from its background (towards it when only that way reaches the ratio).
TEST(ReadableColour, MovedInLightnessJustEnough)
{
    for (const Theme &theme : Themes) {
        for (const QColor &colour : {theme.link, theme.visited}) {
            SCOPED_TRACE(std::string(theme.name) + ", " + colour.name().toStdString());
            const QColor readable = readableColour(colour, theme.window);
            EXPECT_GE(contrastRatio(readable, theme.window), ReadableContrast);
            if (contrastRatio(colour, theme.window) >= ReadableContrast) {
                EXPECT_EQ(readable, colour);
                continue;
            }
            // Dark: white stands out more than black.
            const bool darkWindow =
                contrastRatio(Qt::white, theme.window) >= contrastRatio(Qt::black, theme.window);
            if (darkWindow) {
                EXPECT_GT(readable.lightness(), colour.lightness());
            } else {
                EXPECT_LT(readable.lightness(), colour.lightness());
            }
            EXPECT_NEAR(readable.hslHueF(), colour.hslHueF(), 0.02) << readable.name().toStdString();
            // One step less would not read.
            const QColor lessMoved = QColor::fromHslF(readable.hslHueF(), readable.hslSaturationF(),
                                                      readable.lightnessF() + (darkWindow ? -0.01f : 0.01f));
            EXPECT_LT(contrastRatio(lessMoved, theme.window), ReadableContrast)
                << readable.name().toStdString();
        }
    }

    // On mid-grey only darker reaches 4.5 (white gives 4.48): a light colour goes darker.
    const QColor grey(0x77, 0x77, 0x77);
    const QColor yellow = readableColour(QColor(0xff, 0xff, 0x00), grey);
    EXPECT_GE(contrastRatio(yellow, grey), ReadableContrast);
    EXPECT_LT(yellow.lightness(), 0x77);
    // Nothing reaches 7 there: the strongest of black and white.
    EXPECT_EQ(readableColour(QColor(0x00, 0x00, 0xff), grey, 7.0), QColor(Qt::black));
}

// The link on screen: the colour it draws with reads on the window's colour, before and after it
// was opened, on a light and on a dark palette, and that colour is the one its pixels show.
TEST(LinkColour, TheMovieCoversLinkReadsOnLightAndDarkThemes)
{
    for (const Theme &theme : {Themes[0], Themes[1], Themes[3]}) {
        SCOPED_TRACE(theme.name);
        test::ScriptedMessageBoxes messages;
        test::ScriptedFileDialogs dialogs;
        test::ScriptedDesktopServices desktop;
        MainWindow window({messages, dialogs, desktop});
        window.setPalette(paletteOf(theme));
        window.show();
        auto *link = dynamic_cast<LinkLabel *>(window.findChild<QLabel *>("lMovieCoversLink"));
        ASSERT_NE(link, nullptr);
        const QColor background = link->palette().color(QPalette::Window);
        EXPECT_EQ(background, theme.window);

        for (const bool visited : {false, true}) {
            SCOPED_TRACE(visited ? "visited" : "not visited");
            if (visited) {
                window.openMovieCovers();
                EXPECT_TRUE(link->visited());
            } else {
                EXPECT_FALSE(link->visited());
            }
            const QColor colour = link->linkColour();
            EXPECT_EQ(colour, readableColour(visited ? theme.visited : theme.link, theme.window));
            EXPECT_GE(contrastRatio(colour, background), ReadableContrast);

            // The underline is drawn in the link's colour itself.
            const QImage drawn = link->grab().toImage();
            int inColour = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    inColour += drawn.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
            EXPECT_GT(inColour, drawn.width() / 4) << colour.name().toStdString();
        }
        test::saveScreenshot(&window, QStringLiteral("coversmith-link-") +
                                          QString::fromLatin1(theme.name).replace(u' ', u'-').toLower());
    }
}

// An address that did not open leaves the link as it was.
TEST(LinkColour, ALinkThatDidNotOpenIsNotVisited)
{
    test::ScriptedMessageBoxes messages;
    test::ScriptedFileDialogs dialogs;
    test::ScriptedDesktopServices desktop;
    desktop.result = false;
    MainWindow window({messages, dialogs, desktop});
    window.openMovieCovers();
    auto *link = dynamic_cast<LinkLabel *>(window.findChild<QLabel *>("lMovieCoversLink"));
    ASSERT_NE(link, nullptr);
    EXPECT_FALSE(link->visited());
    EXPECT_EQ(messages.shown.size(), 1);
}
