// vek: the tanning-studio terminal. Runs full screen on the desktop's screen, or in a window of
// its own with --windowed WxH (on a desktop with a window manager); "/version" writes the
// version file and ends without a window.
//
//   vek [--windowed WxH] [/version]
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/system/Folders.h"
#include "platform/gui/host/SdlHost.h"
#include "terminal/app/CVekApp.h"
#include "terminal/app/ExitSignals.h"
#include "terminal/app/ProcessObjects.h"
#include "terminal/app/TerminalServices.h"
#include "terminal/app/VersionCommand.h"
#include "terminal/dialogs/ClouddriveDlg.h"

CVekApp theApp;

namespace {

// "WxH" with both sides above 0.
bool ParseSize(const char* text, SIZE& size)
{
    int width = 0, height = 0;
    char rest = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &rest) != 2 || width <= 0 || height <= 0)
        return false;
    size = SIZE{width, height};
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Blocks of 128 KiB or more get mappings of their own, given back to the system when freed.
    // Without a fixed threshold the C library raises it after the first such free, and the
    // pixels of the next decoded picture stay in the heap long after the picture has gone.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    SetProgramFolderFromExecutable();
    BuildProcessObjects();
    InstallCloudAccountDialog();  // the account dialog start-up and the options page run

    platform::gui::SdlHost::Options options;
    CString commandLine;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--windowed" && i + 1 < argc) {
            if (!ParseSize(argv[++i], options.windowSize)) {
                std::fprintf(stderr, "vek: --windowed takes WIDTHxHEIGHT\n");
                return 2;
            }
            options.fullScreen = false;
            continue;
        }
        if (!commandLine.IsEmpty())
            commandLine += " ";
        commandLine += argv[i];
    }
    theApp.SetCommandLine(commandLine);

    std::unique_ptr<platform::gui::SdlHost> host;
    if (!IsVersionCommand(commandLine)) {
        std::string error;
        host = platform::gui::SdlHost::Create(options, &error);
        if (!host) {
            std::fprintf(stderr, "vek: %s\n", error.c_str());
            return 1;
        }
    }
    ExitSignals::Install();
    const int exitCode = AfxWinMain(theApp);
    ExitSignals::Remove();
    EndProcessIfThreadsOverran(exitCode);
    host.reset();
    return exitCode;
}
