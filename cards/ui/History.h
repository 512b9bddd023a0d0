#pragma once

#include "cards/HistoryModel.h"
#include "ui/FramelessWindow.h"

#include <array>
#include <cstdint>
#include <string>

class QLabel;
class QScrollBar;

namespace zolu {

class Cards;
class ImageButton;

// The "Action History" window: six places showing the newest cards put on the
// pile, with who put them, and a scroll bar back through older ones. It draws
// a `HistoryModel` that the table records into; pictures come from the table's
// card catalogue, so a change of card skin shows after `SkinUpdated`.
class History : public FramelessWindow {
    Q_OBJECT

  public:
    static constexpr int kWidth = 528;
    static constexpr int kHeight = 196;

    // Made in `look` (1 or 2): its background and close button.
    History(HistoryModel& model, const Cards& cardPack, QWidget* parent = nullptr, int look = 1);
    ~History() override;

    // The table's calls, passed on to the model.
    void ResetHistoryCards() { model_.ResetHistoryCards(); }
    void AddCard(int16_t card, std::string name, bool highlight) {
        model_.AddCard(card, std::move(name), highlight);
    }
    void SkinUpdated() { Redraw(); }

    QLabel* HistoryPic(int place) const; // 1..6
    QLabel* PutName(int place) const;    // 1..6
    QScrollBar* Scroller() const { return scroller_; }
    QLabel* GameOverPic() const { return gameOverPic_; }
    ImageButton* CloseHistoryCMD() const { return closeCMD_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Redraw();

    HistoryModel& model_;
    const Cards& cardPack_;
    std::array<QLabel*, HistoryModel::kPlaces> pics_{};
    std::array<QLabel*, HistoryModel::kPlaces> names_{};
    QScrollBar* scroller_ = nullptr;
    QLabel* gameOverPic_ = nullptr;
    ImageButton* closeCMD_ = nullptr;
};

} // namespace zolu
