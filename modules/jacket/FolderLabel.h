#pragma once
// lDestFolder: the label that holds the destination folder, the suite's elided-path label with
// the field's hint in its tooltip.
#include "ElidedPathLabel.h"

namespace velmora::jacket {

class FolderLabel : public ElidedPathLabel
{
public:
    using ElidedPathLabel::ElidedPathLabel;

    void setFolder(const QString &folder) { setPath(folder); }
    [[nodiscard]] QString folder() const { return path(); }
};

} // namespace velmora::jacket
