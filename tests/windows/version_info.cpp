// Prints the version resource of a file as Windows programs read it, through
// GetFileVersionInfoW and VerQueryValueW: the fixed part's numbers and
// flags, the translations, and the standard strings of the first one, a
// line each, in UTF-8 (strings as "Name=value").
// Usage: version_info file
// Exit status 1 when the file has no version resource.

#include "ConsoleText.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string version(DWORD high, DWORD low)
{
    char text[64];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", unsigned(HIWORD(high)), unsigned(LOWORD(high)),
                  unsigned(HIWORD(low)), unsigned(LOWORD(low)));
    return text;
}

std::string hex(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(value));
    return text;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        printLine("usage: version_info file");
        return 2;
    }
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(argv[1], &handle);
    std::vector<char> data(size);
    if (size == 0 || !GetFileVersionInfoW(argv[1], 0, size, data.data())) {
        printLine("no version resource");
        return 1;
    }

    void *value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(data.data(), L"\\", &value, &length) && length >= sizeof(VS_FIXEDFILEINFO)) {
        const auto *fixed = static_cast<const VS_FIXEDFILEINFO *>(value);
        printLine("FileVersion " + version(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
        printLine("ProductVersion " + version(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
        printLine("FileFlags " + hex(fixed->dwFileFlags & fixed->dwFileFlagsMask));
        printLine("FileOS " + hex(fixed->dwFileOS));
        printLine("FileType " + hex(fixed->dwFileType));
    }

    struct Translation {
        WORD language;
        WORD codePage;
    };
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", &value, &length)
        || length < sizeof(Translation)) {
        printLine("no translation");
        return 1;
    }
    const auto *translations = static_cast<const Translation *>(value);
    for (UINT i = 0; i < length / sizeof(Translation); ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "Translation %04x %04x", unsigned(translations[i].language),
                      unsigned(translations[i].codePage));
        printLine(text);
    }

    wchar_t block[64];
    std::swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", unsigned(translations[0].language),
                  unsigned(translations[0].codePage));
    for (const wchar_t *name :
         {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName", L"LegalCopyright",
          L"OriginalFilename", L"ProductName", L"ProductVersion", L"Comments", L"LegalTrademarks",
          L"PrivateBuild", L"SpecialBuild"}) {
        if (!VerQueryValueW(data.data(), (std::wstring(block) + name).c_str(), &value, &length))
            continue;
        // The length counts the closing null, when there is one.
        const auto *text = static_cast<const wchar_t *>(value);
        printLine(utf8(name) + "=" + utf8(std::wstring(text, wcsnlen(text, length))));
    }
    return 0;
}
