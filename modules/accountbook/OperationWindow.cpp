/*
 * The shared deposit and withdrawal dialog lays out its boxes in twips, fills today's date at its
 * first show, and on "&Ok" checks the date, then the amount, then the description before handing
 * the row to the owner window's enterRow and, once closed, to operationEntered. Key presses in the
 * three boxes go through eventFilter: Enter steps from date to amount to description and confirms
 * there, and a full stop in the amount becomes the locale's decimal point. m_opened keeps the
 * first show from overwriting texts that fillFrom put in, and m_replacing carries the row index
 * fillFrom was given, else -1, to enterRow.
 */
#include "OperationWindow.h"
#include "AccessKeys.h"

#include "BookCharacters.h"
#include "LostCharactersSign.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "RegionalText.h"
#include "SuiteWidgets.h"
#include "Twips.h"
#include "WindowsText.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

namespace velmora::accountbook {

const QString OperationWindow::InvalidDate =
    QStringLiteral("La date entrée est invalide. Veuillez la corriger.");
const QString OperationWindow::InvalidAmount =
    QStringLiteral("Le montant entré est invalide. Veuillez le corriger.");

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(caption);
    l->setGeometry(geometry);
    return l;
}

QLineEdit *textBox(QWidget *parent, const char *name, const QString &accessibleName, int maxLength,
                   QRect geometry)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setAccessibleName(accessibleName);
    t->setMaxLength(maxLength);
    t->setGeometry(geometry);
    return t;
}

// The accessible name drops the access-key marker, and neither default nor auto-default is set, so
// QDialog's default-button handling never turns Enter into a click; Enter is handled only in
// eventFilter.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, QRect geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(withoutAccessKey(caption));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Both the main Return key and the keypad Enter count.
bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// An icon that is there but holds no picture at any size.
class PictureLessIcon final : public QIconEngine
{
public:
    void paint(QPainter *, const QRect &, QIcon::Mode, QIcon::State) override {}
    QPixmap pixmap(const QSize &, QIcon::Mode, QIcon::State) override { return {}; }
    // QIcon copies its engine through clone when it detaches, so the copy must be pictureless too.
    QIconEngine *clone() const override { return new PictureLessIcon; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {}; }
    bool isNull() override { return false; }
};

} // namespace

