// hold_file.exe PATH: opens the file PATH as a program that reads it does, sharing it for reading
// only, so that no other program can delete it; writes "held" and keeps it open until its standard
// input ends. For the installer's tests of a file that cannot be removed.
#include <cstdio>

#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fputs("usage: hold_file.exe PATH\n", stderr);
        return 2;
    }
    HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold_file: cannot open the file (error %lu)\n", GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    CloseHandle(file);
    return 0;
}
