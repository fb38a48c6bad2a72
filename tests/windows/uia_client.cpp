// A UI Automation client, as Narrator and NVDA are: it finds a window by
// its title and reads it through UI Automation from another process, and
// it tells the events UI Automation delivers to it, as they come.
//
// Usage: uia_client title
// Once it has found the window and asked for its events it writes "ready",
// and how it asked for notification events:
//   notifications: S_OK               (they come as "notification" lines)
//   notifications: 0x80004001         (AddNotificationEventHandler failed)
// Then it answers commands on standard input, one a line, until "quit" or
// the end of the input:
//   tree     the raw tree under the window, an element a line, indented two
//            spaces a level: control type, "name", and ": " and the full
//            description where there is one; then "end"
//   status   status "<name of the status bar's text>"
//   butterfly  the scene's image, as "butterfly offscreen true|false at x,y
//            wxh" (IsOffscreen, the bounding rectangle in screen pixels), or
//            "butterfly: none" while the tree holds none
// Events, each on a line of its own whenever it comes:
//   focus <control type> "<name>"
//   notification "<text>"
// The lines are UTF-8 (ConsoleText.h).

#include "ConsoleText.h"

#include <uiautomation.h>
#include <wrl/client.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>

using Microsoft::WRL::ComPtr;

namespace {

// The control types of UIAutomationClient.h by the names Windows' own tools
// (Inspect, Accessibility Insights) show; others by their number.
std::string controlTypeName(CONTROLTYPEID type)
{
    switch (type) {
    case UIA_ButtonControlTypeId: return "Button";
    case UIA_CustomControlTypeId: return "Custom";
    case UIA_GroupControlTypeId: return "Group";
    case UIA_ImageControlTypeId: return "Image";
    case UIA_PaneControlTypeId: return "Pane";
    case UIA_StatusBarControlTypeId: return "StatusBar";
    case UIA_TextControlTypeId: return "Text";
    case UIA_TitleBarControlTypeId: return "TitleBar";
    case UIA_WindowControlTypeId: return "Window";
    default: return std::to_string(type);
    }
}

std::string text(BSTR string)
{
    return string ? utf8(std::wstring(string, SysStringLen(string))) : std::string();
}

std::string nameOf(IUIAutomationElement *element)
{
    BSTR name = nullptr;
    if (FAILED(element->get_CurrentName(&name)))
        return "?";
    std::string result = text(name);
    SysFreeString(name);
    return result;
}

std::string typeOf(IUIAutomationElement *element)
{
    CONTROLTYPEID type = 0;
    return SUCCEEDED(element->get_CurrentControlType(&type)) ? controlTypeName(type) : "?";
}

std::string descriptionOf(IUIAutomationElement *element)
{
    VARIANT value;
    VariantInit(&value);
    std::string result;
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(UIA_FullDescriptionPropertyId, TRUE, &value))
        && value.vt == VT_BSTR)
        result = text(value.bstrVal);
    VariantClear(&value);
    return result;
}

// IsOffscreen, read as GetCurrentPropertyValueEx gives it (Wine 10 has no
// other way), and where the element is on the screen.
std::string placeOf(IUIAutomationElement *element)
{
    VARIANT value;
    VariantInit(&value);
    std::string offscreen = "?";
    if (SUCCEEDED(element->GetCurrentPropertyValueEx(UIA_IsOffscreenPropertyId, TRUE, &value))
        && value.vt == VT_BOOL)
        offscreen = value.boolVal ? "true" : "false";
    VariantClear(&value);
    RECT box{};
    const std::string at = SUCCEEDED(element->get_CurrentBoundingRectangle(&box))
        ? std::to_string(box.left) + ',' + std::to_string(box.top) + ' '
              + std::to_string(box.right - box.left) + 'x' + std::to_string(box.bottom - box.top)
        : std::string("?");
    return "offscreen " + offscreen + " at " + at;
}

std::string hex(HRESULT result)
{
    char digits[11];
    std::snprintf(digits, sizeof digits, "0x%08lx", static_cast<unsigned long>(result));
    return digits;
}

// The IUnknown part of an event handler, which UI Automation holds while
// the handler is registered.
template<typename Interface>
class Handler : public Interface
{
public:
    virtual ~Handler() = default;

    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (iid != __uuidof(IUnknown) && iid != __uuidof(Interface)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<Interface *>(this);
        AddRef();
        return S_OK;
    }

private:
    std::atomic<ULONG> m_references{1};
};

class FocusHandler final : public Handler<IUIAutomationFocusChangedEventHandler>
{
public:
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement *sender) override
    {
        printLine("focus " + typeOf(sender) + " \"" + nameOf(sender) + '"');
        return S_OK;
    }
};

class NotificationHandler final : public Handler<IUIAutomationNotificationEventHandler>
{
public:
    HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement *, NotificationKind,
                                                      NotificationProcessing, BSTR displayString,
                                                      BSTR) override
    {
        printLine("notification \"" + text(displayString) + '"');
        return S_OK;
    }
};

