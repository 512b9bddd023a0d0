#pragma once

#include "game/TableView.h"

#include <QLabel>
#include <QString>

namespace zolu {

// One label of the seat chart (UserNameLBL, CardsLeftLBL, ScoreLBL): its
// palette's window and text colours are the colours the chart gives it,
// painted as a rounded tile.
class ChartLabel : public QLabel {
  public:
    using QLabel::QLabel;

    void SetColours(const LabelLook& look);

    // The whole text; the label shows as much as fits, cut with an ellipsis,
    // and then offers the whole of it as its tooltip.
    void SetFullText(const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect TextRect() const;
    void Refit();

    QString full_;
};

} // namespace zolu
