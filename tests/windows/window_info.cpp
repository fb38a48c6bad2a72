// Prints where Windows has a top-level window of the given title, in screen
// coordinates of a screen of 100 percent: the window's rectangle and its
// client area's, a line each, "Window=x,y WxH" and "Client=x,y WxH".
// Usage: window_info title
// Exit status 1 when no window has that title.

#include "ConsoleText.h"

#include <windows.h>

#include <string>

namespace {

std::string rectangle(LONG x, LONG y, LONG width, LONG height)
{
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x"
        + std::to_string(height);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        printLine("usage: window_info title");
        return 2;
    }
    const HWND window = FindWindowW(nullptr, argv[1]);
    RECT frame = {};
    RECT client = {};
    POINT corner = {0, 0};
    if (!window || !GetWindowRect(window, &frame) || !GetClientRect(window, &client)
        || !ClientToScreen(window, &corner)) {
        printLine("no window of that title");
        return 1;
    }
    printLine("Window=" + rectangle(frame.left, frame.top, frame.right - frame.left,
                                    frame.bottom - frame.top));
    printLine("Client=" + rectangle(corner.x, corner.y, client.right, client.bottom));
    return 0;
}
