// The ICO decoder alone on any bytes (the section's content), each image then sized as the list
// shows it.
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
    const QList<QImage> images = decodeIcoImages(fuzz::bytesOf(data, size));
    for (const int side : {16, 32}) {
        const QImage image = iconImageForSize(images, side);
        if (!images.isEmpty() && image.isNull())
            std::abort();
    }
    return 0;
}
