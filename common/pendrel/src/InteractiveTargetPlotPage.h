#pragma once
// The base of the page tools: a tool the plot module registers once and of
// which every page gets its own copy (clone) with an action in the module's
// tool bar (createAction). Triggering the action on makes the copy ask to
// become its page's interactive target (hasBeenActivated).
//
// The tools find the model under the pointer with the page's
// Display::getSurfacePosition; surfacePosition is the one place they ask.

#include "cassel/InteractiveTarget.h"

#include <QObject>

class QAction;

namespace morvel3d {

class InteractiveTargetPlotPage : public QObject, public InteractiveTarget {
    Q_OBJECT

public:
    InteractiveTargetPlotPage(QObject* parent, QObject* page);
    ~InteractiveTargetPlotPage() override;

    QObject* getPage() const { return page_; }
    QAction* getAction() const { return action_; }
    void setAction(QAction* action) { action_ = action; }

    virtual InteractiveTargetPlotPage* clone(QObject* page) const = 0;
    virtual QAction* createAction(QObject* parent) const = 0;

public slots:
    // On: asks to become the page's interactive target.
    void onTrigger(bool on);

signals:
    void hasBeenActivated(morvel3d::InteractiveTarget* target);

protected:
    // The model point under a widget point; false off the model or
    // without a page.
    virtual bool surfacePosition(RenderTarget* target, const QPoint& point, DVect3* position);
    // Redraws the page.
    void updatePage();
    // The radius of the marks: 2.5 % of the view's radius.
    static double markRadius(RenderTarget* target);
    static void renderSphere(RenderTarget* target, const DVect3& centre, double radius);

private:
    QObject* page_;
    QAction* action_ = nullptr;
};

} // namespace morvel3d
