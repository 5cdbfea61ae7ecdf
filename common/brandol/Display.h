#pragma once
// The 3-D display: a QOpenGLWidget with a compatibility-profile context
// that is its own OpenGL render target. It holds the plot items and the
// camera (View) and draws in fixed steps that a plot page overrides:
//
//   paintGL (window) -> paintGL (target) -> calcPortExtent, render (target)
//   render: frame defaults, clear, viewport = port, view matrices, then
//           every active item twice: opaque parts (useAlpha false), then
//           translucent parts (useAlpha true, blending on, depth read-only)
//
// Items number their pickable objects from 1 (0 is the background) in
// item order; pick reads the numbers under a point from a frame drawn in
// picking mode. renderImage draws a frame of any size into a framebuffer
// object (makeCurrent, bind, viewport, paint, toImage), restoring the
// context and the window size on every path; a display that was never
// shown draws through a context of its own on an off-screen surface.
//
// The mouse turns the view (left drag; with Ctrl about the screen normal),
// pans it (right drag) and moves in and out (wheel; Shift for fine steps);
// Ctrl+R resets it, S snaps it to 15° steps, the arrow keys turn it by 5°.
// Mouse, wheel and key events go first to the current interactive target
// (the display target's, else the one set with setInteractiveTarget); the
// view takes only what the target does not use.
//
// A display target draws after the items, its objects numbered after
// theirs; while it is exclusive it draws in place of the items and its
// model extent is the view's.

#include "brandol/RenderTargetOpenGL.h"
#include "brandol/View.h"

#include "cassel/PickObject.h"

#include <QList>
#include <QOpenGLWidget>
#include <QPointer>
#include <QVector>

class QDataStream;
class QPainter;
class QTimer;

namespace morvel3d {

class ClipBoxList;
class CutPlaneList;
class DisplayProperties;
class DisplayTarget;
class InteractiveTarget;
class InteractiveTargetManipulate;
class PlotItem;

// The plot items of a display, in drawing order; a destroyed item drops
// out.
class DisplayItems {
public:
    int size() const;
    // The item at index, or null.
    PlotItem* get(int index) const;
    int indexOf(const PlotItem* item) const;

private:
    friend class Display;
    void prune() const;
    mutable QList<QPointer<PlotItem>> items_;
};

class Display : public QOpenGLWidget, public RenderTargetOpenGL {
    Q_OBJECT

public:
    // Compatibility profile, OpenGL 2.1, 24-bit depth, 8-bit stencil, no
    // multisampling (frames are reproducible).
    static QSurfaceFormat defaultFormat();

    explicit Display(QWidget* parent = nullptr);
    ~Display() override;

    View* getView() const { return view_; }
    // The cut planes and clip boxes that cut the display's items (children
    // of the display).
    CutPlaneList* getCutPlaneList() const { return cutPlanes_; }
    ClipBoxList* getClipBoxList() const { return clipBoxes_; }
    const DisplayItems& getPlotItemList() const { return items_; }
    // The display becomes the item's parent; it draws from the next frame.
    void addPlotItem(PlotItem* item);
    // The item is no longer drawn (and no longer a child); false when it
    // was not here.
    bool removePlotItem(PlotItem* item);
    void setBackgroundColor(const QColor& color);
    // Not owned; a destroyed target counts as none.
    void setDisplayTarget(DisplayTarget* target);
    DisplayTarget* getDisplayTarget() const;
    // The page's own target of events (a tool, a plot item, a cut plane);
    // a drag of the previous one is aborted. Not owned.
    void setInteractiveTarget(InteractiveTarget* target);
    // The target given to setInteractiveTarget while it lives, or null.
    InteractiveTarget* getInteractiveTarget() const;
    // Where the events go now: the display target's, else the page's own;
    // null when there is none.
    InteractiveTarget* currentInteractiveTarget() const;

    // RenderTarget
    IView* getIView() override { return view_; }
    QWidget* getDisplayWidget() override { return this; }
    DCube getModelExtent() const override;
    void setCursor(const QCursor& cursor) override { QWidget::setCursor(cursor); }
    void resetView() override { view_->reset(true); }
    void regenerateAll() override;
    void setSketchMode(bool on) override { view_->setSketchMode(on); }
    void setTimedSketch() override { view_->startTimedSketch(); }
    bool getSketchMode() const override { return view_->getSketchMode(); }

