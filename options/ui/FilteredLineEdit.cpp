/*
 * Gives a QLineEdit a validator that rewrites each proposed text instead of rejecting it.
 * Characters the key filter refuses are dropped, and any excess over the length limit is cut from
 * just before the cursor, which is where new text ends. The result is always reported as
 * Acceptable, so the edit goes ahead with the trimmed text. When anything was left out, the
 * validator calls back into the field, which emits Refused and may show its tip. Focus changes
 * switch a masked field between password and normal echo, and they emit Left.
 */
#include "options/ui/FilteredLineEdit.h"

#include "common/Text1255.h"

#include <QFocusEvent>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <functional>

namespace zolu {
namespace {

class KeyFilterValidator final : public QValidator {
  public:
    explicit KeyFilterValidator(QObject* parent) : QValidator(parent) {}

    void SetRule(KeyFilter filter, int maxLength) {
        filter_ = filter;
        maxLength_ = maxLength;
    }
    void SetRefusalHandler(std::function<void()> refused) { refused_ = std::move(refused); }

    // `pos` is the cursor after the edit, so what just came in ends there.
    State validate(QString& input, int& pos) const override {
        QString kept;
        kept.reserve(input.size());
        int newPos = pos;
        // A refused character before the cursor moves the cursor back one place: input "ab1c" with
        // pos 4 and '1' refused gives "abc" with pos 3.
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (Accepts(input[i]))
                kept += input[i];
            else if (i < pos)
                --newPos;
        }
        // Cut from what ends at the cursor. With a limit of 5, input "abcdxyz" and pos 7 give
        // excess 2, so "xy"… is trimmed to "abcdx" with pos 5. With a limit of 3, "abcde" and pos
        // 1 lose only "a", and truncate then cuts the rest to "bcd".
        if (maxLength_ > 0 && kept.size() > maxLength_) {
            const qsizetype excess = kept.size() - maxLength_;
            const qsizetype cut = std::min<qsizetype>(excess, newPos);
            kept.remove(newPos - cut, cut);
            newPos -= static_cast<int>(cut);
            kept.truncate(maxLength_);
        }
        const bool refused = kept.size() != input.size();
        input = kept;
        pos = newPos;
        if (refused && refused_) refused_();
        return Acceptable;
    }

  private:
    bool Accepts(QChar c) const {
        if (!filter_) return true;
        const std::string byte = ToWire(QString(c));
        // A one-byte '?' from any character other than '?' itself is taken as a character with no
        // byte, so it is refused.
        if (byte.size() != 1 || (byte[0] == '?' && c != u'?')) return false;
        return KeepAccepted(byte, filter_).size() == 1;
    }

    KeyFilter filter_ = nullptr;
    int maxLength_ = 0;
    std::function<void()> refused_;
};

} // namespace

FilteredLineEdit::FilteredLineEdit(QWidget* parent) : QLineEdit(parent) {}

void FilteredLineEdit::SetRule(KeyFilter filter, int maxLength) {
    // Later calls reuse the existing validator, so the refusal handler is connected only once and
    // only the rule changes.
    auto* guard = findChild<KeyFilterValidator*>(QString(), Qt::FindDirectChildrenOnly);
    if (!guard) {
        guard = new KeyFilterValidator(this);
        guard->SetRefusalHandler([this] { OnRefused(); });
    }
    guard->SetRule(filter, maxLength);
    setValidator(guard);
}

void FilteredLineEdit::OnRefused() {
    emit Refused();
    // Only someone typing or pasting here wants to know; text set from a
    // file is cut quietly.
    if (!refusalTip_.isEmpty() && hasFocus())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), refusalTip_, this, QRect(), 4000);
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
