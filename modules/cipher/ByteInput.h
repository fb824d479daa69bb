#pragma once
// Where the strong format's engine takes its bytes from and puts them: a file in the program, a
// block of memory in tests and in the fuzzer. The engine never learns which.
#include <QByteArray>
#include <QString>

namespace velmora::cipher {

class ByteInput
{
public:
    virtual ~ByteInput() = default;
    // Up to capacity bytes into `to`: their count, 0 at the end, -1 on a read failure.
    [[nodiscard]] virtual qint64 read(unsigned char *to, qint64 capacity) = 0;
    // The whole length when known beforehand (for the progress), else -1.
    [[nodiscard]] virtual qint64 size() const { return -1; }
    [[nodiscard]] virtual QString errorText() const { return {}; }
};

class ByteOutput
{
public:
    virtual ~ByteOutput() = default;
    [[nodiscard]] virtual bool write(const unsigned char *from, qint64 size) = 0;
};

} // namespace velmora::cipher
