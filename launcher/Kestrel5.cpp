/*
 * Builds and drives the launcher's main window: the constructor lays out a titled frame holding a
 * ModuleListView, wires the list's click, key, release and double-click signals into the launch
 * rule, and builds the menus. load() then fills the list from ModuleCatalogue behind a splash
 * window, or reports a start-up error and closes. Two fields shared by the list handlers,
 * LastMouseButton and ItemClicked, decide whether launchRule starts the selected module's
 * executable through the process runner. A failed start rebuilds the catalogue and refills the
 * list. Resizes of the central widget, caught by the event filter, re-run the margin layout.
 */
#include "Kestrel5.h"

#include "AboutBox.h"
#include "DesktopServices.h"
#include "MessageBoxes.h"
#include "ProcessRunner.h"
#include "SplashWindow.h"
#include "SuiteIdentity.h"
#include "TransientParent.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <cmath>

namespace velmora::launcher {

namespace {

// Passed as the last argument of every startProgram call.
constexpr qint32 NormalWindow = 1;

// Appended only to start-up errors, after three CR LF pairs, so the advice stands apart from the
// error text.
QString reinstallAdvice()
{
    return QStringLiteral("\r\n\r\n\r\nVeuillez désinstaller, puis réinstaller ") + SuiteName +
           QStringLiteral(" pour résoudre le problème.");
}

} // namespace

Kestrel5::Kestrel5(QString launcherFolder, Services services, QWidget *parent)
    : QMainWindow(parent), m_launcherFolder(std::move(launcherFolder)), m_services(services),
      m_catalogue(m_launcherFolder)
{
    setObjectName(QStringLiteral("Kestrel5"));
    setWindowTitle(SuiteName);
    // The box has no owner; its transient parent only tells the desktop to place it over this
    // window and to leave it out of the task bar.
    showAboutBox = [this] {
        Aideaproposde box;
        setTransientParent(&box, this);
        box.exec();
    };

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    m_frame = new QGroupBox(QStringLiteral("Liste des modules"), client);
    m_frame->setObjectName(QStringLiteral("Frame"));
    m_frame->setGeometry(twipsRect(113, 125, 9255, 6135));

    m_listView = new ModuleListView(client);
    m_listView->setGeometry(twipsRect(240, 360, 9015, 5775));
    m_listView->setAccessibleName(QStringLiteral("Liste des modules"));
    m_listView->raise();
    connect(m_listView, &ModuleListView::itemClicked, this, &Kestrel5::ListView_ItemClick);
    connect(m_listView, &ModuleListView::keyPressed, this, &Kestrel5::ListView_KeyPress);
    connect(m_listView, &ModuleListView::mouseButtonReleased, this, &Kestrel5::ListView_MouseUp);
    connect(m_listView, &ModuleListView::doubleClicked, this, &Kestrel5::ListView_DblClick);

    buildMenus();
    client->installEventFilter(this);

    // The client area is designed at 9480 x 6390 twips, below the menu bar.
    resize(twips(9480), twips(6390) + menuBar()->sizeHint().height());
    // Must run before load builds the catalogue: the list's Base colour fills the icons'
    // transparent pixels and the blank picture of a module without an icon.
    m_catalogue.setBackground(m_listView->currentView()->palette().color(QPalette::Base));
    const double density = devicePixelRatioF();
    // Icons are built in device pixels; for example, if scaledPixels(32) gives 32 on a ratio-1.5
    // screen, the large pictures are 48 pixels square.
    m_catalogue.setIconSizes(int(std::lround(scaledPixels(32) * density)), int(std::lround(scaledPixels(16) * density)));
}

Kestrel5::~Kestrel5() = default;

void Kestrel5::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("File"));
    QAction *quit = file->addAction(QStringLiteral("&Quitter"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("Quit"));

    m_miView = menuBar()->addMenu(QStringLiteral("&Affichage"));
    m_miView->setObjectName(QStringLiteral("miView"));
    const struct
    {
        const char *name;
        const char *caption;
    } views[] = {{"miIcons", "&Icônes"}, {"miSmallIcons", "&Petites icônes"}, {"miList", "&Liste"},
                 {"miDetails", "&Détails"}};
    // The index is cast to ModuleListView::Mode in setViewMode, so this order of captions must
    // follow that enum.
    for (int mode = 0; mode < 4; ++mode) {
        QAction *item = m_miView->addAction(QString::fromUtf8(views[mode].caption));
        item->setObjectName(QString::fromUtf8(views[mode].name));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, mode] { setViewMode(mode); });
        m_viewActions.append(item);
    }
    // Matches the large-icon mode that ModuleListView selects in its own constructor.
    m_viewActions.first()->setChecked(true);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Aide"));
    help->setObjectName(QStringLiteral("Help"));
    QAction *web = help->addAction(QStringLiteral("&Accéder au site Web officiel..."), this,
                                   &Kestrel5::webSiteCommand);
    web->setObjectName(QStringLiteral("GoOnOfficialWebSite"));
    QAction *update = help->addAction(QStringLiteral("&Mettre Velmora Kestrel à jour..."), this,
                                      &Kestrel5::updateCommand);
    update->setObjectName(QStringLiteral("Update"));
    help->addSeparator()->setObjectName(QStringLiteral("Separator"));
    QAction *about = help->addAction(QStringLiteral("&Aide à propos de..."), this, [this] {
        if (showAboutBox)
            showAboutBox();
    });
    about->setObjectName(QStringLiteral("HelpAbout"));
}

