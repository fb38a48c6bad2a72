#include "WindowSystem.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QWindow>
#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// The handler the guard stands in front of: Qt's own, or one installed before.
QtMessageHandler g_qtHandler = nullptr;

QString variable(const char *name)
{
    return qEnvironmentVariable(name);
}

#ifndef Q_OS_WIN
// "DISPLAY=:1" for each of the display variables that is set, joined by "or".
QString displaysSet()
{
    QStringList set;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!variable(name).isEmpty())
            set << QStringLiteral("%1=%2").arg(QLatin1String(name), variable(name));
    }
    return set.join(QLatin1String(" or "));
}
#endif

// Why no window could be opened, from what the environment asked of Qt and
// what Qt said (its message names the platforms it has).
QString reason(const QString &qtMessage)
{
    const QString platform = variable("QT_QPA_PLATFORM");
#ifdef Q_OS_WIN
    // Windows has one window system, and no display to name.
    const bool x11 = false;
    const bool wayland = false;
#else
    const bool x11 = platform.startsWith(QLatin1String("xcb"));
    const bool wayland = platform.startsWith(QLatin1String("wayland"));
#endif
    if (!platform.isEmpty() && !x11 && !wayland) {
        const QRegularExpression available(QStringLiteral("Available platform plugins are: ([^\\n]*)\\."));
        const QRegularExpressionMatch match = available.match(qtMessage);
        QString text = QStringLiteral("the window system that QT_QPA_PLATFORM=%1 names cannot start "
                                      "here. Unset QT_QPA_PLATFORM, or name one that runs")
                           .arg(platform);
        if (match.hasMatch())
            text += QStringLiteral(" (Qt has: %1)").arg(match.captured(1));
        return text + QLatin1Char('.');
    }
#ifdef Q_OS_WIN
    return QStringLiteral("Qt cannot start the window system.");
#else
    const QString advice = QStringLiteral("Run it in a desktop session, or set DISPLAY (X11) or "
                                          "WAYLAND_DISPLAY (Wayland)");
    if (x11 && variable("DISPLAY").isEmpty())
        return QStringLiteral("QT_QPA_PLATFORM=%1 asks for X11, and DISPLAY is not set. %2.")
            .arg(platform, advice);
    if (x11)
        return QStringLiteral("no X server answers at DISPLAY=%1. %2 to a display that runs.")
            .arg(variable("DISPLAY"), advice);
    if (wayland && variable("WAYLAND_DISPLAY").isEmpty())
        return QStringLiteral("QT_QPA_PLATFORM=%1 asks for Wayland, and no compositor answers "
                              "(WAYLAND_DISPLAY is not set). %2.")
            .arg(platform, advice);
    if (wayland)
        return QStringLiteral("no Wayland compositor answers at WAYLAND_DISPLAY=%1. %2 to a "
                              "display that runs.")
            .arg(variable("WAYLAND_DISPLAY"), advice);
    if (displaysSet().isEmpty())
        return QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set. %1.").arg(advice);
    return QStringLiteral("no display answers at %1. %2 to a display that runs.")
        .arg(displaysSet(), advice);
#endif
}

void guardingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Qt's note that a plugin it found did not load says nothing the line
    // below does not say better.
    if (type == QtInfoMsg && qstrcmp(context.category, "qt.qpa.plugin") == 0)
        return;
    if (type != QtFatalMsg) {
        g_qtHandler(type, context, message);
        return;
    }
    const QString line = QStringLiteral("butterfly: cannot open its window: %1").arg(reason(message));
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
    // Nothing of the half-made application object is worth tearing down.
    std::_Exit(NoWindowSystemStatus);
}

// Whether Qt can paint a window on the display. Every widget is drawn into
// its window's backing store, an image in the pixel format of the window's
// X visual, and Qt gives that image a paint engine only in a format it draws
// in: on an X server of 8 bits a pixel it gives none, and every paint of the
// window then does nothing but warn. A store for a window that is made but
// never shown asks it. Only an X server comes in depths Qt has no format
// for: Wayland compositors, Windows and Qt's offscreen platform take 32-bit
// images, and Qt's Wayland store has no image before its window is shown.
// From 15 bits a pixel up Qt has a format for every visual, so only a
// shallower display is asked: the window made for the asking comes and goes
// at once, and a tool that looks through the display's windows just then,
// as a test harness or a window switcher does, may ask after one that is
// already gone, which Xlib's tools take for a fatal error.
bool displayCanBePainted()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && screen->depth() >= 15)
        return true;
    QWindow window;
    window.create();
    QBackingStore store(&window);
    store.resize(QSize(1, 1));
    const QPaintDevice *device = store.paintDevice();
    return device && device->paintEngine();
}

// The one line that says why, as for a missing window system.
void reportUnpaintableDisplay()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QString depth = screen ? QStringLiteral("of %1 bits a pixel").arg(screen->depth())
                                 : QStringLiteral("with no screen");
    const QString line = QStringLiteral("butterfly: cannot draw its window: Qt paints nothing on "
                                        "the display at DISPLAY=%1, %2. Run it on a display of "
                                        "16 or 24 bits.")
                             .arg(variable("DISPLAY"), depth);
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace

void guardWindowSystemStart()
{
#ifdef SIGPIPE
    // A repaint sent to an X server that has just gone away would raise
    // SIGPIPE, which kills the program before Qt sees the broken connection
    // and ends it with NoWindowSystemStatus. Ignored, the write fails instead.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    g_qtHandler = qInstallMessageHandler(guardingHandler);
}

bool windowSystemStarted()
{
    qInstallMessageHandler(g_qtHandler);
    g_qtHandler = nullptr;
    if (displayCanBePainted())
        return true;
    reportUnpaintableDisplay();
    return false;
}
