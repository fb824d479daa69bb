#pragma once
// A sign at typing and paste time that a field holds characters its Windows-1252 file cannot keep.
//
// While the text of the field holds such characters, a warning icon shows inside a one-line field,
// and the field's tooltip and accessible description (which a screen reader reads on focus) carry a
// French warning naming the characters after the field's own hint; once they are gone the hint is
// back exactly as it was. Nothing modal: the question comes when the user commits the text.
#include <QObject>
#include <QString>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace velmora {

class LostCharactersSign : public QObject
{
    Q_OBJECT
public:
    // The current tooltip of described (the field itself by default; an editable list for its line)
    // is taken as its hint.
    explicit LostCharactersSign(QLineEdit *field, QWidget *described = nullptr);
    explicit LostCharactersSign(QPlainTextEdit *field);

    // The warning for the characters of text, empty when Windows-1252 holds all of them.
    [[nodiscard]] static QString warningFor(const QString &text);

    // Takes the field's current tooltip as its hint again (after the owner changed it).
    void setHint(const QString &hint);

private:
    void update(const QString &text);
    void apply();

    QWidget *m_field;
    QAction *m_icon = nullptr;
    QString m_hint;
    QString m_warning;
};

} // namespace velmora
