/*
 * Asks the user through a ConfirmationDialog run modally over `parent`, and returns true only when
 * that dialog ends accepted.
 */
#include "QtCleaningConfirmation.h"

#include "ConfirmationDialog.h"

namespace velmora::cleaner {

bool QtCleaningConfirmation::confirm(QWidget *parent, const ConfirmationRequest &request)
{
    ConfirmationDialog dialog(request, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace velmora::cleaner
