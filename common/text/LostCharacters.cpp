/*
 * Gathers, place by place, the characters that charactersWindows1252Lacks finds in a text, and
 * turns these findings into a short French list for the user. Each character is shown as itself,
 * or on a dotted circle when it is a combining mark, or by its code when it shows nothing alone.
 */
#include "LostCharacters.h"

#include "WindowsText.h"

namespace velmora {

namespace {

bool showsNothing(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool isMark(char32_t code)
{
    const QChar::Category category = QChar::category(code);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

QString others(qsizetype count, const QString &singular, const QString &plural)
{
    // For example, 1 gives "et 1 autre caractère" and 3 gives "et 3 autres caractères".
    return QStringLiteral("et %1 %2").arg(count).arg(count == 1 ? singular : plural);
}

} // namespace

void collectLostCharacters(QList<LostCharacters> &findings, const QString &place, const QString &text)
{
    QStringList characters = charactersWindows1252Lacks(text);
    if (!characters.isEmpty())
        findings.append({place, std::move(characters)});
}

QString lostCharacterName(const QString &character)
{
    // A two-unit string is a surrogate pair, joined into one code; a single unit, even a lone
    // surrogate, is taken as it is, so a lone surrogate falls into showsNothing.
    const char32_t code = character.size() == 2 ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                                                 : char32_t(character.at(0).unicode());
    if (showsNothing(code))
        return QStringLiteral("U+%1").arg(quint32(code), 4, 16, QLatin1Char('0')).toUpper();
    if (isMark(code))
        return QStringLiteral("« \u25CC") + character + QStringLiteral(" »");
    return QStringLiteral("« ") + character + QStringLiteral(" »");
}

QString describeLostCharacters(const QList<LostCharacters> &findings, int shownPlaces, int shownCharacters)
{
    QStringList lines;
    for (qsizetype k = 0; k < findings.size() && k < shownPlaces; ++k) {
        const LostCharacters &finding = findings.at(k);
        QStringList names;
        for (qsizetype i = 0; i < finding.characters.size() && i < shownCharacters; ++i)
            names.append(lostCharacterName(finding.characters.at(i)));
        QString line = names.join(QStringLiteral(", "));
        // For example, ten characters with shownCharacters 8 list eight names, then "et 2 autres
        // caractères"; seven places with shownPlaces 5 end with a line "et 2 autres". No findings
        // give an empty text.
        if (finding.characters.size() > shownCharacters)
            line += u' ' + others(finding.characters.size() - shownCharacters, QStringLiteral("autre caractère"),
                                  QStringLiteral("autres caractères"));
        lines.append(line + QStringLiteral(" dans ") + finding.place);
    }
    if (findings.size() > shownPlaces)
        lines.append(others(findings.size() - shownPlaces, QStringLiteral("autre"), QStringLiteral("autres")));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace velmora
