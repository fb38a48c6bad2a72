// Prints what Windows makes of an executable's application manifest when it
// starts the program: the activation context of the manifest resource 1,
// as the loader builds it, and what the system asks of that context, a line
// each, in UTF-8:
//   assembly <identity>           each assembly, the program's own first
//   supportedOS <GUID>            each Windows the program says it supports
//   dpiAwareness <value>          the DPI awareness of Windows 10 1607 and later
//   dpiAware <value>              the older setting, where there is one
//   runLevel <level> uiAccess <true|false>
// Usage: manifest_info file
// Exit status 1 when the file has no manifest Windows can read.

#include "ConsoleText.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

std::wstring setting(HANDLE context, const wchar_t *schema, const wchar_t *name)
{
    wchar_t value[256];
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, context, schema, name, value, 256, &written) || written == 0)
        return {};
    return std::wstring(value, written - 1);
}

// Size first, then the data, as QueryActCtxW gives them.
std::vector<char> query(HANDLE context, ULONG what, void *subInstance = nullptr)
{
    SIZE_T size = 0;
    QueryActCtxW(0, context, subInstance, what, nullptr, 0, &size);
    std::vector<char> data(size);
    if (size == 0 || !QueryActCtxW(0, context, subInstance, what, data.data(), size, &size))
        return {};
    return data;
}

// The list of supportedOS and maxversiontested entries as Windows 10 and
// Wine give it; MinGW-w64's headers have the older, shorter element,
// without MaxVersionTested.
struct CompatibilityElement
{
    GUID id;
    ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
    ULONGLONG maxVersionTested;
};
struct CompatibilityInformation
{
    DWORD count;
    CompatibilityElement elements[1];
};

const char *runLevel(ACTCTX_REQUESTED_RUN_LEVEL level)
{
    switch (level) {
    case ACTCTX_RUN_LEVEL_AS_INVOKER: return "asInvoker";
    case ACTCTX_RUN_LEVEL_HIGHEST_AVAILABLE: return "highestAvailable";
    case ACTCTX_RUN_LEVEL_REQUIRE_ADMIN: return "requireAdministrator";
    default: return "unspecified";
    }
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        printLine("usage: manifest_info file");
        return 2;
    }
    ACTCTXW description = {};
    description.cbSize = sizeof description;
    description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    description.lpSource = argv[1];
    description.lpResourceName = MAKEINTRESOURCEW(1);   // CREATEPROCESS_MANIFEST_RESOURCE_ID
    const HANDLE context = CreateActCtxW(&description);
    if (context == INVALID_HANDLE_VALUE) {
        printLine("no manifest: error " + std::to_string(GetLastError()));
        return 1;
    }

    const auto detailed = query(context, ActivationContextDetailedInformation);
    const auto *information = reinterpret_cast<const ACTIVATION_CONTEXT_DETAILED_INFORMATION *>(
        detailed.data());
    for (DWORD index = 1; information && index <= information->ulAssemblyCount; ++index) {
        const auto assembly = query(context, AssemblyDetailedInformationInActivationContext, &index);
        if (assembly.empty())
            continue;
        const auto *details = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION *>(
            assembly.data());
        printLine("assembly " + utf8(std::wstring(details->lpAssemblyEncodedAssemblyIdentity,
                                                  details->ulEncodedAssemblyIdentityLength / sizeof(wchar_t))));
    }

    const auto compatibility = query(context, CompatibilityInformationInActivationContext);
    if (!compatibility.empty()) {
        const auto *list = reinterpret_cast<const CompatibilityInformation *>(compatibility.data());
        const auto *elements = list->elements;
        for (DWORD index = 0; index < list->count; ++index) {
            if (elements[index].type != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS)
                continue;
            wchar_t guid[40];
            StringFromGUID2(elements[index].id, guid, 40);
            printLine("supportedOS " + utf8(guid));
        }
    }

    const std::wstring awareness = setting(
        context, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness");
    if (!awareness.empty())
        printLine("dpiAwareness " + utf8(awareness));
    const std::wstring aware = setting(context, nullptr, L"dpiAware");
    if (!aware.empty())
        printLine("dpiAware " + utf8(aware));

    const auto level = query(context, RunlevelInformationInActivationContext);
    if (!level.empty()) {
        const auto *run = reinterpret_cast<const ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION *>(level.data());
        printLine(std::string("runLevel ") + runLevel(run->RunLevel) + " uiAccess "
                  + (run->UiAccess ? "true" : "false"));
    }
    ReleaseActCtx(context);
    return 0;
}
