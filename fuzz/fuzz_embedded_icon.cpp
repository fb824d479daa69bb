// The catalogue's icon reader on any file dropped into Modules: the ELF section lookup, then the
// ICO directory and its PNG or DIB entries, as the launcher's list asks for them.
#include "EmbeddedIcon.h"
#include "FuzzSupport.h"

#include <QImage>

using namespace velmora;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzz::scratchFile("module.exe", data, size);
    const std::optional<QByteArray> section = readElfSection(path, EmbeddedIconSection);
    if (section && section->size() > MaxEmbeddedIconBytes)
        std::abort();
    const std::optional<FirstIcon> icon = extractFirstIcon(path);
    // Never larger than the list's squares; a picture that is not square keeps its proportions.
    if (icon && (icon->large.width() > 32 || icon->large.height() > 32 || icon->small.width() > 16 ||
                 icon->small.height() > 16))
        std::abort();
    return 0;
}
