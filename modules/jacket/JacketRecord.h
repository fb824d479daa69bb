#pragma once
// The nine fields of a jacket, in the order of the lines of its .film file.
#include <QString>
#include <array>

namespace velmora::jacket {

struct JacketRecord
{
    static constexpr int FieldCount = 9;

    QString title;
    QString directors;    // several separated by "/"
    QString year;
    QString nationalities; // several separated by "/"
    QString genres;
    QString duration;
    QString actors;       // separated by " ;"
    QString summary;      // one line
    QString distributor;

    // The field of a line of the file, 0 for the title to 8 for the distributor.
    [[nodiscard]] QString &field(int line)
    {
        const std::array<QString *, FieldCount> fields{&title,    &directors, &year,    &nationalities, &genres,
                                                      &duration, &actors,    &summary, &distributor};
        return *fields[std::size_t(line)];
    }
    [[nodiscard]] const QString &field(int line) const { return const_cast<JacketRecord *>(this)->field(line); }

    friend bool operator==(const JacketRecord &, const JacketRecord &) = default;
};

} // namespace velmora::jacket
