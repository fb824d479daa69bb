// velmora-artwork: draws the suite's pictures and writes them into an artwork folder.
//   velmora-artwork ARTWORK_DIR [--sheet FILE.png]
// (--sheet: also a contact sheet, FILE.png, and the icons enlarged, FILE-2.png.)
// ARTWORK_DIR receives icons/<program>.ico and pictures/{banner,splash,logo,separator}.png.
// Every picture is drawn with QPainter from the code alone, so each run writes the same bytes;
// files whose bytes did not change are left untouched.

#include "ContactSheet.h"
#include "IcoWriter.h"
#include "Icons.h"
#include "Painting.h"
#include "Pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

namespace {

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

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments().mid(1);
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
    } pictureList[] = {{"banner", pictures::banner},
                       {"splash", pictures::splash},
                       {"logo", pictures::logo},
                       {"separator", pictures::separator}};
    for (const auto &picture : pictureList)
        ok &= writeIfChanged(root.filePath(QStringLiteral("pictures/%1.png").arg(QLatin1String(picture.name))),
                             pngBytes(picture.draw()));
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
