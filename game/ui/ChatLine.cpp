#include "game/ui/ChatLine.h"

#include "common/Text1255.h"
#include "options/KeyFilters.h"

#include <QValidator>

namespace zolu {
namespace {

// A character is kept when it has a Windows-1255 byte that the chat filter admits.
bool Admitted(QChar c) {
    const std::string byte = ToWire(QString(c));
    const bool hasByte = byte.size() == 1 && (byte[0] != '?' || c == u'?');
    return hasByte && FilterTextKey(static_cast<unsigned char>(byte[0]));
}

class ChatFilter final : public QValidator {
  public:
    ChatFilter(int maxLength, QObject* parent) : QValidator(parent), maxLength_(maxLength) {}

    State validate(QString& input, int& pos) const override {
        QString kept;
        int cursor = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (Admitted(input[i]))
                kept += input[i];
            else if (i < pos)
                --cursor;
        }
        // What does not fit is cut from what just came in (it ends at the cursor).
        const qsizetype excess = kept.size() - maxLength_;
        if (excess > 0) {
            const qsizetype cut = std::min<qsizetype>(excess, cursor);
            kept.remove(cursor - cut, cut);
            cursor -= static_cast<int>(cut);
            kept.truncate(maxLength_);
        }
        input = kept;
        pos = cursor;
        return Acceptable;
    }

  private:
    int maxLength_;
};

} // namespace

ChatLine::ChatLine(int maxLength, QWidget* parent) : QLineEdit(parent) {
    setValidator(new ChatFilter(maxLength, this));
}

} // namespace zolu