struct Found
{
    const std::wstring *title;
    HWND window;
};

BOOL CALLBACK visibleTitled(HWND window, LPARAM lparam)
{
    auto *found = reinterpret_cast<Found *>(lparam);
    wchar_t title[256];
    const int length = GetWindowTextW(window, title, 256);
    if (IsWindowVisible(window) && std::wstring(title, length) == *found->title) {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

// The visible top-level window of that title, waited for up to 60 s.
HWND awaitWindow(const std::wstring &title)
{
    for (int tries = 0; tries < 600; ++tries) {
        Found found{&title, nullptr};
        EnumWindows(visibleTitled, reinterpret_cast<LPARAM>(&found));
        if (found.window)
            return found.window;
        Sleep(100);
    }
    return nullptr;
}

void printTree(IUIAutomationTreeWalker *walker, IUIAutomationElement *element, int depth)
{
    const std::string description = descriptionOf(element);
    printLine(std::string(2 * depth, ' ') + typeOf(element) + " \"" + nameOf(element) + '"'
              + (description.empty() ? "" : ": " + description));
    ComPtr<IUIAutomationElement> child;
    walker->GetFirstChildElement(element, &child);
    while (child) {
        printTree(walker, child.Get(), depth + 1);
        ComPtr<IUIAutomationElement> next;
        walker->GetNextSiblingElement(child.Get(), &next);
        child = next;
    }
}

// The first element of that control type under element, depth first.
ComPtr<IUIAutomationElement> findByType(IUIAutomationTreeWalker *walker,
                                        IUIAutomationElement *element, CONTROLTYPEID wanted)
{
    ComPtr<IUIAutomationElement> child;
    walker->GetFirstChildElement(element, &child);
    while (child) {
        CONTROLTYPEID type = 0;
        if (SUCCEEDED(child->get_CurrentControlType(&type)) && type == wanted)
            return child;
        if (auto found = findByType(walker, child.Get(), wanted))
            return found;
        ComPtr<IUIAutomationElement> next;
        walker->GetNextSiblingElement(child.Get(), &next);
        child = next;
    }
    return nullptr;
}

int run(const std::wstring &title)
{
    ComPtr<IUIAutomation5> automation;
    HRESULT result = CoCreateInstance(__uuidof(CUIAutomation8), nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(&automation));
    if (FAILED(result)) {
        printLine("error: no IUIAutomation5 (CUIAutomation8): " + hex(result));
        return 1;
    }
    const HWND window = awaitWindow(title);
    if (!window) {
        printLine("error: no window \"" + utf8(title) + "\" within 60 s");
        return 1;
    }
    ComPtr<IUIAutomationElement> root;
    ComPtr<IUIAutomationCondition> raw;
    ComPtr<IUIAutomationTreeWalker> walker;
    if (FAILED(result = automation->ElementFromHandle(window, &root))
        || FAILED(result = automation->get_RawViewCondition(&raw))
        || FAILED(result = automation->CreateTreeWalker(raw.Get(), &walker))) {
        printLine("error: the window's element and a tree walker: " + hex(result));
        return 1;
    }

    ComPtr<FocusHandler> focus;
    focus.Attach(new FocusHandler);
    if (FAILED(result = automation->AddFocusChangedEventHandler(nullptr, focus.Get()))) {
        printLine("error: AddFocusChangedEventHandler: " + hex(result));
        return 1;
    }
    ComPtr<NotificationHandler> notifications;
    notifications.Attach(new NotificationHandler);
    const HRESULT notifying = automation->AddNotificationEventHandler(
        root.Get(), TreeScope_Subtree, nullptr, notifications.Get());
    printLine("ready");
    printLine("notifications: " + (notifying == S_OK ? std::string("S_OK") : hex(notifying)));

    std::string command;
    while (std::getline(std::cin, command) && command != "quit") {
        if (command == "tree") {
            printTree(walker.Get(), root.Get(), 0);
            printLine("end");
        } else if (command == "status") {
            const auto status = findByType(walker.Get(), root.Get(), UIA_StatusBarControlTypeId);
            const auto label = status ? findByType(walker.Get(), status.Get(), UIA_TextControlTypeId)
                                      : nullptr;
            printLine(label ? "status \"" + nameOf(label.Get()) + '"' : "status: none");
        } else if (command == "butterfly") {
            const auto image = findByType(walker.Get(), root.Get(), UIA_ImageControlTypeId);
            printLine(image ? "butterfly " + placeOf(image.Get()) : "butterfly: none");
        } else {
            printLine("error: no command \"" + command + '"');
        }
    }

    if (notifying == S_OK)
        automation->RemoveNotificationEventHandler(root.Get(), notifications.Get());
    automation->RemoveFocusChangedEventHandler(focus.Get());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        printLine("usage: uia_client title");
        return 2;
    }
    // Events come on UI Automation's threads while this one reads commands.
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return 1;
    const int status = run(argv[1]);
    CoUninitialize();
    return status;
}
