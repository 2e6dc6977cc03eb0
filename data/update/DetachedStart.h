#pragma once
// Starting a program that outlives the caller, from an open file rather than a path: what runs
// is exactly the file behind the descriptor, with no lookup by name and no shell.
#include <string>
#include <vector>

// Runs the executable open at fd (an ELF binary: a script's interpreter could not reopen a
// close-on-exec descriptor) as a process of its own session, reparented away from the caller so
// that it leaves no zombie, with argv[0] alone as its arguments, the working folder and the
// environment ("NAME=value" entries) given. Ignored signals are reset and the signal mask
// emptied; descriptors other than 0 to 2 are not passed on. True once the program runs; false
// when the working folder or the program could not be entered.
bool StartDetachedFromFd(int fd, const std::string& argv0, const std::string& workingFolder,
                         const std::vector<std::string>& environment);

// The process's environment with NAME set to value (an earlier NAME dropped).
std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value);
