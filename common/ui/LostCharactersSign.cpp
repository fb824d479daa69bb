/*
 * Keeps a field's warning about characters outside Windows-1252 in step with its text. Each
 * constructor parents the sign to the field, keeps the tooltip already there as the hint, follows
 * the field's text changes and checks the text once. update rebuilds the warning and, only when it
 * differs, apply merges it with the hint into the described widget's tooltip and accessible
 * description. For a line edit, apply also fills a trailing warning icon.
 */
#include "LostCharactersSign.h"

#include "LostCharacters.h"
#include "WindowsText.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

namespace velmora {

LostCharactersSign::LostCharactersSign(QLineEdit *field, QWidget *described)
    : QObject(field), m_field(described ? described : field), m_hint(m_field->toolTip())
{
    m_icon = field->addAction(field->style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition);
    m_icon->setObjectName(QStringLiteral("lostCharactersSign"));
    m_icon->setVisible(false);
    connect(field, &QLineEdit::textChanged, this, &LostCharactersSign::update);
    update(field->text());
}

LostCharactersSign::LostCharactersSign(QPlainTextEdit *field)
    : QObject(field), m_field(field), m_hint(field->toolTip())
{
    connect(field, &QPlainTextEdit::textChanged, this, [this, field] { update(field->toPlainText()); });
    update(field->toPlainText());
}

QString LostCharactersSign::warningFor(const QString &text)
{
    const QStringList characters = charactersWindows1252Lacks(text);
    if (characters.isEmpty())
        return {};
    QStringList names;
    // At most eight characters are named and the rest are counted. Example: ten characters give
    // eight names then " et 2 autres"; nine give " et 1 autre".
    for (qsizetype i = 0; i < characters.size() && i < 8; ++i)
        names.append(lostCharacterName(characters.at(i)));
    QString list = names.join(QStringLiteral(", "));
    if (characters.size() > 8)
        list += (characters.size() == 9 ? QStringLiteral(" et 1 autre") : QStringLiteral(" et %1 autres").arg(characters.size() - 8));
    // The wording is singular only when exactly one character is lacking.
    if (characters.size() == 1)
        return QStringLiteral("Attention : le caractère ") + list +
               QStringLiteral(" n'existe pas dans le jeu de caractères du fichier (Windows-1252) ; il sera "
                              "enregistré sous la forme « ? ».");
    return QStringLiteral("Attention : les caractères ") + list +
           QStringLiteral(" n'existent pas dans le jeu de caractères du fichier (Windows-1252) ; ils seront "
                          "enregistrés sous la forme « ? ».");
}

void LostCharactersSign::setHint(const QString &hint)
{
    m_hint = hint;
    apply();
}

void LostCharactersSign::update(const QString &text)
{
    // Most keystrokes change nothing here: the field is only touched when the warning changes.
    const QString warning = warningFor(text);
    if (warning == m_warning)
        return;
    m_warning = warning;
    apply();
}

void LostCharactersSign::apply()
{
    const QString &warning = m_warning;
    const QString shown = warning.isEmpty() ? m_hint
                          : m_hint.isEmpty() ? warning
                                             : m_hint + QStringLiteral("\n\n") + warning;
    m_field->setToolTip(shown);
    m_field->setAccessibleDescription(shown);
    // Only the line edit constructor creates the icon, so a plain text edit gets only the tooltip
    // and description.
    if (m_icon) {
        m_icon->setToolTip(warning);
        m_icon->setText(warning);
        m_icon->setVisible(!warning.isEmpty());
    }
}

} // namespace velmora
