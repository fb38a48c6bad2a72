#ifndef PNGPICTURE_H
#define PNGPICTURE_H

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <future>

// Reads a PNG picture, such as a resource of the program, with Qt's own PNG
// reader. A picture that does not decode gives a null pixmap. While a
// PngPreload of its folder lives, the picture comes from there.
//
// Asked for a picture without being told its format, Qt loads every
// image-format plugin and asks each whether it reads the file before it
// falls back to its built-in PNG reader; that costs the start-up several
// milliseconds and the libraries of formats the program never shows.
QPixmap pngPicture(const QString &fileName);

// Decodes the PNG pictures of a resource folder on a thread of its own,
// from the moment it is made. Made before the application object, it
// decodes the window's frames while Qt starts, so the window does not wait
// for them; a frame that does not decode still stops the start before any
// window shows, as the window then gets a null picture. Only images are
// made on that thread: the pixmaps are made on the GUI thread, as Qt wants.
//
// While it lives, pngPicture() takes each of its pictures from it, waiting
// for the thread if need be; its destructor waits for the thread too. On
// Windows it decodes nothing (see PngPicture.cpp), and pngPicture() decodes
// each picture itself.
class PngPreload
{
public:
    explicit PngPreload(const QString &folder);
    ~PngPreload();
    PngPreload(const PngPreload &) = delete;
    PngPreload &operator=(const PngPreload &) = delete;

    // Whether the picture of that file is decoded here, not yet taken.
    bool holds(const QString &fileName);
    // The picture of that file, handed over once.
    QImage take(const QString &fileName);

private:
    QHash<QString, QImage> &pictures();

    std::future<QHash<QString, QImage>> m_decoding;
    QHash<QString, QImage> m_pictures;
};

#endif // PNGPICTURE_H
