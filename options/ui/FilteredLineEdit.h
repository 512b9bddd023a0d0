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
    // Said in a tip under the field while the player types and a character
    // is refused or does not fit; empty: refused characters go without a word.
    void SetRefusalTip(const QString& tip) { refusalTip_ = tip; }

  signals:
    // The field lost the keyboard focus.
    void Left();
    // Something that came in was left out: refused by the filter or beyond the length.
    void Refused();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void OnRefused();

    bool masked_ = false;
    QString refusalTip_;
};

} // namespace zolu
