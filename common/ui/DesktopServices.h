#pragma once
// The seam for what the desktop opens on a program's behalf: a web address in the user's browser,
// a folder in the user's file manager.
#include <QString>

namespace velmora {

class DesktopServices
{
public:
    virtual ~DesktopServices() = default;
    [[nodiscard]] virtual bool openAddress(const QString &address) = 0;
    [[nodiscard]] virtual bool openFolder(const QString &path) = 0;
};

class SystemDesktopServices final : public DesktopServices
{
public:
    bool openAddress(const QString &address) override;
    bool openFolder(const QString &path) override;
};

} // namespace velmora
