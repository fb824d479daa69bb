#pragma once
// The seam for what the desktop opens on a program's behalf: a web address (http or https only) in
// the user's browser, a folder in the desktop's file manager (FileManagerStart: no shell, the folder
// as one argument). False when nothing opened it, for the window to say so.
#include <QString>

namespace velmora {

class DesktopServices
{
public:
    virtual ~DesktopServices() = default;
    [[nodiscard]] virtual bool openAddress(const QString &address) = 0;
    [[nodiscard]] virtual bool openFolder(const QString &path) = 0;
};

// What a window says when no browser opened the address.
[[nodiscard]] QString addressNotOpenedText(const QString &address);

class SystemDesktopServices final : public DesktopServices
{
public:
    bool openAddress(const QString &address) override;
    bool openFolder(const QString &path) override;
};

} // namespace velmora
