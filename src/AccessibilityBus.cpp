#include "AccessibilityBus.h"

#include <QByteArray>
#include <QtGlobal>

void stayOnAccessibilityBus()
{
    // Read by Qt's AT-SPI bridge, on Linux and other Unix desktops, when it
    // is made; elsewhere nothing reads it. A value the user set is kept.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", QByteArrayLiteral("1"));
}
