#pragma once

#include <QFrame>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

namespace zolu {

class ImageButton;

// One frame of the table's menus: a rounded plate with a title, drawn in the
// colours of the window look.
//
// Two kinds share the plate. The table's own frames (its menu and kick frames,
// and the holders the menus below are put into) take the size the table gives
// them and rule a thin line under the title. A menu (sound, skin, sound and
// skin) sets its title in a band with a close button in its corner and dresses
// the labels, lists and boxes it holds in the look's colours; all menus share
// one size so that, stacked at the same spot, the one on top covers the others
// whole.
class MenuPanel : public QFrame {
    Q_OBJECT

  public:
    enum class Kind { TableFrame, Menu };

    static constexpr QSize kSize{284, 219};
    static constexpr QSize kButtonSize{164, 28};

    MenuPanel(const QString& objectName, const QString& title, QWidget* parent, Kind kind = Kind::Menu);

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
    void PaintTableFrame(QPainter& p) const;
    void PaintMenu(QPainter& p) const;

    QString title_;
    Kind kind_;
    int look_ = 1;
    std::vector<Button> buttons_;
};

// The style sheet of the look for what a panel holds: check boxes, labels and lists.
QString MenuPanelStyle(int look);
// The look's colours for the check and option boxes inside `holder`.
void PaintBoxes(QWidget* holder, int look);

} // namespace zolu
