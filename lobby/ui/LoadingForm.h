#pragma once

#include "ui/FramelessWindow.h"

#include <QString>

class QLabel;

namespace zolu {

// The splash. It shows the look-1 start-up picture (300 x 400) unless the first
// record of Configs.ini asks for look 2, in which case it uncovers the look-2
// picture and takes its size (425 x 227). It closes itself into a deferred
// delete, so whoever closes it may do so from any handler.
class LoadingForm : public FramelessWindow {
    Q_OBJECT

  public:
    static constexpr QSize kLook1Size{300, 400};
    static constexpr QSize kLook2Size{425, 227};

    explicit LoadingForm(const QString& configsPath, QWidget* parent = nullptr);

    bool ShowsLook2() const { return look2_; }
    QLabel* LoadingPic() const { return loadingPic_; }

  private:
    void CentreOnScreen();

    QLabel* loadingPic_ = nullptr;
    bool look2_ = false;
};

} // namespace zolu
