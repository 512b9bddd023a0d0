#pragma once

#include "ui/FramelessWindow.h"

#include <QPixmap>
#include <QPointer>
#include <QSize>

#include <cstdint>

class QFrame;
class QLabel;

namespace zolu {

class ImageButton;

// "ZOLU - Credits": the program's credits picture, and beside it a hidden
// picture that only the chat command "/vuzar" uncovers. ImageButton1 destroys the
// window, ImageButton2 only hides it. Which of the two shows depends on the look.
class Credits : public FramelessWindow {
    Q_OBJECT

  public:
    // Sizes in pixels (15 twips to the pixel).
    static QSize SizeOf(int look);          // look 1: 460 x 520, look 2: 567 x 454
    static constexpr int kVuzarWidth = 662; // with the hidden picture shown
    static constexpr QPoint kImageButton2At{464, 400};

    // The credits picture of a look, the size of SizeOf(look).
    static QPixmap BackgroundOf(int look);
    // The hidden picture.
    static QPixmap HiddenPicture();

    // Created for the look shown, with that look's background picture.
    Credits(int look, const QPixmap& background, QWidget* parent = nullptr);

    // The ordinary credits for `look`: its width, its close button, no hidden picture.
    void UnShowVuzar(int look);
    // The hidden picture shown; the buttons stay as the last preparation left them.
    void ShowVuzar();
    // The look changed while the window exists: its height follows, and so
    // does its width unless the hidden picture shows.
    void SetNewSizes(int look);

    ImageButton* ImageButton1() const { return imageButton1_; }
    ImageButton* ImageButton2() const { return imageButton2_; }
    QFrame* Frame1() const { return frame1_; }
    QLabel* Image1() const { return image1_; }

  private:
    void CentreImageButton1();
    void PaintButtons(int look);

    int look_ = 1;
    ImageButton* imageButton1_ = nullptr;
    ImageButton* imageButton2_ = nullptr;
    QFrame* frame1_ = nullptr;
    QLabel* image1_ = nullptr;
};

// The table's way to the credits window: made on demand, prepared, shown
// without blocking. It also holds the shown look's credits picture, which the
// look change exchanges with the picture store whether or not the window
// exists, so a window made later shows the right look.
class CreditsOpener {
  public:
    explicit CreditsOpener(int look = 1);
    ~CreditsOpener();
    CreditsOpener(const CreditsOpener&) = delete;
    CreditsOpener& operator=(const CreditsOpener&) = delete;

    // The credits button: the ordinary credits.
    void UnShowVuzar();
    // "/vuzar": the credits with the hidden picture.
    void ShowVuzar();
    // Either, as the table's credits hook passes it.
    void Open(bool hiddenPicture) { hiddenPicture ? ShowVuzar() : UnShowVuzar(); }

    // The shown look's credits picture; the look change swaps it and then calls SetNewSizes.
    QPixmap& CreditsPic();
    void SetNewSizes(int look);

    // The window while it exists.
    Credits* Window() const { return window_.data(); }
    // At the program's end.
    void Unload();

  private:
    Credits& Prepared();

    int look_;
    QPixmap picture_; // null until first needed
    QPointer<Credits> window_;
};

} // namespace zolu
