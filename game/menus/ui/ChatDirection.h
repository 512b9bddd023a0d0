#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QRadioButton;

namespace zolu {

class ImageButton;

// The writing direction of the chat. Look 1 offers two captions to click
// ("Left to right --->", "<--- Right to left"); look 2 has the buttons
// ChangeENG and ChangeHBR in their place, which do the same. The chat box and
// its input field live in the table window: attach them and they follow.
class ChatDirection final : public QWidget {
    Q_OBJECT

  public:
    explicit ChatDirection(QWidget* parent);

    // ChatTXT and ChatMessageTXT (line edits or text edits); they take the
    // direction at once and on every change.
    void AttachChat(QWidget* chatTXT, QWidget* chatMessageTXT);

    void SetLook(int look);

    // Left to right (aligned left) or right to left (aligned right).
    Qt::LayoutDirection Direction() const { return direction_; }
    void SetDirection(Qt::LayoutDirection direction);

    QRadioButton* LeftToRight() const { return leftToRight_; }
    QRadioButton* RightToLeft2() const { return rightToLeft_; }
    ImageButton* ChangeENG() const { return english_; }
    ImageButton* ChangeHBR() const { return hebrew_; }

    // Aligns and orients one text field for the direction.
    static void ApplyDirection(QWidget* field, Qt::LayoutDirection direction);

  signals:
    void DirectionChanged(Qt::LayoutDirection direction);

  private:
    void ShowDirection();

    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    int look_ = 1;
    std::vector<QPointer<QWidget>> chat_;
    QRadioButton* leftToRight_;
    QRadioButton* rightToLeft_;
    ImageButton* english_;
    ImageButton* hebrew_;
};

} // namespace zolu
