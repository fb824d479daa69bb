#pragma once
// Fenetre, the system cleaner's window.
//
// Three check boxes choose the operations of the cleaning run (CleaningRun), which
// "&Nettoyer le système..." starts; the bordered status label follows the run, repainted after each
// change. The operations reach the system only through the services the window receives: the
// recent-documents lists, the temporary folder and the trash. Nothing is asked and no message is
// shown; the boxes keep their state for another run.
#include "CleaningRun.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmora::cleaner {

class Fenetre : public QWidget
{
    // No Q_OBJECT: the meta-object compiler does not read accented class names, and the window
    // declares no signal or slot of its own.
public:
    explicit Fenetre(CleanerServices services, QWidget *parent = nullptr);

    // Click on "&Nettoyer le système...": the cleaning run. A click while a run is under way (its
    // status repaints let clicks through) is ignored.
    void Command1_Click();

    // The status text as the run sets it, with CR LF line breaks.
    [[nodiscard]] QString statusText() const { return m_status; }
    [[nodiscard]] QCheckBox *check1() const { return m_check1; }
    [[nodiscard]] QCheckBox *check2() const { return m_check2; }
    [[nodiscard]] QCheckBox *check3() const { return m_check3; }
    [[nodiscard]] QLabel *label1() const { return m_label1; }
    [[nodiscard]] QPushButton *command1() const { return m_command1; }
    [[nodiscard]] QPushButton *command2() const { return m_command2; }

private:
    void setStatus(const QString &text);

    CleanerServices m_services;
    QString m_status;
    bool m_running = false;
    QCheckBox *m_check1;
    QCheckBox *m_check2;
    QCheckBox *m_check3;
    QLabel *m_label1;
    QPushButton *m_command1;
    QPushButton *m_command2;
};

} // namespace velmora::cleaner
