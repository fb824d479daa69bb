#pragma once
// The seam through which windows start processes: the system runner in the programs, a scripted
// one in tests.
#include <QString>

namespace velmora {

class ProcessRunner
{
public:
    virtual ~ProcessRunner() = default;
    [[nodiscard]] virtual bool shellAndWait(const QString &commandLine, bool waitFlag, qint32 windowStyle) = 0;
    // Starts exactly the program at this path, without arguments (the suite's own programs).
    [[nodiscard]] virtual bool startProgram(const QString &path, bool waitFlag, qint32 windowStyle) = 0;
    // Whether a bare program name is found in PATH (the tool launchers pick their tool with it).
    [[nodiscard]] virtual bool programExists(const QString &name) const = 0;
    // Starts a command line whose program is an opener (xdg-open) and waits for its verdict
    // (ExecuteFichier::RunOpener); true when it opened.
    [[nodiscard]] virtual bool startOpener(const QString &commandLine) { return shellAndWait(commandLine, false, 1); }
};

class SystemProcessRunner final : public ProcessRunner
{
public:
    bool shellAndWait(const QString &commandLine, bool waitFlag, qint32 windowStyle) override;
    bool startProgram(const QString &path, bool waitFlag, qint32 windowStyle) override;
    bool programExists(const QString &name) const override;
    bool startOpener(const QString &commandLine) override;
};

} // namespace velmora
