#pragma once

#include "options/OptionsController.h"
#include "options/OptionsTarget.h"
#include "ui/FramelessWindow.h"
#include "ui/WindowArt.h"

#include <QComboBox>
#include <QPixmap>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace zolu {

class FilteredLineEdit;
class ImageButton;

// The options dialog's window. It shows what its controller holds and hands
// every edit and click to it; whether it is shown is the controller's call too
// (OptionsController::Open, OKCMD, CancelCMD).
class Options : public FramelessWindow, public OptionsView {
    Q_OBJECT
  public:
    // `controller` must outlive the window. It is made in window look `look`.
    explicit Options(OptionsController& controller, QWidget* parent = nullptr, int look = 1);
    ~Options() override;

    // Window look 1 or 2 (background and colours; OK and Cancel move).
    void SetLook(int look);
    int Look() const { return look_; }
    // The look's colours and places without its background picture: the
    // program's look change exchanges the picture itself.
    void SetNewSizes(int look);
    // OKCMD and CancelCMD are picture buttons: their pictures of a look. The
    // program's look change trades them with its picture store; SetLook paints them.
    static constexpr QSize kOkSize{96, 28};
    static art::ButtonPictures OKPictures(int look);
    static art::ButtonPictures CancelPictures(int look);
    ImageButton* OKCMD() const { return ok_; }
    ImageButton* CancelCMD() const { return cancel_; }

    // The background picture of a look, at the window's size.
    QPixmap PaintPicture(int look) const;
    const QPixmap& Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);

    // OptionsView
    void ShowWarning(const std::string& text) override;
    std::optional<std::string> AskText(const std::string& prompt) override;
    void CopyToClipboard(const std::string& text) override;
    void Changed() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* BuildGamePanel();
    QWidget* BuildConnectionPanel();
    QWidget* BuildProxyPanel();
    QWidget* BuildBanListPanel();
    FilteredLineEdit* MakeField(OptionsField field, const char* name, QWidget* parent);
    QCheckBox* MakeBox(OptionsBox box, const char* name, const char* caption, QWidget* parent);
    QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent);
    void ShowState();
    // The caption of the title strip and of the window.
    void SetCaption(const QString& caption);
    static int SelectedRow(const QListWidget* list);

    OptionsController& controller_;
    int look_ = 1;
    bool showing_ = false;
    QPixmap picture_;

    QLabel* caption_ = nullptr;
    QWidget* body_ = nullptr; // everything below the title strip
    ImageButton* closeButton_ = nullptr;
    ImageButton* minimiseButton_ = nullptr;

    QStackedWidget* panels_ = nullptr;
    std::array<QWidget*, 4> pages_{};           // by OptionsPanel
    std::array<FilteredLineEdit*, 9> fields_{}; // by OptionsField
    std::array<QCheckBox*, 9> boxes_{};         // by OptionsBox
    std::array<QRadioButton*, 2> winMode_{};
    std::array<QRadioButton*, 2> gameMode_{};
    QComboBox* botLevel_ = nullptr;
    QGroupBox* winModeFrame_ = nullptr;
    QGroupBox* gameModeFrame_ = nullptr;
    QGroupBox* proxySettings_ = nullptr;
    QListWidget* ipList_ = nullptr;
    QListWidget* banList_ = nullptr;
    ImageButton* ok_ = nullptr;
    ImageButton* cancel_ = nullptr;
    QHBoxLayout* okRow_ = nullptr;
};

} // namespace zolu
