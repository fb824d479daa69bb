#include "ModuleCatalogue.h"

#include "EmbeddedIcon.h"
#include "RegionalText.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <array>

namespace velmora::launcher {

namespace {

// The window colour as it shows through a premultiplied pixel of each alpha: (255 - alpha) / 255 of
// each of its channels, rounded to the nearest value. Laying a pixel over the window is then one
// addition: pixel + seen[alpha(pixel)].
class Backdrop
{
public:
    explicit Backdrop(const QColor &color) : m_color(color), m_opaque(color.alpha() == 255)
    {
        const QRgb window = qPremultiply(color.rgba());
        for (uint alpha = 0; alpha < 256; ++alpha)
            m_seen[alpha] = scaled(window, 255 - alpha) | (scaled(window >> 8, 255 - alpha) << 8);
    }

    // Two channels at a time: (t + (t >> 8) + 128) >> 8 equals round(t / 255) for every
    // t up to 255 * 255.
    static quint32 scaled(quint32 pair, quint32 factor)
    {
        const quint32 t = (pair & 0x00ff00ffu) * factor + 0x00800080u;
        return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    }

    // A square of the window colour with the icon drawn over it. An icon of the canvas's size is
    // blended in place, which costs far less than a painter per picture. Over an opaque window
    // colour the canvas is opaque, and is kept without alpha: the list's pixmaps then share its
    // pixels instead of copying and scanning them.
    QImage canvasWith(const QImage &icon, int size) const
    {
        QImage canvas(size, size, m_opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        if (icon.isNull() || icon.size() != canvas.size() || icon.format() != QImage::Format_ARGB32_Premultiplied) {
            canvas.fill(m_color);
            if (!icon.isNull()) {
                QPainter painter(&canvas);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(QRect(0, 0, size, size), icon);
            }
            return canvas;
        }
        const uchar *sourceBits = icon.constBits();
        uchar *targetBits = canvas.bits();
        const qsizetype sourceLine = icon.bytesPerLine();
        const qsizetype targetLine = canvas.bytesPerLine();
        for (int y = 0; y < size; ++y) {
            const auto *source = reinterpret_cast<const QRgb *>(sourceBits + sourceLine * y);
            auto *target = reinterpret_cast<QRgb *>(targetBits + targetLine * y);
            for (int x = 0; x < size; ++x)
                target[x] = source[x] + m_seen[source[x] >> 24];
        }
        return canvas;
    }

private:
    QColor m_color;
    bool m_opaque;
    std::array<quint32, 256> m_seen;
};

} // namespace

ModuleCatalogue::ModuleCatalogue(QString launcherFolder) : m_launcherFolder(std::move(launcherFolder)) {}

QString ModuleCatalogue::modulesFolder() const
{
    return SlashDir(m_launcherFolder) + QStringLiteral("Modules");
}

bool ModuleCatalogue::bindModulesFolder()
{
    return QFileInfo(modulesFolder()).isDir();
}

QString ModuleCatalogue::SlashDir(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString ModuleCatalogue::sortKey(const QString &name)
{
    // An ASCII name has nothing to decompose and no accent to drop: only its case is folded.
    bool ascii = true;
    for (const QChar c : name)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return name.toLower();
    const QString decomposed = name.normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            key.append(c);
    return key.toCaseFolded();
}

QFileInfoList ModuleCatalogue::listExecutables(const QString &folder)
{
    // "*.exe" is matched as the file system matches names: exactly, on Linux. A launch rebuilds the
    // path with ".exe", so a listed module can always be found again. The listing's file details
    // (read once while it checks that an entry is a file) also give the dates.
    QDir dir(folder, QStringLiteral("*.exe"), QDir::NoSort, QDir::Files | QDir::CaseSensitive);
    const QFileInfoList files = dir.entryInfoList();
    // Alphabetical order regardless of case and accents ("Éditeur" between "Dx" and "F"): each name
    // is folded once, then the folded names are sorted; equal ones keep a fixed order by their
    // exact spelling.
    QList<std::tuple<QString, QString, qsizetype>> keyed;
    keyed.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i)
        keyed.append({sortKey(files[i].fileName()), files[i].fileName(), i});
    std::sort(keyed.begin(), keyed.end());
    QFileInfoList sorted;
    sorted.reserve(keyed.size());
    for (const auto &entry : keyed)
        sorted.append(files[std::get<2>(entry)]);
    return sorted;
}

bool ModuleCatalogue::BuildModuleList()
{
    const QString folder = modulesFolder();
    const bool exists = QFileInfo(folder).isDir();
    const QFileInfoList files = exists ? listExecutables(folder) : QFileInfoList();
    const QString prefix = SlashDir(folder);

    m_items.clear();
    m_normalIcons.clear();
    m_smallIcons.clear();
    if (!exists)
        return false;

    const qsizetype count = files.size();
    m_items.reserve(count);
    const Backdrop backdrop(m_background);
    for (qsizetype n = 1; n <= count; ++n) {
        const QFileInfo &info = files[n - 1];
        const QString file = info.fileName();
        const std::optional<FirstIcon> icon = extractFirstIcon(prefix + file, m_largeSize, m_smallSize);
        const QString largeKey = QStringLiteral("Normal") + QString::number(n);
        const QString smallKey = QStringLiteral("Small") + QString::number(n);
        m_normalIcons.insert(largeKey, backdrop.canvasWith(icon ? icon->large : QImage(), m_largeSize));
        m_smallIcons.insert(smallKey, backdrop.canvasWith(icon ? icon->small : QImage(), m_smallSize));
        m_items.append({file.left(file.size() - 4), largeKey, smallKey, dateTimeText(info.lastModified())});
    }
    return true;
}

} // namespace velmora::launcher