QAction *Kestrel5::action(const QString &name) const
{
    return findChild<QAction *>(name);
}

QString Kestrel5::modulePath(const QString &moduleName) const
{
    // Rebuilds the file name that the catalogue shortened by its four-character ".exe" suffix.
    return m_launcherFolder + QStringLiteral("/Modules/") + moduleName + QStringLiteral(".exe");
}

bool Kestrel5::load()
{
    m_listView->setHeaders(QStringLiteral("Module"), QStringLiteral("Date de dernière modification"));
    m_listView->setColumnWidths(twips(9015.0 / 2 - 350));

    if (!m_catalogue.bindModulesFolder()) {
        showStartupError(QStringLiteral("Impossible de trouver le répertoire contenant les modules."));
        return false;
    }
    m_splash = new SplashWindow(this);
    m_splash->show();
    // Lets the splash paint before the catalogue build, which blocks while every icon is
    // extracted.
    QApplication::processEvents();
    const bool built = m_catalogue.BuildModuleList();
    // Runs even when the build failed; the catalogue is then empty, so the list is emptied too.
    fillList();
    QApplication::processEvents();
    if (!built) {
        // The folder vanished between binding and building.
        m_splash->close();
        showStartupError(QStringLiteral("Impossible de trouver le répertoire contenant les modules."));
        return false;
    }
    m_splash->close();
    delete m_splash;
    m_splash = nullptr;

    if (m_listView->count() == 0) {
        showStartupError(QStringLiteral("Aucun module n'a été trouvé."));
        return false;
    }
    m_listView->selectRow(0);
    // Shifts the window by the offset between the two centres, so the frame, title bar included,
    // is centred on the screen's usable area.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    return true;
}

void Kestrel5::showStartupError(const QString &message)
{
    if (m_splash) {
        m_splash->close();
        delete m_splash;
        m_splash = nullptr;
    }
    // No parent window is given, since this window is closed straight after the message.
    m_services.messages.show(nullptr, {errorText(message) + reinstallAdvice(), SuiteName, MessageIcon::Error,
                                       MessageButtons::Ok, MessageAnswer::Ok});
    close();
}

void Kestrel5::fillList()
{
    m_listView->clear();
    for (const CatalogueItem &item : m_catalogue.items())
        m_listView->addItem(item.text, m_catalogue.normalIconsList().value(item.largeKey),
                            m_catalogue.smallIconsList().value(item.smallKey), item.dateText);
}

void Kestrel5::ListView_ItemClick()
{
    ItemClicked = true;
}

