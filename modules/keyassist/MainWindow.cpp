/*
 * Builds KeyFeeder's fixed-size window from frames placed in twips and runs its two ways of
 * handing a split key to the user. Start splits the key with the chosen separator. It then either
 * pushes each part through the clipboard with a message box, or gives the parts to a DragDropRun
 * whose current part the sunken label offers. A left press on the enabled label starts a drag
 * whose outcome, tagged with a ticket, may advance the run, and showRunState then mirrors the run
 * in the label. Closing sets m_closing and closes the run; both the clipboard loop and dragPart
 * check this before going on.
 */
#include "MainWindow.h"
#include "AccessKeys.h"

#include "DragAndClipboard.h"
#include "MessageBoxes.h"
#include "OneLineValidator.h"
#include "SuiteWidgets.h"
#include "Twips.h"

#include <algorithm>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QValidator>

namespace velmora::keyfeeder {

namespace {

// The manual's text takes three lines of the suite font where two were designed: its frame grows by
// one line and everything below moves down by as much.
constexpr int ManualGrowth = 105;

// Each helper parents, names and places a new widget; Qt's parent ownership deletes it with the
// window. Captions lose their access-key marker before becoming accessible names.
QGroupBox *frame(QWidget *parent, const char *name, const QString &title, const QRect &geometry)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setAccessibleName(withoutAccessKey(title));
    box->setGeometry(geometry);
    return box;
}

// A borderless container that groups option buttons.
QWidget *container(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(geometry);
    return box;
}

QRadioButton *option(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAccessibleName(withoutAccessKey(caption));
    button->setGeometry(geometry);
    return button;
}

QPushButton *pushButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setAccessibleName(withoutAccessKey(caption));
    button->setGeometry(geometry);
    return button;
}

// A line edit has no caption, so its accessible name is passed in separately.
QLineEdit *textField(QWidget *parent, const char *name, const QString &accessibleName, const QRect &geometry)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromUtf8(name));
    field->setAccessibleName(accessibleName);
    field->setGeometry(geometry);
    return field;
}

} // namespace

