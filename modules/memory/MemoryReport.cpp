/*
 * Turns one MemoryStatusRecord into three sets of figures (RAM, virtual, page file), each with
 * total, available and used megabytes plus the used and available bar percentages. It also
 * supplies the texts of the window's labels and bar tooltips. Both rounding steps go through
 * roundedQuotient, which rounds halves to the even neighbour.
 */
#include "MemoryReport.h"

namespace velmora::memory {

namespace {

// n ÷ d rounded to the nearest whole number, halves to even; n ≥ 0, d > 0.
qint64 roundedQuotient(quint64 n, quint64 d)
{
    // Example with d = 1048576: n = 2.5 MiB gives q = 2 and r = d − r, and q is even, so 2. For
    // 3.5 MiB, q = 3 is odd, so 4.
    const quint64 q = n / d;
    const quint64 r = n % d;
    // Comparing r with d − r tests "more than half" without doubling r, which could overflow for
    // very large n.
    if (r > d - r || (r == d - r && (q & 1)))
        return qint64(q + 1);
    return qint64(q);
}

MemoryReport::Figures figuresOf(quint64 totalBytes, quint64 availableBytes)
{
    MemoryReport::Figures f;
    f.total = megabytes(totalBytes);
    f.available = megabytes(availableBytes);
    // The difference of two rounded figures, not a rounded difference: 10.5 MiB total → 10 and 2.5
    // MiB available → 2 give 8 used. If available exceeds total, used goes negative and
    // usedPercent returns 0.
    f.used = f.total - f.available;
    f.usedBar = usedPercent(f.used, f.total);
    // With a zero total both bars are 0, not 0 and 100.
    f.availableBar = f.total > 0 ? 100 - f.usedBar : 0;
    return f;
}

} // namespace

qint64 megabytes(quint64 bytes)
{
    // 1048576 bytes = 2^20, one megabyte as shown in the labels.
    return roundedQuotient(bytes, 1048576);
}

int usedPercent(qint64 used, qint64 total)
{
    // Clamps to 0..100 before dividing, so a zero total never reaches the division.
    if (total <= 0 || used <= 0)
        return 0;
    if (used >= total)
        return 100;
    // Example: 85 used of 200 gives 8500 ÷ 200 = 42.5, which rounds to the even 42.
    return int(roundedQuotient(quint64(used) * 100, quint64(total)));
}

// The three figure sets are stored in the order of the Kind enumeration, which labelText and
// barValue index into.
MemoryReport::MemoryReport(const MemoryStatusRecord &record)
    : m_figures{figuresOf(record.totalPhysical, record.availablePhysical),
                figuresOf(record.totalVirtual, record.availableVirtual),
                figuresOf(record.totalPageFile, record.availablePageFile)}
{
}

QString MemoryReport::labelText(int index) const
{
    const auto mo = [](qint64 value) { return QString::number(value) + QStringLiteral(" Mo"); };
    const Figures &ram = m_figures[Ram];
    const Figures &virt = m_figures[Virtual];
    const Figures &page = m_figures[PageFile];
    switch (index) {
    case 1: return QStringLiteral("Total de la mémoire RAM : ") + mo(ram.total);
    case 2: return QStringLiteral("Total de la mémoire RAM utilisée : ") + mo(ram.used);
    case 3: return QStringLiteral("Total de la mémoire RAM disponible : ") + mo(ram.available);
    case 4: return QStringLiteral("Total de la mémoire virtuelle : ") + mo(virt.total);
    case 5: return QStringLiteral("Total de la mémoire virtuelle utilisée : ") + mo(virt.used);
    case 6: return QStringLiteral("Total de la mémoire virtuelle disponible : ") + mo(virt.available);
    case 7: return QStringLiteral("Taille maximale du fichier de pagination : ") + mo(page.total);
    // The "current size" label shows the page file's used figure, total minus available.
    case 8: return QStringLiteral("Taille actuelle du fichier de pagination : ") + mo(page.used);
    case 9: return QStringLiteral("Mémoire disponible pour le fichier de pagination : ") + mo(page.available);
    default: return {};
    }
}

int MemoryReport::barValue(int index) const
{
    if (index < 1 || index > 6)
        return 0;
    // Bars come in pairs per kind: 1 and 2 are RAM, 3 and 4 virtual, 5 and 6 page file. Odd
    // indexes give the used share and even ones the available share.
    const Figures &f = m_figures[(index - 1) / 2];
    return index % 2 ? f.usedBar : f.availableBar;
}

QString MemoryReport::barToolTip(int index, int value)
{
    // Static and taking the value from the caller, so the window can label a bar with the value it
    // actually holds.
    const QString v = QString::number(value);
    switch (index) {
    case 1: return QStringLiteral("Mémoire RAM utilisée à ") + v + QStringLiteral(" %");
    case 2: return v + QStringLiteral(" %") + QStringLiteral(" de mémoire RAM disponible");
    case 3: return QStringLiteral("Mémoire virtuelle utilisée à ") + v + QStringLiteral(" %");
    case 4: return v + QStringLiteral(" %") + QStringLiteral(" de mémoire virtuelle disponible");
    case 5: return QStringLiteral("Fichier de pagination utilisé à ") + v + QStringLiteral(" %");
    case 6: return v + QStringLiteral(" %") + QStringLiteral(" de mémoire disponible pour le fichier de pagination");
    default: return {};
    }
}

} // namespace velmora::memory
