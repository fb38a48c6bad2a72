#ifndef PROTOCOLLOG_H
#define PROTOCOLLOG_H

// What a client asked of the compositor about its window, read from weston's
// log of the protocol (weston --logger-scopes=log,proto, see
// tools/with-wayland, which names the log in WESTON_LOG).

#include <QString>

#include <optional>

struct ToplevelRequests
{
    // The last value each was set to; null when never set.
    QString title;
    QString appId;
};

// The requests for the xdg_toplevel created last on the compositor, or none
// when the log lists no toplevel.
std::optional<ToplevelRequests> lastToplevel(const QString &logPath);

#endif // PROTOCOLLOG_H
