#pragma once
// The manipulate tool of a page: it passes the page's mouse and key events
// and its drawing of marks to the interactive target the user selected
// (a plot item, a cut plane, the legend), and does nothing while none is
// selected. A selected target that is destroyed counts as none (the
// target must be a QObject for that; one that is not cannot be selected).

#include "cassel/InteractiveTarget.h"

#include <QObject>
#include <QPointer>

namespace morvel3d {

class InteractiveTargetManipulate : public QObject, public InteractiveTarget {
    Q_OBJECT

public:
    explicit InteractiveTargetManipulate(QObject* parent = nullptr);
    ~InteractiveTargetManipulate() override;

    // Makes target the one the events go to (null: none); an ongoing drag
    // of the previous target is aborted. False when target is not a
    // QObject, or already the current one.
    bool setCurrentTarget(InteractiveTarget* target, RenderTarget* render = nullptr);
    InteractiveTarget* getCurrentTarget() const;

    bool wheelEvent(RenderTarget* target, QWheelEvent* event) override;
    bool mousePressEvent(RenderTarget* target, QMouseEvent* event) override;
    bool mouseReleaseEvent(RenderTarget* target, QMouseEvent* event) override;
    bool mouseDoubleClickEvent(RenderTarget* target, QMouseEvent* event) override;
    bool mouseMoveEvent(RenderTarget* target, QMouseEvent* event) override;
    void enterEvent(RenderTarget* target) override;
    void leaveEvent(RenderTarget* target) override;
    bool keyPressEvent(RenderTarget* target, QKeyEvent* event) override;
    bool keyReleaseEvent(RenderTarget* target, QKeyEvent* event) override;
    bool contextMenuEvent(RenderTarget* target, QContextMenuEvent* event) override;
    void interactiveRender(RenderTarget* target) override;
    QString getInteractiveMessage() const override;
    DCube getInteractiveExtent() const override;

signals:
    void currentTargetChanged();

private:
    InteractiveTarget* target_ = nullptr;
    QPointer<QObject> guard_;
};

} // namespace morvel3d
