#pragma once
// Kestrel5, the launcher's main window.
//
// At load it binds the Modules folder, shows the splash while the catalogue (ModuleCatalogue) is
// built, and either ends the program with one of the two start-up messages or opens with the first
// module selected in large-icon mode. A module starts through the process runner when the launch
// rule holds: the last mouse-button release over the list was the left button (or Enter was
// pressed), the list has items, and an item was clicked since the last attempt. A module that fails
// to start is reported and the catalogue rebuilt. The menus switch the four view modes, start the
// update program, open the web site and show the About box. Resizing keeps the frame and the list
// at fixed margins from the client area's edges.

#include "ModuleCatalogue.h"
#include "ModuleListView.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QGroupBox;
class QMenu;

namespace velmora {
class DesktopServices;
class MessageBoxes;
class ProcessRunner;
} // namespace velmora

namespace velmora::launcher {

class SplashWindow;

class Kestrel5 : public QMainWindow
{
    Q_OBJECT
public:
    struct Services
    {
        MessageBoxes &messages;
        ProcessRunner &processes;
        DesktopServices &desktop;
    };

    Kestrel5(QString launcherFolder, Services services, QWidget *parent = nullptr);
    ~Kestrel5() override;

    // The start-up sequence; false when a start-up outcome ended the program (the window is
    // closed and never shown).
    [[nodiscard]] bool load();

    // How the About box is shown (modally, and the window waits); tests replace it.
    std::function<void()> showAboutBox;

    // The list view's events, as the launch rule reads them.
    void ListView_ItemClick();
    void ListView_KeyPress(int characterCode);
    void ListView_MouseUp(int button, Qt::KeyboardModifiers shift, const QPoint &globalPosition);
    void ListView_DblClick();

    [[nodiscard]] qint16 lastMouseButton() const { return LastMouseButton; }
    [[nodiscard]] bool itemClicked() const { return ItemClicked; }
    [[nodiscard]] ModuleListView *listView() const { return m_listView; }
    [[nodiscard]] QGroupBox *frame() const { return m_frame; }
    [[nodiscard]] QMenu *viewMenu() const { return m_miView; }
    [[nodiscard]] QWidget *client() const { return centralWidget(); }
    [[nodiscard]] QAction *action(const QString &name) const;
    [[nodiscard]] SplashWindow *splash() const { return m_splash; }

    // The path of a module of the catalogue, started as it is.
    [[nodiscard]] QString modulePath(const QString &moduleName) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void setViewMode(int mode);
    void fillList();
    void launchRule();
    void updateCommand();
    void webSiteCommand();
    void layoutClient();
    void showStartupError(const QString &message);

    QString m_launcherFolder;
    Services m_services;
    ModuleCatalogue m_catalogue;
    QGroupBox *m_frame;
    ModuleListView *m_listView;
    QMenu *m_miView = nullptr;
    QList<QAction *> m_viewActions;
    SplashWindow *m_splash = nullptr;

    qint16 LastMouseButton = 0;
    bool ItemClicked = false;
};

} // namespace velmora::launcher
