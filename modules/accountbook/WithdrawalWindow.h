#pragma once
// The withdrawal dialog: an operation "- " amount.
#include "OperationWindow.h"

namespace velmora::accountbook {

class WithdrawalWindow final : public OperationWindow
{
public:
    explicit WithdrawalWindow(MainWindow &owner)
        : OperationWindow(owner, QStringLiteral("Retrait..."), QStringLiteral("- "),
                          QStringLiteral("WithdrawalWindow"))
    {
    }
};

} // namespace velmora::accountbook
