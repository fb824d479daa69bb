#pragma once
// The deposit dialog: an operation "+ " amount.
#include "OperationWindow.h"

namespace velmora::accountbook {

class AdditionWindow final : public OperationWindow
{
public:
    explicit AdditionWindow(MainWindow &owner)
        : OperationWindow(owner, QStringLiteral("Ajout..."), QStringLiteral("+ "),
                          QStringLiteral("AdditionWindow"))
    {
    }
};

} // namespace velmora::accountbook
