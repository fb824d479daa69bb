#pragma once
// Enter on a push button that has the focus presses it, as Space does, in every window of the
// program: the suite's windows have no default button (their text boxes give Enter its own
// meaning), and without this a keyboard user who tabbed to "&Fermer" or "&Imprimer" could not
// confirm it with Enter. Buttons that Qt already presses on Enter (a dialog's default and
// auto-default buttons) are left to Qt. A held Enter or Space is one press: the keyboard's repeats
// of it never press a button, nor a dialog's default button, a second time.
#include <QObject>

namespace velmora {

class EnterPressesButtons : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Installs the filter on the application (owned by it), once whatever the number of calls.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace velmora
