#pragma once

#include "options/KeyFilters.h"

#include <QLineEdit>

namespace zolu {

// A text field guarded by one of the key filters and a length. Every way text
// gets in (keys, pasting, dropping, undo) passes the same filter: characters it
// refuses are dropped and the rest is kept, then whatever does not fit is cut
// from the end of what came in. Characters with no Windows-1255 byte are
// refused, since the field's text ends up as such bytes.
//
// A masked field (the game password) shows its text only while it has the
// keyboard focus.
class FilteredLineEdit final : public QLineEdit {
    Q_OBJECT
  public:
    explicit FilteredLineEdit(QWidget* parent = nullptr);

    // A null filter lets every character in; a length of 0 sets no limit.
    // (QLineEdit's own length limit would cut pasted text before the filter
    // sees it.)
    void SetRule(KeyFilter filter, int maxLength);
    void SetMaskedWhenIdle(bool masked);

  signals:
    // The field lost the keyboard focus.
    void Left();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    bool masked_ = false;
};

} // namespace zolu
