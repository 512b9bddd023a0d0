#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

// The program's own window pictures, painted at start-up. Two looks: look 1,
// "midnight" (indigo and gold), and look 2, "felt" (green cloth, wood and brass).
// Any look number other than 2 gives look 1.
namespace zolu::art {

struct ButtonPictures {
    QPixmap up;
    QPixmap down;
    QPixmap dis;
};

// A captioned button; the caption is painted into all three pictures.
// `captionPixelSize` 0: the caption takes the largest size that fits. Buttons,
// like the other pictures here, are kept in the picture cache once painted.
ButtonPictures TextButton(int look, const QString& caption, QSize size = QSize(100, 30),
                          int captionPixelSize = 0);
// The caption size at which every one of `captions` fits a button of `size`:
// buttons side by side share it, so that none reads smaller than its neighbour.
int CaptionPixelSize(const QStringList& captions, QSize size);
// Round title-bar buttons, 21 x 21.
ButtonPictures CloseButton(int look);
ButtonPictures MinimiseButton(int look);

// 300 x 400 for look 1, 425 x 227 for look 2.
QPixmap SplashPicture(int look);

// A window background of the given size with the title painted in its title band.
QPixmap WindowBackground(int look, QSize size, const QString& title);

// The history's end-of-game card, 75 x 100, the same in both looks.
QPixmap GameOverPicture();

// Colours that controls on the backgrounds use: captions and field text.
struct LookColors {
    QColor text;   // labels on the background
    QColor accent; // titles, highlights
    QColor field;  // text-field background
};
LookColors ColorsOf(int look);

} // namespace zolu::art
