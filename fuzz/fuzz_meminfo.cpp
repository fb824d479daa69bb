// The meminfo and statm parsers on any texts: the input is /proc/meminfo, then a NUL byte, then
// /proc/self/statm.
#include "FuzzSupport.h"
#include "MemoryStatus.h"

#include <string_view>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view all(reinterpret_cast<const char *>(data), size);
    const size_t split = all.find('\0');
    const std::string_view meminfo = all.substr(0, split);
    const std::string_view statm = split == std::string_view::npos ? std::string_view() : all.substr(split + 1);
    const quint64 space = userAddressSpaceSize();
    const MemoryStatusRecord record = memoryStatusFrom(meminfo, statm, 4096, space);
    if (record.totalVirtual != space || record.availableVirtual > space)
        std::abort();
    return 0;
}
