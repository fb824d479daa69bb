#include "ModuleCatalogue.h"

#include "EmbeddedIcon.h"
#include "RegionalText.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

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

// The date and time a file was last changed, as the list shows them; empty when the file cannot be
// read any more. The local time comes from the C library's own conversion, which reads the time zone
// once, not once per file.
QString modifiedText(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    struct tm local;
    const time_t seconds = status.st_mtim.tv_sec;
    if (!::localtime_r(&seconds, &local))
        return {};
    return dateTimeText(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                        QTime(local.tm_hour, local.tm_min, qMin(local.tm_sec, 59)));
}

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

QStringList ModuleCatalogue::listExecutables(const QString &folder)
{
    // "*.exe" is matched as the file system matches names: exactly, on Linux. A launch rebuilds the
    // path with ".exe", so a listed module can always be found again. The directory's entry types
    // tell files from the rest without a status per file; only links and file systems that give no
    // type are asked.
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const QByteArray prefix = QFile::encodeName(SlashDir(folder));
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.starts_with('.') || !name.ends_with(".exe"))
            continue;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status;
            regular = ::stat((prefix + entry->d_name).constData(), &status) == 0 && S_ISREG(status.st_mode);
        }
        if (regular)
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(dir);

    // Alphabetical order regardless of case and accents ("Éditeur" between "Dx" and "F"): each name
    // is folded once, then the folded names are sorted; equal ones keep a fixed order by their
    // exact spelling.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (QString &name : names)
        keyed.emplace_back(sortKey(name), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto &entry : keyed)
        names.append(std::move(entry.second));
    return names;
}

bool ModuleCatalogue::BuildModuleList()
{
    const QString folder = modulesFolder();
    const bool exists = QFileInfo(folder).isDir();
    const QStringList files = exists ? listExecutables(folder) : QStringList();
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
        const QString &file = files[n - 1];
        const QString path = prefix + file;
        const std::optional<FirstIcon> icon = extractFirstIcon(path, m_largeSize, m_smallSize);
        const QString largeKey = QStringLiteral("Normal") + QString::number(n);
        const QString smallKey = QStringLiteral("Small") + QString::number(n);
        m_normalIcons.insert(largeKey, backdrop.canvasWith(icon ? icon->large : QImage(), m_largeSize));
        m_smallIcons.insert(smallKey, backdrop.canvasWith(icon ? icon->small : QImage(), m_smallSize));
        m_items.append({file.left(file.size() - 4), largeKey, smallKey, modifiedText(path)});
    }
    return true;
}

} // namespace velmora::launcher
