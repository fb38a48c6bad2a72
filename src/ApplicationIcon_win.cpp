#include "ApplicationIcon.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <windows.h>

// The icon group MAINICON of the executable (resources/windows/butterfly.rc),
// the images that Explorer and the taskbar show for butterfly.exe.

namespace {

// The sizes Windows draws a window's icon at: the small one of the title bar
// and the large one of Alt+Tab. For each, Windows picks the image of the
// group, and scales one where it holds none of that size, as it does for
// Explorer.
const int IconMetrics[] = {SM_CXSMICON, SM_CXICON};

// Adds an image of the icon resource for each size, as far as it loads.
void addImages(QIcon &icon, HINSTANCE module, const wchar_t *name, UINT flags)
{
    for (int metric : IconMetrics) {
        const int size = GetSystemMetrics(metric);
        auto *handle = static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, size, size, flags));
        if (!handle)
            continue;
        icon.addPixmap(QPixmap::fromImage(QImage::fromHICON(handle)));
        // A shared icon belongs to the system.
        if (!(flags & LR_SHARED))
            DestroyIcon(handle);
    }
}

} // namespace

QIcon applicationIcon()
{
    QIcon icon;
    addImages(icon, GetModuleHandleW(nullptr), L"MAINICON", LR_DEFAULTCOLOR);
    // The system's own icons load only as shared ones.
    if (icon.isNull())
        addImages(icon, nullptr, IDI_APPLICATION, LR_SHARED);
    return icon;
}

void setApplicationIcon(QApplication &application)
{
    application.setWindowIcon(applicationIcon());
}