OperationWindow::OperationWindow(MainWindow &owner, const QString &caption, const QString &sign,
                                 const QString &name)
    : QDialog(&owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_owner(owner), m_sign(sign)
{
    setObjectName(name);
    setWindowTitle(caption);
    // No icon: a window without one of its own would get the program's from Qt, so it gets one
    // that holds no picture, which leaves the window manager none to show.
    setWindowIcon(QIcon(new PictureLessIcon));
    setModal(true);
    // The header and the dialog are both 6225 twips wide.
    setFixedSize(twipsSize(6225, 3600));

    auto *header = new HeaderBanner(this);
    header->setObjectName(QStringLiteral("iHeader"));
    header->setGeometry(twipsRect(0, 0, 6225, 1125));

    label(this, "lDate", QStringLiteral("Date :"), twipsRect(120, 1200, 495, 255));
    // Limits are 10 characters for the date, 15 for the amount and 55 for the description;
    // fillFrom widens them when a stored row is longer.
    m_tDate = textBox(this, "tDate", QStringLiteral("Date"), 10, twipsRect(120, 1440, 975, 285));
    m_cTodaysDate = new QCheckBox(QStringLiteral("Date d'aujourd'hui"), this);
    m_cTodaysDate->setObjectName(QStringLiteral("cTodaysDate"));
    m_cTodaysDate->setAccessibleName(m_cTodaysDate->text());
    m_cTodaysDate->setGeometry(twipsRect(1200, 1440, 1695, 255));
    // Checked at start, so the first showEvent's applyTodaysDate disables the date box and fills
    // it with today.
    m_cTodaysDate->setChecked(true);
    label(this, "lAmount", QStringLiteral("Montant :"), twipsRect(120, 1800, 735, 255));
    m_tAmount = textBox(this, "tAmount", QStringLiteral("Montant"), 15, twipsRect(120, 2040, 1455, 285));
    label(this, "lDescription", QStringLiteral("Description :"), twipsRect(120, 2400, 975, 255));
    m_tDescription =
        textBox(this, "tDescription", QStringLiteral("Description"), 55, twipsRect(120, 2640, 4695, 285));
    new LostCharactersSign(m_tDescription);

    auto *separator = new SeparatorLine(this);
    separator->setObjectName(QStringLiteral("iSeparator"));
    // From -45 with width 6315 the line ends at 6270, overhanging both edges of the 6225-twip
    // window by 45, so neither end shows.
    separator->setGeometry(twipsRect(-45, 3000, 6315, 30));
    m_bOk = button(this, "bOk", QStringLiteral("&Ok"), twipsRect(3600, 3120, 1215, 345));
    m_bCancel = button(this, "bCancel", QStringLiteral("&Annuler"), twipsRect(4920, 3120, 1215, 345));

    // Tab chain: Cancel, Ok, date, amount, description, then the check box.
    setTabOrder(m_bCancel, m_bOk);
    setTabOrder(m_bOk, m_tDate);
    setTabOrder(m_tDate, m_tAmount);
    setTabOrder(m_tAmount, m_tDescription);
    setTabOrder(m_tDescription, m_cTodaysDate);

    // The filter sees key presses before the boxes do, which is how Enter and the full stop are
    // rewritten.
    for (QLineEdit *box : {m_tDate, m_tAmount, m_tDescription})
        box->installEventFilter(this);
    // clicked, not toggled: setChecked in fillFrom emits no clicked, so it does not trigger
    // applyTodaysDate and wipe the row's date.
    connect(m_cTodaysDate, &QCheckBox::clicked, this, &OperationWindow::applyTodaysDate);
    connect(m_bOk, &QPushButton::clicked, this, &OperationWindow::okCommand);
    connect(m_bCancel, &QPushButton::clicked, this, &QDialog::reject);

    // With no primary screen the dialog keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void OperationWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs only on the first show; fillFrom sets m_opened beforehand so the row's date survives.
    if (!m_opened) {
        m_opened = true;
        applyTodaysDate();
    }
}

void OperationWindow::fillFrom(const OperationRow &row, int replacing)
{
    m_replacing = replacing;
    m_opened = true; // the boxes hold the row's texts, not those of a new entry
    // Drops the two-character sign, e.g. "- 450,5" gives "450,5".
    const QString amount = row.operation.mid(2);
    const std::pair<QLineEdit *, const QString *> boxes[] = {
        {m_tDate, &row.date}, {m_tAmount, &amount}, {m_tDescription, &row.description}};
    for (const auto &[box, text] : boxes) {
        // A 70-character stored description in the 55-character box raises the limit to 70, so
        // setText keeps every character.
        box->setMaxLength(std::max(box->maxLength(), int(text->size())));
        box->setText(*text);
    }
    // setChecked emits no clicked, so the date box is enabled here by hand.
    m_cTodaysDate->setChecked(false);
    m_tDate->setEnabled(true);
    m_tAmount->setFocus();
}

void OperationWindow::applyTodaysDate()
{
    if (m_cTodaysDate->isChecked()) {
        m_tDate->setEnabled(false);
        m_tDate->setText(shortDateText(QDate::currentDate()));
        m_tAmount->setFocus();
    } else {
        m_tDate->setEnabled(true);
        m_tDate->clear();
        m_tDate->setFocus();
    }
}

void OperationWindow::refuse(const QString &message, QLineEdit *box)
{
    // An exclamation box with only Ok, then the focus returns to the box at fault.
    m_owner.messageBoxes().show(
        this, {message, ProgramTitle, MessageIcon::Exclamation, MessageButtons::Ok, MessageAnswer::Ok});
    box->setFocus();
}

void OperationWindow::okCommand()
{
    // Checks run in order and the first failure stops the entry; the parsed date is only tested,
    // the box's text is what gets stored.
    if (!parseDate(m_tDate->text())) {
        refuse(InvalidDate, m_tDate);
        return;
    }
    const std::optional<double> amount = parseNumber(m_tAmount->text());
    if (!amount) {
        refuse(InvalidAmount, m_tAmount);
        return;
    }
    if (!mayKeepDescription())
        return;
    // An empty description is stored as "Aucune" and the box shows it too.
    if (m_tDescription->text().isEmpty())
        m_tDescription->setText(QStringLiteral("Aucune"));
    const OperationRow entered = enteredRow(m_tDate->text(), m_tDescription->text(), m_sign, *amount);
    // The row is entered before the dialog closes; operationEntered gets the index enterRow
    // returned only after accept.
    const int row = m_owner.enterRow(entered, m_replacing);
    accept();
    m_owner.operationEntered(row);
}

bool OperationWindow::mayKeepDescription()
{
    const QString description = m_tDescription->text();
    const qsizetype first = firstCharacterWindows1252Lacks(description);
    // A negative index means no character is lacking, so no question is asked.
    if (first < 0)
        return true;
    // Cancel is the default answer, its caption turned into "correct" and Ok's into "keep".
    MessageRequest request{entryLossQuestion(description), ProgramTitle, MessageIcon::Exclamation,
                           MessageButtons::OkCancel, MessageAnswer::Cancel};
    request.okCaption = KeepTextCaption;
    request.cancelCaption = CorrectTextCaption;
    if (m_owner.messageBoxes().show(this, request) == MessageAnswer::Ok) {
        m_owner.acceptLostCharacters(description);
        return true;
    }
    // Back to the text, the first character that cannot be kept selected.
    const qsizetype length = description.at(first).isHighSurrogate() && first + 1 < description.size() ? 2 : 1;
    m_tDescription->setFocus();
    m_tDescription->setSelection(int(first), int(length));
    return false;
}

void OperationWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape is swallowed so QDialog does not reject; only "&Annuler" or the close button does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool OperationWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (isEnter(key)) {
        if (watched == m_tDate)
            m_tAmount->setFocus();
        else if (watched == m_tAmount)
            m_tDescription->setFocus();
        else if (watched == m_tDescription)
            okCommand();
        // Enter is consumed in all three boxes, so none of them receives it.
        return true;
    }
    // Only the amount box: with a French locale, typing "12.5" gives "12,5".
    if (watched == m_tAmount && key->text() == QStringLiteral(".")) {
        m_tAmount->insert(QLocale().decimalPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora::accountbook
