#include "ModuleCatalogue.h"

#include "EmbeddedIcon.h"
#include "RegionalText.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>

namespace velmora::launcher {

namespace {

// The icon canvas: a square of the window colour with the icon drawn over it.
QImage canvasWith(const QImage &icon, int size, const QColor &background)
{
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(background);
    if (!icon.isNull()) {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, size, size), icon);
    }
    return canvas;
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
    // path with ".exe", so a listed module can always be found again.
    QDir dir(folder, QStringLiteral("*.exe"), QDir::NoSort, QDir::Files | QDir::CaseSensitive);
    const QStringList names = dir.entryList();
    // Alphabetical order regardless of case and accents ("Éditeur" between "Dx" and "F"): each name
    // is folded once, then the folded names are sorted; equal ones keep a fixed order by their
    // exact spelling.
    QList<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (const QString &name : names)
        keyed.append({sortKey(name), name});
    std::sort(keyed.begin(), keyed.end());
    QStringList sorted;
    sorted.reserve(keyed.size());
    for (const auto &entry : keyed)
        sorted.append(entry.second);
    return sorted;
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
    for (qsizetype n = 1; n <= count; ++n) {
        const QString &file = files[n - 1];
        const QString path = prefix + file;
        const std::optional<FirstIcon> icon = extractFirstIcon(path);
        const QString largeKey = QStringLiteral("Normal") + QString::number(n);
        const QString smallKey = QStringLiteral("Small") + QString::number(n);
        m_normalIcons.insert(largeKey, canvasWith(icon ? icon->large : QImage(), 32, m_background));
        m_smallIcons.insert(smallKey, canvasWith(icon ? icon->small : QImage(), 16, m_background));
        m_items.append({file.left(file.size() - 4), largeKey, smallKey,
                        dateTimeText(QFileInfo(path).lastModified())});
    }
    return true;
}

} // namespace velmora::launcher
