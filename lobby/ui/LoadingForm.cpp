#include "lobby/ui/LoadingForm.h"

#include "lobby/ui/StartUp.h"
#include "ui/WindowArt.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace zolu {

LoadingForm::LoadingForm(const QString& configsPath, QWidget* parent) : FramelessWindow(parent) {
    setObjectName(QStringLiteral("LoadingForm"));
    setWindowTitle(QStringLiteral("ZOLU"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kLook1Size);

    loadingPic_ = new QLabel(this);
    loadingPic_->setObjectName(QStringLiteral("LoadingPic"));
    loadingPic_->setGeometry(QRect(QPoint(0, 0), kLook2Size));
    loadingPic_->hide();

    // Whatever goes wrong with the file, the splash quietly keeps look 1.
    // Only the picture shown is painted: the other one would never be seen.
    look2_ = SplashShowsLook2(ReadFirstRecord(configsPath));
    if (look2_) {
        loadingPic_->setPixmap(art::SplashPicture(2));
        loadingPic_->show();
        setFixedSize(kLook2Size);
    } else {
        SetBackground(art::SplashPicture(1));
    }
    CentreOnScreen();
}

void LoadingForm::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

} // namespace zolu
