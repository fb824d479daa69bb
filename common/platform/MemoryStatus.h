#pragma once
// The memory figures of the machine and of this process, in bytes: RAM, page file (swap) and the
// process's virtual address space, each as a total and the part still available. Counts are 64-bit,
// so a machine with more than 4 GiB reports its true size; a count beyond 64 bits is read as the
// largest one, never wrapped round to a smaller number.
#include <QtGlobal>
#include <string_view>

namespace velmora {

struct MemoryStatusRecord
{
    quint64 totalPhysical = 0;
    quint64 availablePhysical = 0;
    quint64 totalPageFile = 0;
    quint64 availablePageFile = 0;
    quint64 totalVirtual = 0;
    quint64 availableVirtual = 0;

    friend bool operator==(const MemoryStatusRecord &, const MemoryStatusRecord &) = default;
};

class MemoryStatus
{
public:
    virtual ~MemoryStatus() = default;
    // Never fails: what cannot be read counts as zero.
    [[nodiscard]] virtual MemoryStatusRecord read() = 0;
};

// Linux: RAM from MemTotal and MemAvailable, the page file from SwapTotal and SwapFree of
// /proc/meminfo; the virtual memory is the user address space (total) and that space less the
// process's VmSize (available). The two files stay open and are read again from their start at
// every call, so a refresh costs two reads.
class LinuxMemoryStatus : public MemoryStatus
{
public:
    LinuxMemoryStatus();
    ~LinuxMemoryStatus() override;
    LinuxMemoryStatus(const LinuxMemoryStatus &) = delete;
    LinuxMemoryStatus &operator=(const LinuxMemoryStatus &) = delete;

    [[nodiscard]] MemoryStatusRecord read() override;

private:
    int m_meminfo = -1;
    int m_statm = -1;
    quint64 m_pageSize = 4096;
    quint64 m_addressSpace = 0;
};

// The record from the text of /proc/meminfo (sizes in kB) and of /proc/self/statm (first field:
// the address space in use, in pages).
[[nodiscard]] MemoryStatusRecord memoryStatusFrom(std::string_view meminfo, std::string_view statm, quint64 pageSize,
                                                  quint64 addressSpace);

// The size of a process's user address space on this architecture, in bytes.
[[nodiscard]] quint64 userAddressSpaceSize();

} // namespace velmora