void Kestrel5::ListView_KeyPress(int characterCode)
{
    // ModuleListView sends 13 for both Return and Enter; any other character is ignored.
    if (characterCode != 13)
        return;
    // Enter stands in for a left-button click on the selection, so the launch rule holds whenever
    // the list has a selected item.
    LastMouseButton = 1;
    ItemClicked = true;
    ListView_DblClick();
}

void Kestrel5::ListView_MouseUp(int button, Qt::KeyboardModifiers, const QPoint &globalPosition)
{
    LastMouseButton = static_cast<qint16>(button);
    // Code 2 is the right button in ModuleListView's mapping; its release pops up the view menu at
    // the cursor, and also leaves LastMouseButton at 2, which stops a launch until the next left
    // release.
    if (button == 2)
        m_miView->popup(globalPosition);
}

void Kestrel5::ListView_DblClick()
{
    launchRule();
}

void Kestrel5::launchRule()
{
    const int count = m_listView->count();
    const int selected = m_listView->selectedRow();
    // With items but none selected there is nothing to start; the attempt still counts.
    if (LastMouseButton == 1 && count >= 1 && ItemClicked && selected >= 0) {
        const QString path = modulePath(m_listView->itemText(selected));
        if (!m_services.processes.startProgram(path, false, NormalWindow)) {
            m_services.messages.show(this, {errorText(QStringLiteral("Impossible d'exécuter le module.")),
                                            SuiteName, MessageIcon::Error, MessageButtons::Ok,
                                            MessageAnswer::Ok});
            // A rebuild that finds no folder leaves the list empty; nothing more is said.
            (void)m_catalogue.BuildModuleList();
            fillList();
            if (m_listView->count() >= 1)
                m_listView->selectRow(0);
        }
    }
    // Every attempt, successful or not, resets the state, so the next launch needs a fresh left
    // release and a fresh click.
    LastMouseButton = 2;
    ItemClicked = false;
}

void Kestrel5::setViewMode(int mode)
{
    m_listView->setMode(static_cast<ModuleListView::Mode>(mode));
    // The view actions have no exclusive group, so the checks are set by hand to keep exactly one
    // checked.
    for (int i = 0; i < m_viewActions.size(); ++i)
        m_viewActions[i]->setChecked(i == mode);
}

void Kestrel5::updateCommand()
{
    const QString path = m_launcherFolder + u'/' + UpdateProgramName + QStringLiteral(".exe");
    // A successful start of the update program closes the launcher.
    if (m_services.processes.startProgram(path, false, NormalWindow)) {
        close();
        return;
    }
    m_services.messages.show(
        this, {errorText(QStringLiteral("Impossible d'exécuter le système de mise à jour automatique par Internet.")),
               SuiteName, MessageIcon::Error, MessageButtons::Ok, MessageAnswer::Ok});
}

void Kestrel5::webSiteCommand()
{
    if (!m_services.desktop.openAddress(WebSiteAddress))
        m_services.messages.show(this, {errorText(addressNotOpenedText(WebSiteAddress)), SuiteName, MessageIcon::Error,
                                        MessageButtons::Ok, MessageAnswer::Ok});
}

void Kestrel5::layoutClient()
{
    // Every step runs even when an earlier one gives a size below zero (clamped to zero).
    const double clientWidth = pixelsToTwips(centralWidget()->width());
    const double clientHeight = pixelsToTwips(centralWidget()->height());
    const double frameHeight = clientHeight - 250;
    const double frameWidth = clientWidth - 250;
    m_frame->setGeometry(twips(113), twips(125), qMax(0, twips(frameWidth)), qMax(0, twips(frameHeight)));
    const double listHeight = frameHeight - 375;
    const double listWidth = frameWidth - 250;
    m_listView->setGeometry(twips(240), twips(360), qMax(0, twips(listWidth)), qMax(0, twips(listHeight)));
    // Only an open details view applies the width; ModuleListView otherwise keeps it for when that
    // view is first built.
    m_listView->setColumnWidths(twips(listWidth / 2 - 350));
    m_listView->update();
}

bool Kestrel5::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed; it still passes on to the base filter, so the client's resize
    // goes on as usual.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        layoutClient();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace velmora::launcher
