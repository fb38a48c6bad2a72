/*
 * Reads weston's protocol log once, top to bottom, keeping the title and app id of the newest
 * toplevel. Each creation line replaces the remembered client and object and empties the result,
 * so requests of earlier windows drop out.
 */
#include "ProtocolLog.h"

#include <QFile>
#include <QRegularExpression>

std::optional<ToplevelRequests> lastToplevel(const QString &logPath)
{
    QFile log(logPath);
    // A log that cannot be opened gives the same empty result as one without a toplevel.
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    // Lines like
    //   [time][proto] client 0x55d1 rq xdg_surface@13.get_toplevel(new id xdg_toplevel@14)
    //   [time][proto] client 0x55d1 rq xdg_toplevel@14.set_title("Анимация")
    // where weston 14 writes the client's process after its address,
    // "client 0x55d1 (PID 9689) rq ...".
    static const QRegularExpression created(QStringLiteral(
        R"re(client (\S+)(?: \(PID \d+\))? rq xdg_surface@\d+\.get_toplevel\(new id (xdg_toplevel@\d+)\))re"));
    static const QRegularExpression request(QStringLiteral(
        R"re(client (\S+)(?: \(PID \d+\))? rq (xdg_toplevel@\d+)\.(set_title|set_app_id)\("(.*)"\)$)re"));

    std::optional<ToplevelRequests> toplevel;
    // Object numbers are unique only within one client, so a request counts only when both client
    // and object match.
    QString client, object;
    while (!log.atEnd()) {
        const QString line = QString::fromUtf8(log.readLine()).trimmed();
        if (const auto match = created.match(line); match.hasMatch()) {
            client = match.captured(1);
            object = match.captured(2);
            toplevel = ToplevelRequests{};
        } else if (const auto match = request.match(line);
                   match.hasMatch() && toplevel && match.captured(1) == client
                   && match.captured(2) == object) {
            (match.captured(3) == QLatin1String("set_title") ? toplevel->title : toplevel->appId) =
                match.captured(4);
        }
    }
    return toplevel;
}
