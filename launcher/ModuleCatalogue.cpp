#include "ModuleCatalogue.h"

#include "EmbeddedIcon.h"
#include "RegionalText.h"

#include <QCollator>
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

QStringList ModuleCatalogue::listExecutables(const QString &folder)
{
    // "*.exe" is matched as the file system matches names: exactly, on Linux. A launch rebuilds the
    // path with ".exe", so a listed module can always be found again.
    QDir dir(folder, QStringLiteral("*.exe"), QDir::NoSort, QDir::Files | QDir::CaseSensitive);
    QStringList names = dir.entryList();
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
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
