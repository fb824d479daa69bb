#include "MemoryStatus.h"

#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr quint64 Largest = ~quint64(0);

// a × b, or the largest count when the product does not fit: a figure too large for the type is
// shown as large as it can be, never wrapped round to a smaller one.
quint64 saturatedProduct(quint64 a, quint64 b)
{
    quint64 product;
    return __builtin_mul_overflow(a, b, &product) ? Largest : product;
}

// The first whole number after position `from` (the largest count when it does not fit).
quint64 numberAfter(std::string_view text, size_t from)
{
    while (from < text.size() && !isDigit(text[from]))
        ++from;
    quint64 value = 0;
    while (from < text.size() && isDigit(text[from])) {
        const quint64 digit = quint64(text[from++] - '0');
        if (__builtin_mul_overflow(value, quint64(10), &value) || __builtin_add_overflow(value, digit, &value))
            value = Largest;
    }
    return value;
}

// The value of a "Name:   1234 kB" line, in bytes; zero when the line is missing.
quint64 meminfoBytes(std::string_view meminfo, std::string_view name)
{
    size_t at = 0;
    while (at < meminfo.size()) {
        const size_t end = meminfo.find('\n', at);
        const std::string_view line = meminfo.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (line.size() > name.size() && line.substr(0, name.size()) == name && line[name.size()] == ':')
            return saturatedProduct(numberAfter(line, name.size() + 1), 1024);
        if (end == std::string_view::npos)
            break;
        at = end + 1;
    }
    return 0;
}

// The whole file from its start, into buffer; the text read.
std::string_view readAgain(int fd, char *buffer, size_t size)
{
    if (fd < 0)
        return {};
    const ssize_t n = ::pread(fd, buffer, size, 0);
    return n > 0 ? std::string_view(buffer, size_t(n)) : std::string_view();
}

} // namespace

MemoryStatusRecord memoryStatusFrom(std::string_view meminfo, std::string_view statm, quint64 pageSize,
                                    quint64 addressSpace)
{
    MemoryStatusRecord r;
    r.totalPhysical = meminfoBytes(meminfo, "MemTotal");
    r.availablePhysical = meminfoBytes(meminfo, "MemAvailable");
    r.totalPageFile = meminfoBytes(meminfo, "SwapTotal");
    r.availablePageFile = meminfoBytes(meminfo, "SwapFree");
    r.totalVirtual = addressSpace;
    const quint64 inUse = saturatedProduct(numberAfter(statm, 0), pageSize);
    r.availableVirtual = inUse < addressSpace ? addressSpace - inUse : 0;
    return r;
}

quint64 userAddressSpaceSize()
{
#if defined(__x86_64__) || defined(__powerpc64__)
    return quint64(1) << 47; // 128 TiB
#elif defined(__aarch64__) || defined(__riscv) || defined(__s390x__)
    return quint64(1) << 48;
#else
    return quint64(3) << 30; // the 3 GiB user split of 32-bit kernels
#endif
}

LinuxMemoryStatus::LinuxMemoryStatus()
    : m_meminfo(::open("/proc/meminfo", O_RDONLY | O_CLOEXEC)),
      m_statm(::open("/proc/self/statm", O_RDONLY | O_CLOEXEC)),
      m_addressSpace(userAddressSpaceSize())
{
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page > 0)
        m_pageSize = quint64(page);
}

LinuxMemoryStatus::~LinuxMemoryStatus()
{
    if (m_meminfo >= 0)
        ::close(m_meminfo);
    if (m_statm >= 0)
        ::close(m_statm);
}

MemoryStatusRecord LinuxMemoryStatus::read()
{
    char meminfo[8192];
    char statm[256];
    const std::string_view m = readAgain(m_meminfo, meminfo, sizeof meminfo);
    const std::string_view s = readAgain(m_statm, statm, sizeof statm);
    return memoryStatusFrom(m, s, m_pageSize, m_addressSpace);
}

} // namespace velmora
