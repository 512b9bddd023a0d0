#pragma once

#include "SkinDraft.h"

#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>

class QFileSystemModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;

namespace skinmaker {

// A picture that reports a left click.
class PictureBox : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The skin maker's one window. Like every window of ZOLU it has no system
// title bar: it draws its own minimise and close buttons and is dragged by
// its background.
class SkinMakerWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SkinMakerWindow(const QString& startFolder, QWidget* parent = nullptr);

    SkinDraft& Draft() { return draft_; }

    // The file-open dialog; tests put a stand-in here.
    using PictureChooser = std::function<QString(QWidget* parent, const QString& folder)>;
    void SetPictureChooser(PictureChooser chooser) { chooser_ = std::move(chooser); }

    void ChoosePicture(int slot);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void ShowSection(int section);
    void ShowLog(const Outcome& outcome);
    void ChooseFolder(const QString& folder);
    void Save();
    void Load();
    void ResetCards();

    SkinDraft draft_;
    PictureChooser chooser_;
    QString pictureFolder_;
    QListWidget* List1 = nullptr;
    QLabel* Section = nullptr;
    std::array<QLabel*, kSlots> Preview{};
    std::array<PictureBox*, kSlots> Pic{};
    QLineEdit* SkinName = nullptr;
    QTreeView* Dir1 = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QLineEdit* PathText = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* SAVEcmd = nullptr;
    QPushButton* LOADcmd = nullptr;
    QPushButton* ResetCMD = nullptr;
};

} // namespace skinmaker
