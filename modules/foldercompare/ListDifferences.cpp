/*
 * Matches the rows of two built lists and words their marks: mark pairs rows by exact name bytes
 * through a hash of the second side, then pairs the rest by case-folded text, and marks each
 * pair's size and date differences; describe turns a mark and the other side's entry into a
 * sentence.
 */
#include "ListDifferences.h"

#include <QHash>

#include <cerrno>

namespace velmora::folderlens {

namespace {

// Rows beyond the listed names fall back to the UTF-8 bytes of their text, the same key ListMarker
// uses to build a row's path.
QByteArray rawName(const ListDifferences::Side &side, qsizetype row)
{
    return row < side.names.size() ? side.names.at(row).raw : side.entries.at(row).name.toUtf8();
}

// kinds comes in by value as 0 or CaseDiffers, so both rows of a pair end with the same kinds,
// size and date compared as texts.
void compareMatched(const FolderEntry &a, const FolderEntry &b, EntryMark &markA, EntryMark &markB, quint16 kinds)
{
    if (a.size != b.size)
        kinds |= EntryMark::SizeDiffers;
    if (a.date != b.date)
        kinds |= EntryMark::DateDiffers;
    markA.kinds = markB.kinds = kinds;
}

} // namespace

std::pair<QList<EntryMark>, QList<EntryMark>> ListDifferences::mark(const Side &first, const Side &second)
{
    const qsizetype n1 = first.entries.size();
    const qsizetype n2 = second.entries.size();
    QList<EntryMark> marks1(n1);
    QList<EntryMark> marks2(n2);

    QHash<QByteArray, qint32> byName;
    byName.reserve(n2);
    for (qsizetype j = 0; j < n2; ++j)
        byName.insert(rawName(second, j), qint32(j));

    QList<qint32> leftOver1;
    for (qsizetype i = 0; i < n1; ++i) {
        const auto found = byName.constFind(rawName(first, i));
        if (found == byName.cend()) {
            leftOver1.append(qint32(i));
            continue;
        }
        const qint32 j = *found;
        marks1[i].other = j;
        marks2[j].other = qint32(i);
        compareMatched(first.entries.at(i), second.entries.at(j), marks1[i], marks2[j], 0);
    }

    // Names that differ in case only: a file copied through a system that ignores case, or renamed.
    QHash<QString, QList<qint32>> byFoldedName;
    // Only second-side rows still unmatched are candidates, grouped under their folded text in
    // listing order, so the earliest is offered first.
    for (qsizetype j = 0; j < n2; ++j)
        if (marks2[j].other < 0)
            byFoldedName[second.entries.at(j).name.toCaseFolded()].append(qint32(j));
    for (const qint32 i : std::as_const(leftOver1)) {
        // Two names that read alike but differ in their bytes (bytes that are not UTF-8) do not
        // differ in case: they stay apart.
        const QString &name = first.entries.at(i).name;
        const auto found = byFoldedName.find(name.toCaseFolded());
        qsizetype k = -1;
        if (found != byFoldedName.end())
            for (qsizetype c = 0; c < found->size() && k < 0; ++c)
                if (second.entries.at(found->at(c)).name != name)
                    k = c;
        if (k < 0) {
            marks1[i].kinds = EntryMark::OnlyHere;
            continue;
        }
        // takeAt removes the chosen row from its group, so no second-side row is paired twice.
        const qint32 j = found->takeAt(k);
        marks1[i].other = j;
        marks2[j].other = i;
        compareMatched(first.entries.at(i), second.entries.at(j), marks1[i], marks2[j], EntryMark::CaseDiffers);
    }
    // Second-side rows matched by neither pass are only on their side.
    for (EntryMark &m : marks2)
        if (m.other < 0)
            m.kinds = EntryMark::OnlyHere;
    return {std::move(marks1), std::move(marks2)};
}

QString ListDifferences::groupedSize(const QString &digits)
{
    const bool negative = digits.startsWith(u'-');
    QString out;
    const QStringView number = QStringView(digits).sliced(negative ? 1 : 0);
    for (qsizetype i = 0; i < number.size(); ++i) {
        // A no-break space goes before each digit that has a multiple of three digits from it to
        // the end, itself included: for "1234567" that is before 2 and 5, giving 1 234 567; a
        // leading minus sign is set aside and put back.
        if (i > 0 && (number.size() - i) % 3 == 0)
            out += QChar(0x00A0);
        out += number[i];
    }
    return negative ? u'-' + out : out;
}

QString ListDifferences::readFailure(int error)
{
    // Several error numbers share one reason; any number not listed is shown as itself, as "erreur
    // système 28".
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case ENOENT:
        return QStringLiteral("le fichier n'existe plus");
    case EISDIR:
        return QStringLiteral("c'est un répertoire");
    case ELOOP:
        return QStringLiteral("lien qui tourne en rond");
    case EIO:
        return QStringLiteral("erreur d'entrée-sortie du support");
    case ENXIO:
    case ENODEV:
    case EINVAL:
        return QStringLiteral("ce n'est pas un fichier ordinaire");
    case EMFILE:
    case ENFILE:
    case ENOMEM:
        return QStringLiteral("ressources du système épuisées");
    }
    return QStringLiteral("erreur système %1").arg(error);
}

QString ListDifferences::describe(const EntryMark &mark, const FolderEntry *other, int side)
{
    // side is the row's own list, so the other entry's values are said to be in the other folder:
    // for a row of side 1, the second one.
    const QString there = side == 1 ? QStringLiteral(" dans le second répertoire") : QStringLiteral(" dans le premier répertoire");
    QStringList parts;
    if (mark.has(EntryMark::OnlyHere))
        parts.append(side == 1 ? QStringLiteral("Absent du second répertoire")
                               : QStringLiteral("Absent du premier répertoire"));
    if (mark.has(EntryMark::CaseDiffers) && other)
        parts.append(QStringLiteral("Casse du nom différente : « ") + other->name + QStringLiteral(" »") + there);
    // Size and date make one part when both differ; each part needs the other entry, since its
    // values are what the words show.
    if (other && mark.has(EntryMark::SizeDiffers) && mark.has(EntryMark::DateDiffers))
        parts.append(QStringLiteral("Taille et date différentes : ") + groupedSize(other->size) +
                     QStringLiteral(" octets, ") + other->date + there);
    else if (other && mark.has(EntryMark::SizeDiffers))
        parts.append(QStringLiteral("Taille différente : ") + groupedSize(other->size) + QStringLiteral(" octets") + there);
    else if (other && mark.has(EntryMark::DateDiffers))
        parts.append(QStringLiteral("Date différente : ") + other->date + there);
    if (mark.has(EntryMark::ContentSame))
        parts.append(QStringLiteral("Contenu identique"));
    if (mark.has(EntryMark::ContentDiffers))
        parts.append(QStringLiteral("Contenu différent : premier octet différent à la position ") +
                     groupedSize(QString::number(mark.firstDifference)) + QStringLiteral(" (en comptant depuis 0)"));
    if (mark.has(EntryMark::Unreadable))
        parts.append(QStringLiteral("Contenu illisible : ") + mark.reason);
    if (parts.isEmpty())
        return {};
    // Later parts are joined by " ; " with their first letter lowered, as "Taille différente : 1
    // 234 octets dans le second répertoire ; contenu identique".
    QString text = parts.takeFirst();
    for (const QString &part : std::as_const(parts))
        text += QStringLiteral(" ; ") + part.at(0).toLower() + part.mid(1);
    return text;
}

} // namespace velmora::folderlens
