#ifndef TIMAGE_H
#define TIMAGE_H

#include <QPixmap>
#include <QWidget>

// An image control: shows its Picture in its box, scaled smoothly to fill it
// when Stretch is set. Transparent pixels let the parent show through.
//
// Left and Top span the whole 32-bit range. Qt's widget geometry cannot go
// that far without overflowing its own arithmetic, so beyond a bound far
// outside any screen the widget stays at the bound and the control keeps
// the rest of its position itself.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture NOTIFY PictureChanged)
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)

public:
    explicit TImage(QWidget *parent = nullptr);

    const QPixmap &Picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

    bool Stretch() const { return m_stretch; }
    void setStretch(bool stretch);

    qint32 Left() const { return x() + m_leftBeyond; }
    void setLeft(qint32 left);
    qint32 Top() const { return y() + m_topBeyond; }
    void setTop(qint32 top);
    // Both at once: one move, and one repaint of what it uncovers.
    void moveTo(qint32 left, qint32 top);

signals:
    // Emitted after each new picture, the same one given again included.
    void PictureChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap scaledPicture() const;

    QPixmap m_picture;
    bool m_stretch = false;
    qint32 m_leftBeyond = 0;
    qint32 m_topBeyond = 0;
};

#endif // TIMAGE_H
