#include <cstdio>

#include "foundation/system/Folders.h"

int main(int argc, char** argv)
{
    SetProgramFolderFromExecutable();
    std::printf("vek: the terminal is not built yet\n");
    return 0;
}
