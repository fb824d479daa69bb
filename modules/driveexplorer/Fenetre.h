#pragma once
// Fenetre, DriveOpen's one window: a drive list and a button that opens the desktop's file manager
// on the chosen drive.
//
// The list (DriveList over the mounted drives) starts on the drive of the process's working folder
// and is read again each time it drops down, so that a medium plugged in meanwhile shows up. "&Ok"
// starts the file manager on the selected drive's mount point (FileManagerStart) and the window
// stays open on the same drive; a drive that cannot be read or a file manager that cannot start is
// ignored without a word, as every failure of this module.
#include "DriveList.h"

#include <QComboBox>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace velmora {
class MountedDrives;
class ProgramStarter;
} // namespace velmora

namespace velmora::driveopen {

// The drop-down of the drives; it asks for a fresh list before it drops down.
class DriveComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override;
};

class Fenetre : public QWidget
{
    // No Q_OBJECT: the meta-object compiler does not read accented class names, and the window
    // declares no signal or slot of its own.
public:
    struct Services
    {
        MountedDrives &drives;
        ProgramStarter &programs;
    };

    Fenetre(Services services, QString workingFolder, QString currentDesktop, QWidget *parent = nullptr);

    // Reads the drives again, keeping the selected one when it is still there.
    void refreshDrives();
    // "&Ok": opens the file manager on the selected drive.
    void Command2_Click();

    [[nodiscard]] const DriveList &driveList() const { return m_list; }
    [[nodiscard]] DriveComboBox *drive1() const { return m_drive1; }
    [[nodiscard]] QPushButton *command2() const { return m_command2; }
    [[nodiscard]] QPushButton *command1() const { return m_command1; }

private:
    void fillDriveList(const QString &selectMountPoint);

    Services m_services;
    QString m_workingFolder;
    QString m_currentDesktop;
    DriveList m_list;
    DriveComboBox *m_drive1;
    QPushButton *m_command2;
    QPushButton *m_command1;
};

} // namespace velmora::driveopen
