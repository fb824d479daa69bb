/*
 * Sets up the process-wide state every program of the suite relies on, and the order of steps
 * matters. Regional defaults and Qt's translations come first, then the names and style. The font
 * scale is computed before the font that is built from it, and the two key filters are installed
 * next. The window icon taken from the executable comes last.
 */
#include "SuiteApplication.h"

#include "DialogKeyGuard.h"
#include "EmbeddedIcon.h"
#include "EnterPressesButtons.h"
#include "InterfaceScale.h"
#include "RegionalText.h"
#include "SuiteFont.h"
#include "SuiteStyle.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QPixmap>
#include <QTranslator>

namespace velmora {

bool loadQtFrenchTranslations(QApplication &app)
{
    // The translator is parented to the application so an installed one lives as long as it does;
    // on a failed load it is deleted at once and false is returned.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

void initSuiteApplication(QApplication &app, const QString &title)
{
    applyRegionalDefault();
    // The result is ignored: without the translation files Qt's own dialogs simply keep their
    // English texts.
    loadQtFrenchTranslations(app);
    QApplication::setApplicationName(title);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setOrganizationName(QStringLiteral("Velmora Software"));
    QApplication::setStyle(new SuiteStyle);
    // Must precede the next line, because suiteFont() multiplies by interfaceScale(); swapped,
    // every program would start at 8.25 points whatever the desktop font.
    applyDesktopFontScale();
    QApplication::setFont(suiteFont());
    EnterPressesButtons::install();
    // After the filter above, so that a held-back Enter never reaches it.
    DialogKeyGuard::install();
    // When no icon can be extracted, no window icon is set and Qt's default stays.
    if (const auto icon = extractFirstIcon(QApplication::applicationFilePath())) {
        QIcon windowIcon;
        windowIcon.addPixmap(QPixmap::fromImage(icon->small));
        windowIcon.addPixmap(QPixmap::fromImage(icon->large));
        // Task switchers and docks on high-density screens or at large desktop fonts ask for more.
        if (const auto larger = extractFirstIcon(QApplication::applicationFilePath(), 128, 64)) {
            windowIcon.addPixmap(QPixmap::fromImage(larger->small));
            windowIcon.addPixmap(QPixmap::fromImage(larger->large));
        }
        QApplication::setWindowIcon(windowIcon);
    }
}

} // namespace velmora
