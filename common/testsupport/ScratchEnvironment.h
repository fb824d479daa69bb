#pragma once
// Tests never touch the user's real home, trash, temp folder or recent documents: before anything
// else runs, HOME, the XDG folders and TMPDIR are pointed at a scratch folder of the test run.
#include <QString>

namespace velmora::test {

// Creates <root>/<name>-<pid>/{home,data,config,cache,runtime,tmp} and points HOME, XDG_DATA_HOME,
// XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_STATE_HOME, XDG_RUNTIME_DIR (mode 0700) and TMPDIR at them.
// The root is $VELMORA_TEST_SCRATCH when set, else a folder of the build tree. CUPS_SERVER names
// $VELMORA_PRINT_SERVER when set, else a socket of the scratch folder that no print server listens on.
void enterScratchEnvironment(const char *programName);

// The scratch folder of this test process (the parent of home, tmp...).
QString scratchRoot();

} // namespace velmora::test
