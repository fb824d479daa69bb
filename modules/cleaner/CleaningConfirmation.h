#pragma once
// The seam for the question asked before a cleaning: the window asks through it; the program shows
// the real dialog (CleaningConfirmationDialog), tests script the answer and read back the exact
// texts and the list.
#include <QString>
#include <QStringList>

class QWidget;

namespace velmora::cleaner {

struct ConfirmationRequest
{
    QString caption;     // the program's name
    QString text;        // what goes and what is spared, line breaks as CR LF
    QStringList entries; // what goes, one line an entry, shown when the user opens the list
    QString showListCaption;
    QString hideListCaption;
    QString listName; // the list's accessible name
    QString acceptCaption;
    QString cancelCaption; // the preselected button, also taken by Escape
};

class CleaningConfirmation
{
public:
    virtual ~CleaningConfirmation() = default;
    // True only when the user chose to clean.
    [[nodiscard]] virtual bool confirm(QWidget *parent, const ConfirmationRequest &request) = 0;
};

} // namespace velmora::cleaner
