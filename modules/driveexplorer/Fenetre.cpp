/*
 * Builds the DriveOpen window at fixed twip positions and fills its drive combo from a DriveList
 * read through the MountedDrives service. The combo's beforePopup hook rereads the drives each
 * time it drops down. refreshDrives and the constructor both go through fillDriveList, which
 * selects by mount point rather than by index. "&Ok" hands the selected mount point to
 * openInFileManager and ignores the result, so a failure leaves the window exactly as it was.
 * "&Fermer" just closes the window.
 */
#include "Fenetre.h"
#include "AccessKeys.h"

#include "FileManagerStart.h"
#include "SuiteWidgets.h"
#include "Twips.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace velmora::driveopen {

namespace {

// Plain-text format keeps the caption from being read as rich text. The accessible name is the
// caption itself, so a screen reader speaks what is shown.
QLabel *transparentLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setAccessibleName(text);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setGeometry(geometry);
    return label;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    // The accessible name is the caption passed through withoutAccessKey, so the access-key marker
    // in "&Ok" is not part of what is read out.
    b->setAccessibleName(withoutAccessKey(caption));
    b->setGeometry(geometry);
    return b;
}

} // namespace

void DriveComboBox::showPopup()
{
    // The hook runs before QComboBox::showPopup, so the popup opens on the freshly read items and
    // the view width that fillDriveList just set.
    if (beforePopup)
        beforePopup();
    QComboBox::showPopup();
}

Fenetre::Fenetre(Services services, QString workingFolder, QString currentDesktop, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_workingFolder(std::move(workingFolder)), m_currentDesktop(std::move(currentDesktop))
{
    setObjectName(QStringLiteral("Fenetre"));
    setWindowTitle(QStringLiteral("DriveOpen"));
    setFixedSize(twipsSize(6225, 2475));

    auto *banner = new HeaderBanner(this);
    banner->setGeometry(twipsRect(0, 0, 6225, 1125));

    QLabel *label2 = transparentLabel(this, "Label2",
                                      QStringLiteral("Sélectionnez le lecteur à explorer puis cliquez sur \"Ok\"."),
                                      twipsRect(1080, 1680, 4095, 255));
    label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    widenToItsText(label2);
    // One line of the suite font is 30 twips taller than the designed label.
    transparentLabel(this, "Label1", QStringLiteral("Lecteur :"), twipsRect(1080, 1230, 735, 225));

    m_drive1 = new DriveComboBox(this);
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    m_drive1->setAccessibleName(QStringLiteral("Lecteur"));
    m_drive1->setGeometry(twipsRect(1800, 1200, 2055, 315));
    // This makes each drop-down reread the drives, so a medium mounted after start-up appears
    // without reopening the window.
    m_drive1->beforePopup = [this] { refreshDrives(); };
    // The closed list may cut a long entry; its tooltip and its drop-down show it whole.
    connect(m_drive1, &QComboBox::currentTextChanged, m_drive1, &QWidget::setToolTip);

    m_command2 = button(this, "Command2", QStringLiteral("&Ok"), twipsRect(3960, 1200, 1215, 315));
    connect(m_command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    auto *separator = new SeparatorLine(this);
    separator->setGeometry(twipsRect(-45, 1920, 6315, 30));

    m_command1 = button(this, "Command1", QStringLiteral("&Fermer"), twipsRect(4920, 2040, 1215, 345));
    connect(m_command1, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(m_drive1, m_command2);
    setTabOrder(m_command2, m_command1);

    m_list = DriveList(m_services.drives.drives());
    // The starting entry is turned into a mount point and looked up again by fillDriveList. On an
    // empty list startIndex gives -1, mountPoint(-1) gives an empty string, and its lookup gives
    // -1, so the combo starts with nothing selected.
    fillDriveList(m_list.mountPoint(m_list.startIndex(m_workingFolder)));
    m_drive1->setFocus();

    // The window is centred on the primary screen's available area. With no primary screen it
    // stays where Qt placed it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Fenetre::refreshDrives()
{
    // The choice is remembered by mount point, not by index, because a newly mounted drive can
    // shift the positions. For example, a drive inserted at position 2 moves "/home" nowhere, but
    // one inserted at position 1 would move it to 2.
    const QString selected = m_list.mountPoint(m_drive1->currentIndex());
    m_list = DriveList(m_services.drives.drives());
    fillDriveList(m_list.indexOfMountPoint(selected) >= 0 ? selected
                                                          : m_list.mountPoint(m_list.startIndex(m_workingFolder)));
}

void Fenetre::fillDriveList(const QString &selectMountPoint)
{
    const QStringList entries = m_list.entries();
    {
        // Signals are blocked while the items are cleared and re-added, so the tooltip connection
        // does not fire on the intermediate states.
        const QSignalBlocker blocker(m_drive1);
        m_drive1->clear();
        m_drive1->addItems(entries);
    }
    // A mount point not found gives -1, which clears the selection.
    m_drive1->setCurrentIndex(int(m_list.indexOfMountPoint(selectMountPoint)));
    // This is set explicitly because, when the new index equals the one QComboBox picked while
    // signals were blocked, setCurrentIndex emits no currentTextChanged and the tooltip would keep
    // the old text.
    m_drive1->setToolTip(m_drive1->currentText());

    // The drop-down is as wide as its longest entry.
    const QFontMetrics metrics(m_drive1->view()->font());
    int widest = 0;
    for (const QString &entry : entries)
        widest = qMax(widest, metrics.horizontalAdvance(entry));
    // The margin covers both view frames, 16 pixels of item padding and a vertical scroll bar's
    // width, so the longest entry fits even when the list scrolls. The outer qMax keeps the
    // drop-down at least as wide as the closed combo.
    const int margins = 2 * m_drive1->view()->frameWidth() + 16 + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_drive1->view()->setMinimumWidth(qMax(m_drive1->width(), widest + margins));
}

void Fenetre::Command2_Click()
{
    // With no selection, index -1 yields an empty mount point, and openInFileManager then starts
    // nothing.
    const QString mountPoint = m_list.mountPoint(m_drive1->currentIndex());
    // Failures are ignored: no message, the window stays as it was.
    (void)openInFileManager(m_services.programs, m_currentDesktop, mountPoint);
}

} // namespace velmora::driveopen
