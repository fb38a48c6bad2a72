/*
 * Runs weston-screenshooter in a temporary directory, loads the one PNG it leaves and finds the
 * scene in it by colour. The two functions share the RGB32 format: takeScreenshot converts to it,
 * which sets the alpha byte to 0xff, and locateScene compares whole pixels with SkyBlue, alpha
 * included.
 */
#include "Screenshot.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

QImage takeScreenshot(QString *failure)
{
    // weston-screenshooter names its file by the time and writes it into
    // its working directory.
    QTemporaryDir directory;
    if (!directory.isValid()) {
        *failure = QStringLiteral("no scratch directory: %1").arg(directory.errorString());
        return {};
    }
    QProcess shooter;
    shooter.setWorkingDirectory(directory.path());
    shooter.setProcessChannelMode(QProcess::MergedChannels);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    // The wait also fails when the program could not start, so that case ends here too.
    if (!shooter.waitForFinished(10000) || shooter.exitStatus() != QProcess::NormalExit
        || shooter.exitCode() != 0) {
        *failure = QStringLiteral("weston-screenshooter failed (%1): %2")
                       .arg(shooter.errorString(), QString::fromLocal8Bit(shooter.readAll()));
        return {};
    }
    const QStringList files = QDir(directory.path()).entryList(
        {QStringLiteral("wayland-screenshot-*.png")}, QDir::Files);
    if (files.size() != 1) {
        *failure = QStringLiteral("weston-screenshooter left %1 screenshots").arg(files.size());
        return {};
    }
    QImage screen(directory.filePath(files.front()));
    if (screen.isNull()) {
        *failure = QStringLiteral("the screenshot %1 does not read").arg(files.front());
        return {};
    }
    return screen.convertToFormat(QImage::Format_RGB32);
}

QRect locateScene(const QImage &screen)
{
    // The bounds start inverted: the first match sets all four, and right stays -1 without one.
    int left = screen.width(), right = -1, top = screen.height(), bottom = -1;
    for (int y = 0; y < screen.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if (line[x] != SkyBlue)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    // Both corners are inclusive: matches from x = 10 to 377 are 368 wide, and 370 with the edge.
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1);
}
