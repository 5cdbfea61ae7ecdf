#pragma once
// The base of display targets that hold several targets on a stack (not
// owned) and pass the page's requests to them from the top down, stopping
// after the first exclusive one. A destroyed target leaves the stack.
// Concrete stacks give the operations left abstract here.

#include "brandol/DisplayTarget.h"

#include <QList>

namespace morvel3d {

class DisplayTargetStack : public DisplayTarget {
    Q_OBJECT

public:
    explicit DisplayTargetStack(QObject* parent = nullptr);
    ~DisplayTargetStack() override;

    // Null is ignored.
    void push(DisplayTarget* target);
    // The top target, taken off; null for an empty stack.
    DisplayTarget* pop();
    const QList<DisplayTarget*>& targets() const { return targets_; }

    bool isExclusive() const override;
    void regenerateRequired() override;
    // The last answer of the targets walked, stopping at the first true.
    bool getRegenerate() const override;
    void generate(RenderTarget* target) override;
    // The union of the walked targets' extents.
    DCube getExtent() const override;
    // Each walked target from the same number; the last one's result.
    unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    void renderCaption(QPainter& painter, LegendBase* legend) override;
    // The first one a walked target gives.
    InteractiveTarget* getInteractiveTarget() override;

private slots:
    void notifyOfTargetDestruction(QObject* object);

private:
    // The targets from the top down to the first exclusive one.
    QList<DisplayTarget*> walked() const;

    QList<DisplayTarget*> targets_;
};

} // namespace morvel3d
