#pragma once
// The program's side of the confirmation seam: the real dialog, shown modal.
#include "CleaningConfirmation.h"

namespace velmora::cleaner {

class QtCleaningConfirmation final : public CleaningConfirmation
{
public:
    [[nodiscard]] bool confirm(QWidget *parent, const ConfirmationRequest &request) override;
};

} // namespace velmora::cleaner
