/*
 * Builds the cleaner window at fixed twips positions and runs a cleaning on the first button's
 * click. The click gathers a preview under a wait cursor, then either reports nothing to clean, or
 * asks the confirmation and, on acceptance, runs the cleaning with each status shown and
 * repainted. m_status keeps the status with CR LF while the label shows newlines. m_running guards
 * the click handler, since the run's status callback processes events and can deliver another
 * click.
 */
#include "Fenetre.h"
#include "AccessKeys.h"
#include "CleaningPreview.h"
#include "QtCleaningConfirmation.h"

#include "SuiteWidgets.h"
#include "Twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace velmora::cleaner {

namespace {

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setAccessibleName(withoutAccessKey(caption));
    box->setGeometry(geometry);
    // Every box starts ticked, so every operation is chosen by default.
    box->setChecked(true);
    return box;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QRect &geometry)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setAccessibleName(withoutAccessKey(caption));
    b->setGeometry(geometry);
    return b;
}

} // namespace

Fenetre::Fenetre(CleanerServices services, QWidget *parent)
    : Fenetre(services, *new QtCleaningConfirmation, parent)
{
    // The window owns the confirmation it creates here; with the other constructor the caller
    // keeps ownership of the one it passes.
    m_ownConfirmation.reset(&m_confirmation);
}

Fenetre::~Fenetre() = default;

Fenetre::Fenetre(CleanerServices services, CleaningConfirmation &confirmation, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_confirmation(confirmation)
{
    setObjectName(QStringLiteral("Fenetre"));
    setWindowTitle(QStringLiteral("SweepSys"));
    setFixedSize(twipsSize(6225, 3720));

    auto *banner = new HeaderBanner(this);
    banner->setGeometry(twipsRect(0, 0, 6225, 1125));

    // The boxes are a few twips wider than designed, so that their captions show whole in the
    // suite font.
    m_check1 = checkBox(this, "Check1", QStringLiteral("&Effacer la liste des documents utilisés récemment"),
                        twipsRect(120, 1200, 3990, 315));
    m_check2 = checkBox(this, "Check2", QStringLiteral("&Vider le dossier temporaire de Windows"),
                        twipsRect(120, 1560, 3285, 315));
    m_check3 = checkBox(this, "Check3", QStringLiteral("&Vider la corbeille"), twipsRect(120, 1920, 1590, 255));

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(twipsRect(105, 2280, 6015, 735));
    m_label1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_label1->setLineWidth(1);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1->setWordWrap(true);
    m_label1->setTextFormat(Qt::PlainText);

    auto *separator = new SeparatorLine(this);
    separator->setObjectName(QStringLiteral("Image2"));
    separator->setGeometry(twipsRect(-45, 3120, 6315, 30));

    m_command1 = button(this, "Command1", QStringLiteral("&Nettoyer le système..."), twipsRect(2400, 3240, 2430, 345));
    m_command2 = button(this, "Command2", QStringLiteral("&Fermer"), twipsRect(4920, 3240, 1215, 345));
    connect(m_command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(m_command2, &QPushButton::clicked, this, &QWidget::close);

    // The button comes first in the tab order, then the boxes in the order of the screen.
    setTabOrder(m_command1, m_command2);
    setTabOrder(m_command2, m_check1);
    setTabOrder(m_check1, m_check2);
    setTabOrder(m_check2, m_check3);
    // Keyboard focus starts on the cleaning button.
    m_command1->setFocus();

    setStatus(statusAtStart());

    // Centres the window on the primary screen's available area, when there is a screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Fenetre::setStatus(const QString &text)
{
    m_status = text;
    // The label gets newlines while m_status keeps CR LF for statusText().
    m_label1->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_label1->setAccessibleName(m_label1->text());
}

void Fenetre::Command1_Click()
{
    // Re-entry guard: the processEvents call in the status callback can deliver a second click
    // before the run ends.
    if (m_running)
        return;
    const Operations operations{m_check1->isChecked(), m_check2->isChecked(), m_check3->isChecked()};
    // With no box ticked the click does nothing, not even a status change.
    if (!operations.any())
        return;
    m_running = true;
    // The wait cursor covers only the gathering and is restored before the question is shown.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const CleaningPreview preview = gatherPreview(operations, m_services);
    QGuiApplication::restoreOverrideCursor();
    if (preview.isEmpty()) {
        setStatus(statusNothingToClean(preview));
    } else if (m_confirmation.confirm(this, confirmationRequest(preview))) {
        runCleaning(preview, m_services, [this](const QString &status) {
            setStatus(status);
            // Lets the label repaint between the steps of the run.
            QCoreApplication::processEvents();
        });
    }
    m_running = false;
}

} // namespace velmora::cleaner
