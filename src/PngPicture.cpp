#include "PngPicture.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include <system_error>

namespace {

// The preload pngPicture() takes its pictures from, while one lives.
PngPreload *preload = nullptr;

// On 64-bit Windows libpng's way out of a picture that does not decode, a
// longjmp, unwinds the stack through the system's exception handling; under
// Wine that crashed one start in four when it ran on the decoding thread
// while the GUI thread loaded Qt's plugins, and never on the GUI thread.
// There the window's pictures are decoded on the GUI thread, as it asks.
#ifdef Q_OS_WIN
constexpr bool DecodeAhead = false;
#else
constexpr bool DecodeAhead = true;
#endif

// In the form in which a pixmap for a 24- or 32-bit screen keeps a picture
// with transparency, so that the GUI thread only wraps it; a null image when
// the file does not decode.
QImage readPng(const QString &fileName)
{
    // Told the format and not to guess, the reader goes straight to the
    // built-in PNG reader: no plugin claims "png", so none is loaded.
    QImageReader reader(fileName, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (!image.isNull())
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

// Qt lists the image-format plugins the first time any picture is read,
// from the plugin folders QCoreApplication keeps, and the application object
// resets those folders, unlocked, early in its start. Listed here, on the
// GUI thread before the decoding thread starts, the plugins are known when
// that thread reads, and it never touches the folders. (An empty buffer:
// the reader opens it, looks the format up, and reads nothing.) Qt's startup
// functions, which run once the folders are set up, come too late to start
// the thread from: the application object has connected to the window
// system by then, and the window waited 1.2 ms for its frames.
void listImagePlugins()
{
    QBuffer nothing;
    QImageReader reader(&nothing, "png");
    reader.setAutoDetectImageFormat(false);
    reader.canRead();
}

} // namespace

QPixmap pngPicture(const QString &fileName)
{
    if (preload && preload->holds(fileName))
        return QPixmap::fromImage(preload->take(fileName));
    return QPixmap::fromImage(readPng(fileName));
}

PngPreload::PngPreload(const QString &folder)
{
    if constexpr (!DecodeAhead)
        return;
    listImagePlugins();
    try {
        m_decoding = std::async(std::launch::async, [folder] {
            QHash<QString, QImage> pictures;
            const QDir files(folder, QStringLiteral("*.png"), QDir::Name, QDir::Files);
            for (const QString &name : files.entryList())
                pictures.insert(files.filePath(name), readPng(files.filePath(name)));
            return pictures;
        });
    } catch (const std::system_error &) {
        // No thread to be had: pngPicture() decodes each picture itself.
        return;
    }
    preload = this;
}

PngPreload::~PngPreload()
{
    if (preload == this)
        preload = nullptr;
    if (m_decoding.valid())
        m_decoding.wait();
}

QHash<QString, QImage> &PngPreload::pictures()
{
    if (m_decoding.valid())
        m_pictures = m_decoding.get();
    return m_pictures;
}

bool PngPreload::holds(const QString &fileName)
{
    return pictures().contains(fileName);
}

QImage PngPreload::take(const QString &fileName)
{
    return pictures().take(fileName);
}
