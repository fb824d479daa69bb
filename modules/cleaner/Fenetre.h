#pragma once
// Fenetre, the system cleaner's window.
//
// Three check boxes choose the operations of the cleaning run (CleaningRun), which
// "&Nettoyer le système..." starts. The click first gathers what the ticked operations would remove
// (CleaningPreview) and asks through the confirmation seam, "&Annuler" preselected; only "&Nettoyer"
// lets the run remove what was gathered. With nothing to remove the status label says so and
// nothing is asked. The bordered status label follows the run, repainted after each change. The
// operations reach the system only through the services the window receives: the recent-documents
// lists, the temporary folder and the trash. The boxes keep their state for another run.
#include "CleaningConfirmation.h"
#include "CleaningRun.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace velmora::cleaner {

class Fenetre : public QWidget
{
    // No Q_OBJECT: the meta-object compiler does not read accented class names, and the window
    // declares no signal or slot of its own.
public:
    // The confirmation is asked with the real dialog.
    explicit Fenetre(CleanerServices services, QWidget *parent = nullptr);
    Fenetre(CleanerServices services, CleaningConfirmation &confirmation, QWidget *parent = nullptr);
    ~Fenetre() override;

    // Click on "&Nettoyer le système...": what would go is gathered and shown, then the cleaning
    // run removes it if the user agrees. A click while a run is under way (its status repaints let
    // clicks through) is ignored.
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

    std::unique_ptr<CleaningConfirmation> m_ownConfirmation;
    CleanerServices m_services;
    CleaningConfirmation &m_confirmation;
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
