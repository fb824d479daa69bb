// velmora-artwork: draws the suite's pictures and writes them into an artwork folder.
//   velmora-artwork ARTWORK_DIR [--sheet FILE.png]
//   velmora-artwork --hicolor THEME_DIR
// (--sheet: also a contact sheet, FILE.png, and the icons enlarged, FILE-2.png.)
// (--hicolor: only the desktop's icons of the launcher, of the modules started on their own and of
// the suite's file types, in every size of the hicolor theme and as SVG; the build makes them this
// way.)
// ARTWORK_DIR receives icons/<program>.ico and pictures/{banner,logo,separator}{,@2x}.png
// and pictures/splash.ppm, pictures/splash@2x.jpg.
// Every picture is drawn with QPainter from the code alone, so each run writes the same bytes;
// files whose bytes did not change are left untouched.

#include "ContactSheet.h"
#include "IcoWriter.h"
#include "Icons.h"
#include "Painting.h"
#include "Pictures.h"
#include "SvgCanvas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <iterator>

namespace {

// The splash is opaque and painted like a photograph. The launcher shows it while it starts, so it
// is stored at its logical size as a binary PPM, whose pixels the launcher uses as they lie in its
// resources, with no decoding; and as a JPEG at twice that size for HiDPI screens.
QByteArray ppmBytes(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes = QStringLiteral("P6\n%1 %2\n255\n").arg(rgb.width()).arg(rgb.height()).toLatin1();
    for (int y = 0; y < rgb.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
    return bytes;
}

QByteArray jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 92))
        return {};
    return bytes;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        return {};
    return bytes;
}

bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "velmora-artwork: could not encode %s\n", qPrintable(path));
        return false;
    }
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "velmora-artwork: could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(QDir::current().relativeFilePath(path)));
    return true;
}

QByteArray svgBytes(void (*draw)(QPainter &, int, const icons::Icon &), const icons::Icon &icon)
{
    svg::Canvas canvas(icons::scalableSize, icons::shadowOffset(icons::scalableSize));
    {
        QPainter p(&canvas);
        draw(p, icons::scalableSize, icon);
    }
    return canvas.document();
}

void drawProgram(QPainter &p, int size, const icons::Icon &icon) { icon.draw(p, size); }

