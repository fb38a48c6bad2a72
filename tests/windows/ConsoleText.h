#ifndef CONSOLETEXT_H
#define CONSOLETEXT_H

// Lines of UTF-8 on standard output from the small Windows test programs:
// under Wine the bytes reach the test script as they are, with no console
// code page in between and no CR.

#include <windows.h>

#include <string>

inline std::string utf8(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

inline void printLine(const std::string &line)
{
    DWORD written = 0;
    const std::string out = line + '\n';
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), DWORD(out.size()), &written, nullptr);
}

#endif // CONSOLETEXT_H
