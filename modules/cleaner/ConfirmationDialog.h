#pragma once
// The question asked before a cleaning: what goes and what is spared, a list of the entries that
// go that the user may open, and "&Nettoyer" beside "&Annuler", the latter preselected and taken by
// Escape, so that a hasty Enter removes nothing.
#include "CleaningConfirmation.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace velmora::cleaner {

class ConfirmationDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConfirmationDialog(const ConfirmationRequest &request, QWidget *parent = nullptr);

    [[nodiscard]] QLabel *text() const { return m_text; }
    [[nodiscard]] QListWidget *list() const { return m_list; }
    [[nodiscard]] QPushButton *listButton() const { return m_listButton; }
    [[nodiscard]] QPushButton *acceptButton() const { return m_accept; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }

private:
    void showList(bool shown);

    ConfirmationRequest m_request;
    QLabel *m_text;
    QListWidget *m_list;
    QPushButton *m_listButton;
    QPushButton *m_accept;
    QPushButton *m_cancel;
};

} // namespace velmora::cleaner
