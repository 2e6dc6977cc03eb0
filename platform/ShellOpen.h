#pragma once
// Starting the desktop's helper programs without a shell. OpenWithShell stands in for the shell's
// "open" verb: "xdg-open", found on PATH, is started with posix_spawn and gets the target as its
// one argument, so no shell ever reads the target; a thread of its own waits for the child, so
// none is left behind. RunProgramAndWait starts another program from the same search path the
// same way and waits for it on the calling thread. What the arguments are allowed to be is the
// caller's decision (a link a text shows is checked by the user interface first). Any thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/CString.h"

namespace platform {

// The target in the ANSI code page; xdg-open gets it in UTF-8. False, starting nothing, for an
// empty target, one that begins with '-' (xdg-open would read it as an option), when xdg-open is
// not on the search path or cannot be started; true once it runs (whether it then finds a
// program for the target is the desktop's matter).
bool OpenWithShell(const CString& target);

// Runs the program of that name from the search path with the arguments as they stand (the
// caller encodes them) and waits for it to end: its exit status, 128 plus the signal's number
// when a signal ended it, -1 when its end cannot be learnt. Nothing when the program is not on
// the search path or cannot be started. The child is reaped before the call returns; the
// calling thread blocks until then.
std::optional<int> RunProgramAndWait(const std::string& program, const std::vector<std::string>& arguments);

// The folders searched for xdg-open and RunProgramAndWait's programs, ':'-separated as PATH,
// while the object lives, in place of the environment's PATH (tests point it at a stub). Set it
// while nothing else starts a program.
class ScopedShellOpenPath {
public:
    explicit ScopedShellOpenPath(std::string searchPath);
    ~ScopedShellOpenPath();
    ScopedShellOpenPath(const ScopedShellOpenPath&) = delete;
    ScopedShellOpenPath& operator=(const ScopedShellOpenPath&) = delete;

private:
    std::string m_previous;
    bool m_hadPrevious;
};

} // namespace platform
