#pragma once

#include <QLineEdit>

namespace zolu {

// The chat input line (ChatMessageTXT). Whatever way text arrives - typed,
// pasted, dropped - only what the chat's key filter (FilterTextKey) admits is
// kept, and never more than `maxLength` characters.
class ChatLine final : public QLineEdit {
    Q_OBJECT
  public:
    explicit ChatLine(int maxLength, QWidget* parent = nullptr);
};

} // namespace zolu
