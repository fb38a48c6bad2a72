// Prints what a shortcut (.lnk) holds as the Windows shell reads it,
// through IShellLinkW: its target, arguments, working folder and icon, a
// line each in UTF-8 ("Target=...", "Icon=path,index").
// Usage: shortcut_info file.lnk
// Exit status 1 when the file is no shortcut the shell can read.

#include "ConsoleText.h"

#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>

#include <memory>
#include <string>

namespace {

struct Release {
    void operator()(IUnknown *object) const { object->Release(); }
};
template <typename T>
using ComPointer = std::unique_ptr<T, Release>;

struct ComLibrary {
    ComLibrary() { CoInitialize(nullptr); }
    ~ComLibrary() { CoUninitialize(); }
};

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        printLine("usage: shortcut_info file.lnk");
        return 2;
    }
    const ComLibrary com;
    void *object = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                &object))) {
        printLine("no shell link object");
        return 1;
    }
    const ComPointer<IShellLinkW> link(static_cast<IShellLinkW *>(object));
    if (FAILED(link->QueryInterface(IID_IPersistFile, &object))) {
        printLine("no IPersistFile");
        return 1;
    }
    const ComPointer<IPersistFile> file(static_cast<IPersistFile *>(object));
    if (FAILED(file->Load(argv[1], STGM_READ))) {
        printLine("not a shortcut");
        return 1;
    }

    wchar_t text[MAX_PATH] = {};
    link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
    printLine("Target=" + utf8(text));
    link->GetArguments(text, MAX_PATH);
    printLine("Arguments=" + utf8(text));
    link->GetWorkingDirectory(text, MAX_PATH);
    printLine("WorkingDirectory=" + utf8(text));
    int index = 0;
    link->GetIconLocation(text, MAX_PATH, &index);
    printLine("Icon=" + utf8(text) + "," + std::to_string(index));
    return 0;
}
