#include "options/ui/FilteredLineEdit.h"

#include "common/Text1255.h"

#include <QFocusEvent>
#include <QValidator>

#include <algorithm>

namespace zolu {
namespace {

class KeyFilterValidator final : public QValidator {
  public:
    explicit KeyFilterValidator(QObject* parent) : QValidator(parent) {}

    void SetRule(KeyFilter filter, int maxLength) {
        filter_ = filter;
        maxLength_ = maxLength;
    }

    // `pos` is the cursor after the edit, so what just came in ends there.
    State validate(QString& input, int& pos) const override {
        QString kept;
        kept.reserve(input.size());
        int newPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (Accepts(input[i]))
                kept += input[i];
            else if (i < pos)
                --newPos;
        }
        if (maxLength_ > 0 && kept.size() > maxLength_) {
            const qsizetype excess = kept.size() - maxLength_;
            const qsizetype cut = std::min<qsizetype>(excess, newPos);
            kept.remove(newPos - cut, cut);
            newPos -= static_cast<int>(cut);
            kept.truncate(maxLength_);
        }
        input = kept;
        pos = newPos;
        return Acceptable;
    }

  private:
    bool Accepts(QChar c) const {
        if (!filter_) return true;
        const std::string byte = ToWire(QString(c));
        if (byte.size() != 1 || (byte[0] == '?' && c != u'?')) return false;
        return KeepAccepted(byte, filter_).size() == 1;
    }

    KeyFilter filter_ = nullptr;
    int maxLength_ = 0;
};

} // namespace

FilteredLineEdit::FilteredLineEdit(QWidget* parent) : QLineEdit(parent) {}

void FilteredLineEdit::SetRule(KeyFilter filter, int maxLength) {
    auto* guard = findChild<KeyFilterValidator*>(QString(), Qt::FindDirectChildrenOnly);
    if (!guard) guard = new KeyFilterValidator(this);
    guard->SetRule(filter, maxLength);
    setValidator(guard);
}

void FilteredLineEdit::SetMaskedWhenIdle(bool masked) {
    masked_ = masked;
    setEchoMode(masked && !hasFocus() ? Password : Normal);
}

void FilteredLineEdit::focusInEvent(QFocusEvent* event) {
    if (masked_) setEchoMode(Normal);
    QLineEdit::focusInEvent(event);
}

void FilteredLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (masked_) setEchoMode(Password);
    // A focus change inside a menu (the field's own context menu) is no leaving.
    if (event->reason() != Qt::PopupFocusReason) emit Left();
}

} // namespace zolu