// CustomizeWindowHint with only the title, system-menu and close hints leaves out the minimise and
// maximise buttons, and the fixed size below prevents resizing.
MainWindow::MainWindow(Services services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(ProgramTitle);
    // The height grows by the same ManualGrowth that the manual's frame gains and that every
    // control below it is moved down by.
    setFixedSize(twipsSize(6225, 4545 + ManualGrowth));

    auto *banner = new HeaderBanner(this);
    banner->setObjectName(QStringLiteral("iHeader"));
    banner->setGeometry(twipsRect(0, 0, 6225, 1125));

    QGroupBox *fManual = frame(this, "fManual", QStringLiteral("&Mode d'emploi"), twipsRect(120, 1200, 6015, 735 + ManualGrowth));
    const QString manual = QStringLiteral("Collez la clé de votre logiciel dans le champ \"Clé\", puis sélectionnez le "
                                          "séparateur et le mode de travail. Ensuite, cliquez sur \"Démarrer\" pour "
                                          "commencer.");
    auto *lManual = new QLabel(manual, fManual);
    lManual->setObjectName(QStringLiteral("lManual"));
    // The accessible name is the whole manual, so a screen reader reads the instructions in full.
    lManual->setAccessibleName(manual);
    lManual->setTextFormat(Qt::PlainText);
    lManual->setWordWrap(true);
    lManual->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lManual->setGeometry(twipsRect(120, 240, 5775, 495 + ManualGrowth));

    QGroupBox *fKey = frame(this, "fKey", QStringLiteral("&Clé"), twipsRect(120, 2040 + ManualGrowth, 6015, 615));
    m_tKey = textField(fKey, "tKey", QStringLiteral("Clé"), twipsRect(120, 240, 5775, 285));
    m_tKey->setValidator(new OneLineValidator(m_tKey));
    centreInItsFrame(m_tKey);

    QGroupBox *fSeparator = frame(this, "fSeparator", QStringLiteral("&Séparateur"), twipsRect(120, 2760 + ManualGrowth, 1335, 1095));
    QWidget *pSeparator = container(fSeparator, "pSeparator", twipsRect(120, 240, 1095, 800));
    m_obDash = option(pSeparator, "obDash", QStringLiteral("\"-\""), twipsRect(0, 0, 495, 255));
    m_obSpace = option(pSeparator, "obSpace", QStringLiteral("\" \""), twipsRect(0, 250, 495, 255));
    m_obOther = option(pSeparator, "obOther", QStringLiteral("Autre :"), twipsRect(0, 510, 800, 255));
    m_tSeparator = textField(pSeparator, "tSeparator", QStringLiteral("Autre séparateur"), twipsRect(840, 480, 255, 285));
    // The field holds one character at most. It starts disabled because Dash is checked, and the
    // toggled connection enables it only while Other is checked.
    m_tSeparator->setMaxLength(1);
    m_tSeparator->setEnabled(false);
    m_obDash->setChecked(true);
    centreInItsFrame(pSeparator);
    // Its text stays while the field is disabled.
    connect(m_obOther, &QRadioButton::toggled, m_tSeparator, &QWidget::setEnabled);

    QGroupBox *fWorkingMode = frame(this, "fWorkingMode", QStringLiteral("&Mode de travail"), twipsRect(1560, 3120 + ManualGrowth, 1845, 735));
    QWidget *pWorkingMode = container(fWorkingMode, "pWorkingMode", twipsRect(120, 240, 1605, 450));
    // As wide as its sibling, so that its caption is whole.
    m_obCopyAndPaste = option(pWorkingMode, "obCopyAndPaste", QStringLiteral("&Copier/Coller"), twipsRect(0, 0, 1605, 195));
    m_obDragAndDrop = option(pWorkingMode, "obDragAndDrop", QStringLiteral("&Glisser/Déposer"), twipsRect(0, 240, 1605, 195));
    m_obCopyAndPaste->setChecked(true);
    // The style's option buttons may need more height than designed: each gets what it needs, the
    // designed gap stays between them, and the pair sits in the middle of its frame's panel.
    const int buttonHeight = std::max({m_obCopyAndPaste->height(), m_obCopyAndPaste->fontMetrics().height(),
                                   style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, m_obCopyAndPaste)});
    for (QRadioButton *button : {m_obCopyAndPaste, m_obDragAndDrop})
        button->resize(button->width(), buttonHeight);
    // The second button keeps the designed gap unless the taller buttons would overlap it. For
    // example, with a buttonHeight of 20 and twips(240) below 21, it moves to y 21 and the panel
    // becomes 41 pixels high.
    m_obDragAndDrop->move(0, qMax(twips(240), buttonHeight + 1));
    pWorkingMode->resize(pWorkingMode->width(), m_obDragAndDrop->geometry().bottom() + 1);
    centreInItsFrame(pWorkingMode);

    QGroupBox *fKeyPart = frame(this, "fKeyPartToDragAndDropText", QStringLiteral("&Partie de la clé à glisser/déposer"),
                                twipsRect(3510, 3240 + ManualGrowth, 2625, 615));
    m_lKeyPart = new QLabel(fKeyPart);
    m_lKeyPart->setObjectName(QStringLiteral("lKeyPartToDragAndDrop"));
    // A screen reader reads the part on offer as the label's name.
    m_lKeyPart->setAccessibleDescription(QStringLiteral("Partie de la clé à glisser/déposer"));
    m_lKeyPart->setTextFormat(Qt::PlainText);
    m_lKeyPart->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_lKeyPart->setLineWidth(1);
    m_lKeyPart->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lKeyPart->setGeometry(twipsRect(120, 240, 2385, 255));
    // The label stays disabled, and so gives no drags, until a drop run is waiting.
    m_lKeyPart->setEnabled(false);
    // Presses on the label are handled in eventFilter, which turns a left press into a drag.
    m_lKeyPart->installEventFilter(this);
    centreInItsFrame(m_lKeyPart);

    auto *separator = new SeparatorLine(this);
    separator->setObjectName(QStringLiteral("iSeparator"));
    separator->setGeometry(twipsRect(-45, 3960 + ManualGrowth, 6315, 30));

    m_start = pushButton(this, "Start", QStringLiteral("&Démarrer"), twipsRect(3600, 4080 + ManualGrowth, 1230, 345));
    m_bClose = pushButton(this, "bClose", QStringLiteral("&Fermer"), twipsRect(4920, 4080 + ManualGrowth, 1215, 345));
    connect(m_start, &QPushButton::clicked, this, [this] { Start_Click(); });
    // Closing through the button also goes through closeEvent, which stops any run.
    connect(m_bClose, &QPushButton::clicked, this, &QWidget::close);

    m_tKey->setFocus();
    // The window is centred on the primary screen's work area; without a primary screen it stays
    // where Qt put it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Dash is the fallback when neither Space nor Other is checked; it is also the button checked at
