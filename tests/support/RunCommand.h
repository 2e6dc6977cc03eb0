#pragma once
// Runs a program with arguments (no shell) and waits for it: for test tools such as openssl.
#include <string>
#include <vector>

// argv[0] is looked up in PATH. Returns the exit code, or -1 when the program could not be
// started or did not end normally. Its output is thrown away unless keepOutput is set.
int RunCommand(const std::vector<std::string>& argv, bool keepOutput = false);
