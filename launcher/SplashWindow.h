#pragma once
// The splash window shown while the launcher builds its catalogue: the suite's splash picture and
// a waiting label, without caption or buttons, centred on the screen. Its owner, the launcher's main
// window, is its transient parent (TransientParent.h).
#include <QWidget>

class QLabel;

namespace velmora::launcher {

class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    static const QString LabelText;

    explicit SplashWindow(QWidget *owner = nullptr);

    [[nodiscard]] QLabel *label() const { return m_label; }

private:
    QLabel *m_label;
};

} // namespace velmora::launcher
