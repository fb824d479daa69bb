#include "ScratchEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::test {

namespace {
std::string g_root;
}

void enterScratchEnvironment(const char *programName)
{
    const char *configured = std::getenv("VELMORA_TEST_SCRATCH");
    std::string base = (configured && *configured) ? configured : VELMORA_TEST_SCRATCH_DEFAULT;
    std::string name = std::filesystem::path(programName ? programName : "test").filename().string();
    g_root = base + "/" + name + "-" + std::to_string(::getpid());
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
    const struct
    {
        const char *variable;
        const char *folder;
    } places[] = {{"HOME", "home"},           {"XDG_DATA_HOME", "home/.local/share"},
                  {"XDG_CONFIG_HOME", "home/.config"}, {"XDG_CACHE_HOME", "home/.cache"},
                  {"XDG_STATE_HOME", "home/.local/state"}, {"XDG_RUNTIME_DIR", "runtime"},
                  {"TMPDIR", "tmp"}};
    for (const auto &place : places) {
        std::string path = g_root + "/" + place.folder;
        std::filesystem::create_directories(path, ec);
        ::setenv(place.variable, path.c_str(), 1);
    }
    ::chmod((g_root + "/runtime").c_str(), 0700);
    // Never the machine's print server: the test's own (VELMORA_PRINT_SERVER, set by a test program
    // before main()), else a socket of the scratch folder where no server listens, the case of a
    // machine without printers.
    const char *own = std::getenv("VELMORA_PRINT_SERVER");
    const std::string printServer = (own && *own) ? std::string(own) : g_root + "/runtime/no-print-server.sock";
    ::setenv("CUPS_SERVER", printServer.c_str(), 1);
    ::unsetenv("XDG_DATA_DIRS");
    ::unsetenv("XDG_CONFIG_DIRS");
    ::unsetenv("XDG_CURRENT_DESKTOP");
}

QString scratchRoot()
{
    return QString::fromStdString(g_root);
}

} // namespace velmora::test
