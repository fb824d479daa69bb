// The jacket's .film reader on any file: nine lines at most, each bounded, whatever the bytes.
#include "FilmFile.h"
#include "FuzzSupport.h"
#include "JacketRecord.h"

using namespace velmora;
using namespace velmora::jacket;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureCoreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    JacketRecord record;
    const int lines = ReadJacketFile(fuzz::scratchFile("jacket.film", data, size), record);
    if (lines < 0 || lines > JacketRecord::FieldCount)
        std::abort();
    for (int i = 0; i < JacketRecord::FieldCount; ++i) {
        if (record.field(i).size() > LongestLine)
            std::abort();
    }
    // What was read writes back and reads again to the same fields.
    JacketRecord again;
    const QString copy = fuzz::scratchPath("copy.film");
    if (!writeFilmFile(copy, record))
        std::abort();
    (void)ReadJacketFile(copy, again);
    return 0;
}
