#pragma once
// Keeps a line edit on one line whatever is pasted or dropped into it (see keepOneLine).
#include "OneLineText.h"

#include <QValidator>

namespace velmora {

class OneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        input = keepOneLine(input, pos);
        return Acceptable;
    }
};

} // namespace velmora