// start.
SeparatorOption MainWindow::separatorOption() const
{
    if (m_obSpace->isChecked())
        return SeparatorOption::Space;
    if (m_obOther->isChecked())
        return SeparatorOption::Other;
    return SeparatorOption::Dash;
}

void MainWindow::Start_Click()
{
    const QStringList parts = splitKey(m_tKey->text(), separatorOf(separatorOption(), m_tSeparator->text()));
    // This clears a closing flag left by an earlier closeEvent, so that the clipboard loop below
    // does not return at once.
    m_closing = false;
    if (m_obDragAndDrop->isChecked()) {
        // A run still waiting for a drop ends here; the new one takes its place.
        m_run.start(parts);
        showRunState();
        return;
    }
    // In copy-and-paste mode, a drop run still waiting is ended and the label emptied before the
    // clipboard loop takes over.
    m_run.stop();
    showRunState();
    copyAndPasteRun(parts);
}

// Parts go over in order, and each must be confirmed before the next one; an empty list shows no
// box at all.
void MainWindow::copyAndPasteRun(const QStringList &parts)
{
    for (const QString &part : parts) {
        // The part is confirmed only once the clipboard, read back, holds it; until then the user
        // may try again or end the run.
        for (;;) {
            // Only closeEvent sets m_closing, so this stops the run once the window has begun
            // closing during an earlier box or attempt.
            if (m_closing)
                return;
            // Clearing first means a failed setText cannot pass the read-back check just because
            // the clipboard already held the same text.
            m_services.clipboard.clear();
            m_services.clipboard.setText(part);
            if (m_services.clipboard.heldText() == part)
                break;
            const MessageAnswer answer =
                m_services.messages.show(this, {clipboardFailureMessage(part), ProgramTitle, MessageIcon::Error,
                                                MessageButtons::OkCancel, MessageAnswer::Ok});
            // Any answer other than Ok ends the whole run; the parts after this one are never
            // offered.
            if (answer != MessageAnswer::Ok)
                return;
        }
        m_services.messages.show(this, {clipboardMessage(part), ProgramTitle, MessageIcon::Information,
                                        MessageButtons::Ok, MessageAnswer::Ok});
    }
}

void MainWindow::dragPart()
{
    if (!m_run.isWaiting())
        return;
    // The ticket records the run and part before the drag. If the run is restarted or the window
    // closes meanwhile, dragEnded then ignores the result.
    const DragDropRun::Ticket ticket = m_run.dragStarted();
    const bool copied = m_services.drags.dragText(m_lKeyPart, m_lKeyPart->text());
    m_run.dragEnded(ticket, copied);
    // Otherwise the label shows the next part after a copy drop, keeps the same part after a
    // refused one, or empties after the last part.
    if (!m_closing)
        showRunState();
}

// When no run waits, the label is empty, disabled and shows the arrow cursor, so eventFilter
// starts no drag from it.
void MainWindow::showRunState()
{
    const bool waiting = m_run.isWaiting();
    m_lKeyPart->setText(m_run.partOnOffer());
    m_lKeyPart->setEnabled(waiting);
    m_lKeyPart->setCursor(waiting ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left press on the enabled label starts a drag; returning true consumes the press. All
    // other events go to the base filter.
    if (watched == m_lKeyPart && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_lKeyPart->isEnabled()) {
        dragPart();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Both flags are set before accepting: m_closing stops the clipboard loop, and m_run.close
    // ends a waiting drop run so that a drag in progress changes nothing.
    m_closing = true;
    m_run.close();
    event->accept();
}

} // namespace velmora::keyfeeder
