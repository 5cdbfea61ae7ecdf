#pragma once
// The base of the page tools that pick points on the model in turn: each
// point follows the pointer until a left click fixes it; once all are fixed
// the kind's result box is shown. A right click starts over.
//
// Point count for n points: 2k + 1 while point k follows the pointer,
// 2k + 2 once it is fixed, 2n when all are fixed; 0 nothing. A following
// point that leaves the model drops back to fixed (the count falls by one).

#include "InteractiveTargetPlotPage.h"

namespace morvel3d {

class InformationBox;

class InteractiveTargetPoints : public InteractiveTargetPlotPage {
    Q_OBJECT

public:
    static constexpr int maximumPoints = 3;

    // points is 1 .. maximumPoints.
    InteractiveTargetPoints(QObject* parent, QObject* page, int points);
    ~InteractiveTargetPoints() override;

    bool mousePressEvent(RenderTarget* target, QMouseEvent* event) override;
    int getModeFromPosition(RenderTarget* target, const QPoint& pos) override;

    int getPointCount() const { return count_; }

protected:
    // The point a left click fixes; by default the next one (the first
    // again once all are fixed).
    virtual int pointToFix() const;
    // The rows of the result box, all points fixed.
    virtual void fillResultBox(InformationBox* box) const = 0;

    const int points_;
    int count_ = 0;
    DVect3 point_[maximumPoints] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

} // namespace morvel3d
