#pragma once
// Opening a file or a web address with the desktop's default program, in place of the shell's
// "open" verb: "xdg-open", found on PATH, is started with posix_spawn and gets the target as its
// one argument, so no shell ever reads the target; a thread of its own waits for the child, so
// none is left behind. What the target is allowed to be is the caller's decision (a link a text
// shows is checked by the user interface first). Any thread.
#include <string>

#include "platform/CString.h"

namespace platform {

// The target in the ANSI code page; xdg-open gets it in UTF-8. False, starting nothing, for an
// empty target, one that begins with '-' (xdg-open would read it as an option), when xdg-open is
// not on the search path or cannot be started; true once it runs (whether it then finds a
// program for the target is the desktop's matter).
bool OpenWithShell(const CString& target);

// The folders searched for xdg-open, ':'-separated as PATH, while the object lives, in place
// of the environment's PATH (tests point it at a stub). Set it while nothing else opens a target.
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
