/* The installer of the update tests: appends what it was started with to the file that the
 * environment variable FAKE_INSTALLER_RECORD names, one block per start:
 *   argc=<n>
 *   arg=<each argument, argv[0] first>
 *   cwd=<working folder>
 *   NubiloUpdate=<the variable's value, or "(unset)">
 *   end
 * The whole block goes out in one write, so that a reader never sees half of one. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void Add(char* block, size_t size, const char* name, const char* value)
{
    const size_t used = strlen(block);
    snprintf(block + used, size - used, "%s=%s\n", name, value);
}

int main(int argc, char** argv)
{
    const char* record = getenv("FAKE_INSTALLER_RECORD");
    if (!record)
        return 2;
    static char block[65536];
    char number[16];
    snprintf(number, sizeof number, "%d", argc);
    Add(block, sizeof block, "argc", number);
    for (int i = 0; i < argc; ++i)
        Add(block, sizeof block, "arg", argv[i]);
    char folder[4096];
    Add(block, sizeof block, "cwd", getcwd(folder, sizeof folder) ? folder : "(unknown)");
    const char* update = getenv("NubiloUpdate");
    Add(block, sizeof block, "NubiloUpdate", update ? update : "(unset)");
    strncat(block, "end\n", sizeof block - strlen(block) - 1);
    const int fd = open(record, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return 3;
    const ssize_t written = write(fd, block, strlen(block));
    close(fd);
    return written < 0 ? 4 : 0;
}
