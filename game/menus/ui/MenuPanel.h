#pragma once

#include <QFrame>
#include <QSize>
#include <QString>

#include <vector>

namespace zolu {

class ImageButton;

// One frame of the table's menus: a small painted panel with a title and a
// close button in its corner, drawn in the colours of the window look. All menu
// frames share one size so that, stacked at the same spot, the one on top
// covers the others whole.
class MenuPanel : public QFrame {
    Q_OBJECT

  public:
    static constexpr QSize kSize{284, 219};
    static constexpr QSize kButtonSize{164, 28};

    MenuPanel(const QString& objectName, const QString& title, QWidget* parent);

    // Repaints the panel and every picture button made by AddButton/AddCloseButton,
    // except those handed to the program's look change.
    void SetLook(int look);
    // From now on `button` (one of this panel's) gets its pictures from the
    // program's look change, which exchanges them with the picture store;
    // SetLook leaves them alone.
    void HandPicturesToLookChange(ImageButton* button);
    int Look() const { return look_; }
    const QString& Title() const { return title_; }

  protected:
    // A captioned picture button of the panel.
    ImageButton* AddButton(const QString& objectName, const QString& caption, QSize size = kButtonSize);
    // The round close button in the top-right corner.
    ImageButton* AddCloseButton(const QString& objectName);
    // Where the panel's own controls may go, below the title.
    QRect Body() const;
    // Called after the look changed, for the panel's own controls.
    virtual void LookChanged() {}

    void paintEvent(QPaintEvent* event) override;

  private:
    struct Button {
        ImageButton* button;
        QString caption; // empty: the close button
        QSize size;
        bool painted = true; // false: the look change gives its pictures
    };
    void Paint(const Button& button) const;

    QString title_;
    int look_ = 1;
    std::vector<Button> buttons_;
};

// The style sheet of the look for what a panel holds: check boxes, labels and lists.
QString MenuPanelStyle(int look);
// The look's colours for the check and option boxes inside `holder`.
void PaintBoxes(QWidget* holder, int look);

} // namespace zolu
