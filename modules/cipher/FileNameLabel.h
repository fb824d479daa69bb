#pragma once
// The label that holds the chosen file's full path, or "Aucun" when none is chosen: the suite's
// elided-path label.
#include "ElidedPathLabel.h"

namespace velmora::cipher {

class FileNameLabel : public ElidedPathLabel
{
public:
    using ElidedPathLabel::ElidedPathLabel;
};

} // namespace velmora::cipher
