#pragma once
// Keeps a line edit on one line whatever is pasted or dropped into it (see keepOneLine). The
// validator follows the text of its line edit (its parent, or the line edit of its parent combo
// box), so that only the line breaks an edit brings in are taken out: a line break that the field
// already holds, put there whole by the program, never makes typing drop text.
#include "OneLineText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace velmora {

class OneLineValidator : public QValidator
{
public:
    explicit OneLineValidator(QObject *parent = nullptr) : QValidator(parent)
    {
        QLineEdit *line = qobject_cast<QLineEdit *>(parent);
        if (auto *combo = qobject_cast<QComboBox *>(parent))
            line = combo->lineEdit();
        if (line) {
            m_line = line;
            m_before = line->text();
            connect(line, &QLineEdit::textChanged, this, [this](const QString &text) { m_before = text; });
        }
    }

    State validate(QString &input, int &pos) const override
    {
        input = m_line ? keepOneLine(m_before, input, pos) : keepOneLine(input, pos);
        return Acceptable;
    }

private:
    QPointer<QLineEdit> m_line;
    QString m_before;
};

} // namespace velmora
