// Another program that holds a file open for writing: opens the file named by its argument, says
// "open" on standard output, and keeps the file until its standard input ends.
#include <cstdio>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: hold_file_open FILE\n", stderr);
        return 2;
    }
    const HANDLE file = CreateFileA(argv[1], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold_file_open: cannot open %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    std::puts("open");
    std::fflush(stdout);
    for (char c; std::fread(&c, 1, 1, stdin) == 1;) {
    }
    CloseHandle(file);
    return 0;
}
