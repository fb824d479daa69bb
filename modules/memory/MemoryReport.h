#pragma once
// The memory monitor's figures and texts for one reading of the memory status: megabyte figures
// (rounded halves to even; used figures as differences of rounded figures), the bar values
// (used share rounded the same way, available = 100 less used, both 0 when the total is 0) and the
// texts of the nine labels and six bar tooltips.
#include "MemoryStatus.h"

#include <QString>
#include <array>

namespace velmora::memory {

// Bytes to whole megabytes, halves to the even neighbour.
[[nodiscard]] qint64 megabytes(quint64 bytes);

// used ÷ total × 100 as a whole number, halves to the even neighbour, within 0..100; 0 for a total
// of 0.
[[nodiscard]] int usedPercent(qint64 used, qint64 total);

class MemoryReport
{
public:
    explicit MemoryReport(const MemoryStatusRecord &record);

    // The three kinds, in the order of the window.
    enum Kind
    {
        Ram,
        Virtual,
        PageFile
    };
    struct Figures
    {
        qint64 total = 0;
        qint64 available = 0;
        qint64 used = 0;
        int usedBar = 0;
        int availableBar = 0;

        friend bool operator==(const Figures &, const Figures &) = default;
    };
    [[nodiscard]] const Figures &figures(Kind kind) const { return m_figures[kind]; }

    // Label1 to Label9 (index 1 to 9).
    [[nodiscard]] QString labelText(int index) const;
    // ProgressBar1 to ProgressBar6 (index 1 to 6): the value, and the tooltip for a value.
    [[nodiscard]] int barValue(int index) const;
    [[nodiscard]] static QString barToolTip(int index, int value);

    // Same figures: the same texts and bar values.
    friend bool operator==(const MemoryReport &, const MemoryReport &) = default;

private:
    std::array<Figures, 3> m_figures;
};

} // namespace velmora::memory