// The icons a desktop shows for the suite's programs and file types, named as the desktop entries
// and the file types are: THEME_DIR/<size>x<size>/{apps,mimetypes}/<name>.png for every size of the
// theme, and THEME_DIR/scalable/{apps,mimetypes}/<name>.svg drawn from the same code.
bool writeThemeIcons(const QString &themeDir)
{
    const QStringList modules{QStringLiteral("Ledgerly"), QStringLiteral("CoverSmith"), QStringLiteral("FolderLens"),
                              QStringLiteral("CipherPad"), QStringLiteral("SweepSys"), QStringLiteral("MemGauge"),
                              QStringLiteral("DriveOpen"), QStringLiteral("KeyFeeder")};
    // The file types (packaging/velmora-kestrel.xml) and the program that opens each.
    const struct {
        const char *name;
        const char *program;
    } fileTypes[] = {{"application-x-velmora-account-book", "Ledgerly"},
                     {"application-x-velmora-jacket", "CoverSmith"},
                     {"application-x-velmora-ciphered", "CipherPad"}};

    struct Entry {
        QString context;
        QString name;
        const icons::Icon *icon;
        bool document;
    };
    QList<Entry> entries;
    for (const icons::Icon &icon : icons::all()) {
        if (icon.name == QLatin1String("Velmora Kestrel"))
            entries.append({QStringLiteral("apps"), QStringLiteral("velmora-kestrel"), &icon, false});
        else if (modules.contains(icon.name))
            entries.append({QStringLiteral("apps"), QStringLiteral("velmora-kestrel-") + icon.name.toLower(), &icon, false});
        for (const auto &type : fileTypes)
            if (icon.name == QLatin1String(type.program))
                entries.append({QStringLiteral("mimetypes"), QLatin1String(type.name), &icon, true});
    }
    if (entries.size() != 1 + modules.size() + int(std::size(fileTypes))) {
        std::fprintf(stderr, "velmora-artwork: an icon of the desktop has no drawing\n");
        return false;
    }

    bool ok = true;
    for (const Entry &entry : entries) {
        QStringList folders;
        for (int size : icons::themeSizes)
            folders.append(QStringLiteral("%1x%1").arg(size));
        folders.append(QStringLiteral("scalable"));
        for (const QString &sizeFolder : folders) {
            const QString folder = QStringLiteral("%1/%2/%3").arg(themeDir, sizeFolder, entry.context);
            if (!QDir().mkpath(folder)) {
                std::fprintf(stderr, "velmora-artwork: cannot create %s\n", qPrintable(folder));
                return false;
            }
        }
        for (int size : icons::themeSizes) {
            const QString file = QStringLiteral("%1/%2x%2/%3/%4.png").arg(themeDir).arg(size).arg(entry.context, entry.name);
            ok &= writeIfChanged(file, pngBytes(entry.document ? icons::renderDocument(*entry.icon, size)
                                                               : icons::render(*entry.icon, size)));
        }
        const QString file = QStringLiteral("%1/scalable/%2/%3.svg").arg(themeDir, entry.context, entry.name);
        ok &= writeIfChanged(file, svgBytes(entry.document ? icons::drawDocument : drawProgram, *entry.icon));
    }
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--hicolor"))
        return writeThemeIcons(args[1]) ? 0 : 1;
    QString outDir;
    QString sheetFile;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sheet") && i + 1 < args.size())
            sheetFile = args[++i];
        else if (outDir.isEmpty() && !args[i].startsWith(QLatin1Char('-')))
            outDir = args[i];
        else {
            outDir.clear();
            break;
        }
    }
    if (outDir.isEmpty()) {
        std::fprintf(stderr, "usage: velmora-artwork ARTWORK_DIR [--sheet FILE.png]\n");
        return 2;
    }
    // Another face would change the banner and the splash: refuse rather than write them.
    const QString family = QFontInfo(paint::font(12)).family();
    if (family != QLatin1String("Liberation Sans")) {
        std::fprintf(stderr, "velmora-artwork: the font Liberation Sans is missing (got %s)\n", qPrintable(family));
        return 1;
    }

    const QDir root(outDir);
    if (!root.mkpath(QStringLiteral("icons")) || !root.mkpath(QStringLiteral("pictures"))) {
        std::fprintf(stderr, "velmora-artwork: cannot create folders in %s\n", qPrintable(outDir));
        return 1;
    }
    bool ok = true;
    for (const icons::Icon &icon : icons::all()) {
        QList<QImage> images;
        for (int size : icons::fileSizes)
            images.append(icons::render(icon, size));
        ok &= writeIfChanged(root.filePath(QStringLiteral("icons/%1.ico").arg(icon.name)), ico::encode(images));
    }
    const struct {
        const char *name;
        QImage (*draw)();
        const char *extensionOnce;
        QByteArray (*encodeOnce)(const QImage &);
        const char *extensionTwice;
        QByteArray (*encodeTwice)(const QImage &);
    } pictureList[] = {{"banner", pictures::banner, "png", pngBytes, "png", pngBytes},
                       {"splash", pictures::splash, "ppm", ppmBytes, "jpg", jpegBytes},
                       {"logo", pictures::logo, "png", pngBytes, "png", pngBytes},
                       {"separator", pictures::separator, "png", pngBytes, "png", pngBytes}};
    // Each picture is drawn at twice its logical size and stored twice: "<name>@2x.png" for HiDPI
    // screens, and "<name>.png" at its logical size, which decodes four times faster at start-up.
    for (const auto &picture : pictureList) {
        const QImage twice = picture.draw();
        const QImage once = twice.scaled(twice.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString base = root.filePath(QStringLiteral("pictures/") + QLatin1String(picture.name));
        ok &= writeIfChanged(base + QStringLiteral("@2x.") + QLatin1String(picture.extensionTwice),
                             picture.encodeTwice(twice));
        ok &= writeIfChanged(base + QLatin1Char('.') + QLatin1String(picture.extensionOnce), picture.encodeOnce(once));
    }
    if (!sheetFile.isEmpty()) {
        const QList<QImage> pages = sheet::render();
        QString base = sheetFile;
        if (base.endsWith(QLatin1String(".png")))
            base.chop(4);
        for (qsizetype i = 0; i < pages.size(); ++i)
            ok &= pages[i].save(i == 0 ? sheetFile : QStringLiteral("%1-%2.png").arg(base).arg(i + 1), "PNG");
    }
    return ok ? 0 : 1;
}
