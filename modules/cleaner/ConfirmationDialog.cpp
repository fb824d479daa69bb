/*
 * Builds the modal confirmation dialog from a ConfirmationRequest: a warning icon beside the
 * question text, a checkable button that opens and closes the hidden entry list, and the accept
 * and cancel buttons, with cancel as default and first focus. The request is kept whole so that
 * showList can swap the list button's captions later.
 */
#include "ConfirmationDialog.h"

#include "AccessKeys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace velmora::cleaner {

namespace {

QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(name));
    // Screen readers get the caption without its access-key marker.
    b->setAccessibleName(withoutAccessKey(caption));
    return b;
}

} // namespace

ConfirmationDialog::ConfirmationDialog(const ConfirmationRequest &request, QWidget *parent)
    : QDialog(parent), m_request(request)
{
    setObjectName(QStringLiteral("ConfirmationDialog"));
    setWindowTitle(request.caption);
    setModal(true);

    auto *icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(side, side));
    icon->setAlignment(Qt::AlignTop);

    // The label breaks lines on LF, so each CR LF becomes LF for display.
    m_text = new QLabel(QString(request.text).replace(QLatin1String("\r\n"), QLatin1String("\n")), this);
    m_text->setObjectName(QStringLiteral("Text"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setAccessibleName(m_text->text());

    m_listButton = button(this, "ListButton", request.showListCaption);
    m_listButton->setCheckable(true);
    m_listButton->setAutoDefault(false);
    // With no entries the list cannot be opened.
    m_listButton->setEnabled(!request.entries.isEmpty());

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List"));
    m_list->setAccessibleName(request.listName);
    m_list->setUniformItemSizes(true);
    m_list->addItems(request.entries);
    // At least ten text lines tall once shown.
    m_list->setMinimumHeight(m_list->fontMetrics().height() * 10);
    m_list->setVisible(false);

    m_accept = button(this, "Accept", request.acceptCaption);
    m_cancel = button(this, "Cancel", request.cancelCaption);
    // Neither accept nor the list button becomes default when focused, so Enter keeps going to
    // cancel.
    m_accept->setAutoDefault(false);
    m_cancel->setDefault(true);

    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(m_text, 1);
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(m_listButton);
    listRow->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_accept);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(listRow);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    connect(m_listButton, &QPushButton::toggled, this, [this](bool shown) { showList(shown); });
    connect(m_accept, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The tab order starts at the preselected cancel button.
    setTabOrder(m_cancel, m_accept);
    setTabOrder(m_accept, m_listButton);
    setTabOrder(m_listButton, m_list);
    m_cancel->setFocus();
}

void ConfirmationDialog::showList(bool shown)
{
    const QString caption = shown ? m_request.hideListCaption : m_request.showListCaption;
    m_listButton->setText(caption);
    m_listButton->setAccessibleName(withoutAccessKey(caption));
    m_list->setVisible(shown);
    if (shown)
        m_list->setFocus();
    // Lets the dialog grow when the list opens and shrink when it closes.
    adjustSize();
}

} // namespace velmora::cleaner
