#pragma once
// What opening a .film file found beside the nine fields: a reason it was not read at all, or what
// the fields cannot hold (lines after the ninth, the end of lines longer than a field accepts),
// which a rewrite of the file drops. The window tells the user at opening and asks before the
// rewrite; the texts, French, are made here.
#include "JacketRecord.h"

#include <QString>
#include <array>

namespace velmora::jacket {

struct FilmReading
{
    // Why the file was not read (the end of a sentence about it, as fileOpeningProblem gives it);
    // empty when it was.
    QString problem;
    int lines = 0;          // lines read into the fields
    qint64 linesBeyond = 0; // lines after the ninth
    // By field: how many characters its line held past LongestLine.
    std::array<qint64, JacketRecord::FieldCount> charactersBeyond{};

    [[nodiscard]] bool read() const { return problem.isEmpty(); }
    [[nodiscard]] bool keepsEverything() const;

    // What a rewrite drops, one item a line ("- 9 991 lignes après la neuvième"), lines separated by
    // CR LF; empty when it keeps everything.
    [[nodiscard]] QString droppedItems() const;
    // The notice of the opening: what of the file at path is not shown and will not be kept.
    [[nodiscard]] QString openingNotice(const QString &path) const;
    // The question before the file at path is rewritten without what the jacket cannot hold.
    [[nodiscard]] QString rewriteQuestion(const QString &path) const;
};

// The name of a field as the window captions it ("Titre", "Réalisateur(s)"...), by its line (0 for
// the title).
[[nodiscard]] QString fieldCaption(int line);

} // namespace velmora::jacket
