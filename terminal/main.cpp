#include <cstdio>

int main(int argc, char** argv)
{
    std::printf("vek: the terminal is not built yet\n");
    return 0;
}