    // The drawing steps.
    virtual void initializeGL(RenderTarget* target);
    virtual void paintGL(RenderTarget* target);
    virtual void render(RenderTarget* target, bool picking);
    // Draws the view into painter (a page adds its titles and legend
    // unless baseOnly).
    virtual void renderDevice(QPainter& painter, RenderTarget* target, bool baseOnly);
    // The part of the window the scene fills (port()); the base fills the
    // whole window.
    virtual void calcPortExtent();
    // The OpenGL context is lost or replaced: items forget what they keep
    // in it.
    virtual void resetGLContext(RenderTarget* target);
    virtual void renderViewPlane(RenderTarget*) {}
    virtual void initializePainter(QPainter* painter, const QSize& size, RenderTarget* target);
    virtual void save(QDataStream& stream) const;
    // Throws Exception on a damaged or newer block; the display is then
    // unchanged.
    virtual void restore(QDataStream& stream);
    virtual void addDisplayControls(QWidget*) {}
    virtual DisplayProperties* createDisplayProperties() { return nullptr; }
    // The display's properties, or null.
    virtual DisplayProperties* getDisplayProperties() const { return nullptr; }

    // A rectangle of window pixels with y up (QRect::top() the lower edge)
    // as painter coordinates (y down) of the window.
    QRect extentToRect(const QRect& extent) const;
    // The edges of rect chosen by the flags, with pen.
    static void drawOutline(QPainter& painter, const QRect& rect, const QPen& pen, bool rightEdge, bool leftEdge,
                            bool topEdge, bool bottomEdge);

    // The scene's rectangle in window pixels, from the lower left.
    const QRect& port() const { return port_; }
    void setPort(const QRect& port) { port_ = port; }

    // A frame of size pixels drawn off screen; null when no context could
    // be made or the size is empty.
    QImage renderImage(const QSize& size);
    // What lies within radius pixels of point (widget coordinates), the
    // nearest first.
    QVector<PickObject> pick(const QPoint& point, int radius = 3);
    // The mouse-over lines of what lies at point: a pick, then each item
    // that drew a picked object, nearest first, adds its processMouseOver
    // lines once. Empty over the background or without a context.
    QStringList mouseOverInfo(const QPoint& point);
    // The model point drawn at point (widget coordinates): the scene is
    // drawn off screen and the depth under the point taken back to model
    // space. False where nothing is drawn or without a context.
    virtual bool getSurfacePosition(const QPoint& point, DVect3* position);

    static constexpr int mouseOverDelayMs = 300;

public slots:
    void requestRender();
    // The OpenGL vendor, renderer and version of the display's context in
    // a message box.
    void showSystemInfo();

signals:
    // An item was added or removed.
    void plotitemsChanged();
    // A setting of the display itself changed (background).
    void displayChanged();
    // The legend of the display was shown or hidden.
    void legendShowChanged(bool show);
    // An item of the display was switched on or off, or its range changed.
    void plotitemsActiveChanged();
    void plotitemsRangeChanged();
    // After plotitemsChanged for the item just added.
    void plotItemAdded(morvel3d::PlotItem* item);
    // The pointer came to rest over the scene (no button held) for
    // mouseOverDelayMs: mouseOverInfo there.
    void mouseOverMessage(const QStringList& info);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    friend class ContextScope;
    struct Range {
        QPointer<PlotItem> item;
        unsigned first;
        unsigned next;
    };

    View* view_;
    CutPlaneList* cutPlanes_;
    ClipBoxList* clipBoxes_;
    DisplayItems items_;
    QVector<Range> ranges_;
    QPointer<DisplayTarget> displayTarget_;
    unsigned targetFirst_ = 0;
    unsigned targetEnd_ = 0;
    InteractiveTargetManipulate* manipulate_;
    QRect port_;
    QPoint last_;
    QTimer* mouseOver_;
    QPoint restingAt_;
    bool leftDrag_ = false;
    bool rightDrag_ = false;
    QMetaObject::Connection contextLost_;
};

} // namespace morvel3d
