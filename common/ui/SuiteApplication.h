#pragma once
// What every program of the suite does first: French translations for Qt's own buttons and dialogs,
// the user's regional settings (French when the system has none), the suite font, Enter on a focused
// button, dialogs deaf to the key held while they appear, the program's title and the icon it
// carries inside its executable.
#include <QString>

class QApplication;

namespace velmora {

void initSuiteApplication(QApplication &app, const QString &title);

// Loads Qt's own French translations; false when they are not installed.
bool loadQtFrenchTranslations(QApplication &app);

} // namespace velmora
