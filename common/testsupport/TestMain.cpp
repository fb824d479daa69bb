// The main() of every test program of the suite.
#include "ScratchEnvironment.h"
#include "../ui/SuiteFont.h"

#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    velmora::test::enterScratchEnvironment(argc > 0 ? argv[0] : "test");
    // Listing the tests at build time runs this program without the test's environment.
    if (!std::getenv("QT_QPA_PLATFORM") || !*std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    QApplication::setFont(velmora::suiteFont());
    return RUN_ALL_TESTS();
}
