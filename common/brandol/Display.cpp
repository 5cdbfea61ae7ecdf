/*
 * Draws plot items and an optional display target with OpenGL, and finds what lies under a point
 * by drawing again. The widget's paint, image export, picking and depth lookup all pass through
 * render; the last three draw into a framebuffer object, under a ContextScope and a TargetState
 * that put back what was there. Each frame hands out number ranges, kept in ranges_, targetFirst_
 * and targetEnd_, which pick needs to turn pixels into objects. Input is offered to the
 * interactive target first and otherwise moves the view, except that a running drag of the view
 * keeps its moves and release.
 */
#include "brandol/Display.h"

#include "brandol/DisplayTarget.h"
#include "brandol/InteractiveTargetManipulate.h"

#include "cassel/ClipBoxList.h"
#include "cassel/CutPlaneList.h"
#include "cassel/GlConstants.h"
#include "cassel/PlotItem.h"
#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <QDataStream>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QPen>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <map>

namespace morvel3d {

// Makes a context current for drawing outside paintGL: the display's own
// when it has one, else a context of its own on an off-screen surface (whose
// display lists die with it). Whatever was current before is current again
// afterwards.
class ContextScope {
public:
    explicit ContextScope(Display* display) : display_(display) {
        previous_ = QOpenGLContext::currentContext();
        previousSurface_ = previous_ ? previous_->surface() : nullptr;
        if (display->context() && display->isValid()) {
            display->makeCurrent();
            ok_ = QOpenGLContext::currentContext() == display->context();
            return;
        }
        context_ = new QOpenGLContext;
        context_->setFormat(Display::defaultFormat());
        surface_ = new QOffscreenSurface;
        surface_->setFormat(Display::defaultFormat());
        surface_->create();
        ok_ = context_->create() && surface_->isValid() && context_->makeCurrent(surface_);
        // Nothing of the items exists in the fresh context yet, so they are initialized for it
        // before the first frame.
        if (ok_) display->initializeGL(display);
    }
    ~ContextScope() {
        if (context_) {
            if (ok_) {
                // The items let go of what they made in this context while it is still current;
                // once it is deleted they could no longer do so.
                display_->resetGLContext(display_);
                context_->doneCurrent();
            }
            delete context_;
            delete surface_;
        } else if (ok_) {
            display_->doneCurrent();
        }
        if (previous_ && previousSurface_) previous_->makeCurrent(previousSurface_);
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
    bool ok() const { return ok_; }

private:
    Display* display_;
    QOpenGLContext* previous_ = nullptr;
    QSurface* previousSurface_ = nullptr;
    QOpenGLContext* context_ = nullptr;
    QOffscreenSurface* surface_ = nullptr;
    bool ok_ = false;
};

namespace {

// Restores what an off-screen frame changes of the target.
class TargetState {
public:
    explicit TargetState(RenderTargetOpenGL* target)
        : target_(target), size_(target->getWindowSize()), onScreen_(target->isOnScreen()),
          picking_(target->getPickingMode()) {}
    // Runs on early returns and exceptions as well, so a failed pick cannot leave the display in
    // picking mode.
    ~TargetState() {
        target_->setWindowSize(size_);
        target_->setOnScreen(onScreen_);
        target_->setPickingMode(picking_);
    }
    TargetState(const TargetState&) = delete;
    TargetState& operator=(const TargetState&) = delete;

private:
    RenderTargetOpenGL* target_;
    QSize size_;
    bool onScreen_;
    bool picking_;
};

} // namespace

// Items deleted elsewhere leave a null QPointer and are dropped before counting, so later indices
// move up: of A, B and C with B deleted, size is 2 and C is at 1. An index is good only until the
// next deletion.
int DisplayItems::size() const {
    prune();
    return items_.size();
}

PlotItem* DisplayItems::get(int index) const {
    prune();
    return index >= 0 && index < items_.size() ? items_[index].data() : nullptr;
}

int DisplayItems::indexOf(const PlotItem* item) const {
    prune();
    for (int i = 0; i < items_.size(); ++i)
        if (items_[i] == item) return i;
    return -1;
}

void DisplayItems::prune() const { items_.removeAll(QPointer<PlotItem>()); }

QSurfaceFormat Display::defaultFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    // The compatibility profile keeps the fixed-function calls and display lists, which a core
    // profile lacks.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSamples(0);
    return format;
}

Display::Display(QWidget* parent)
    : QOpenGLWidget(parent), view_(new View(this)), cutPlanes_(new CutPlaneList(this)),
      clipBoxes_(new ClipBoxList(this)), manipulate_(new InteractiveTargetManipulate(this)) {
    setFormat(defaultFormat());
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and the mouse-over timer would
    // never start.
    setMouseTracking(true);
    mouseOver_ = new QTimer(this);
    mouseOver_->setSingleShot(true);
    mouseOver_->setInterval(mouseOverDelayMs);
    connect(mouseOver_, &QTimer::timeout, this, [this] {
        if (isVisible() && !leftDrag_ && !rightDrag_) emit mouseOverMessage(mouseOverInfo(restingAt_));
    });
    connect(view_, &View::anythingChanged, this, &Display::requestRender);
    connect(view_, &View::sketchModeChanged, this, &Display::requestRender);
}

Display::~Display() {
    // the context goes with the widget's base, after this object's part
    disconnect(contextLost_);
    // The items are children of this object and outlive its context, which the QOpenGLWidget
    // destructor destroys first, so they release what they hold in it here.
    if (context() && isValid()) {
        makeCurrent();
        resetGLContext(this);
        doneCurrent();
    }
}

// Takes ownership through the parent; a null or already listed item changes nothing. The view
// learns the new extent before the signals go out, so receivers find the display up to date.
void Display::addPlotItem(PlotItem* item) {
    if (!item || items_.indexOf(item) >= 0) return;
    item->setParent(this);
    items_.items_ << item;
    connect(item, &PlotItem::renderRequired, this, &Display::requestRender);
    connect(item, &PlotItem::activeChanged, this, &Display::plotitemsActiveChanged);
    connect(item, &PlotItem::rangeChanged, this, &Display::plotitemsRangeChanged);
    view_->setModelExtent(getModelExtent());
    requestRender();
    emit plotitemsChanged();
    emit plotItemAdded(item);
}

// Hands the item back without a parent, so the caller owns it from then on. It leaves the list
// before the view's new extent is taken, and it is reset with the context current, as freeing
// OpenGL objects requires.
bool Display::removePlotItem(PlotItem* item) {
    const int at = items_.indexOf(item);
    if (at < 0) return false;
    items_.items_.removeAt(at);
    disconnect(item, nullptr, this, nullptr);
    if (context() && isValid()) {
        makeCurrent();
        item->reset(this);
        doneCurrent();
    }
    item->setParent(nullptr);
    view_->setModelExtent(getModelExtent());
    requestRender();
    emit plotitemsChanged();
    return true;
}

void Display::setBackgroundColor(const QColor& color) {
    if (color == getBackgroundColor()) return;
    RenderTargetOpenGL::setBackgroundColor(color);
    requestRender();
    emit displayChanged();
}

void Display::setDisplayTarget(DisplayTarget* target) {
    if (target == displayTarget_) return;
    if (displayTarget_) disconnect(displayTarget_, nullptr, this, nullptr);
    displayTarget_ = target;
    // 0 to 0 is an empty range, so no number maps to the new target until a frame has given it
    // some.
    targetFirst_ = targetEnd_ = 0;
    if (target) connect(target, &DisplayTarget::renderRequired, this, &Display::requestRender);
    requestRender();
}

DisplayTarget* Display::getDisplayTarget() const { return displayTarget_; }

void Display::setInteractiveTarget(InteractiveTarget* target) {
    if (manipulate_->getCurrentTarget() != target) manipulate_->setCurrentTarget(target, this);
}

InteractiveTarget* Display::getInteractiveTarget() const { return manipulate_->getCurrentTarget(); }

// An interactive target offered by the display target wins; otherwise manipulate_ stands in for
// the target set on it. Null means that events fall through to the view.
InteractiveTarget* Display::currentInteractiveTarget() const {
    if (displayTarget_)
        if (InteractiveTarget* t = displayTarget_->getInteractiveTarget()) return t;
    return manipulate_->getCurrentTarget() ? manipulate_ : nullptr;
}

DCube Display::getModelExtent() const {
    // render leaves the items out under an exclusive target, so they do not count for the extent
    // either.
    if (displayTarget_ && displayTarget_->isExclusive()) return displayTarget_->getModelExtent();
    DCube extent;
    for (int i = 0; i < items_.size(); ++i)
        if (PlotItem* item = items_.get(i); item && item->isActive()) extent.expand(item->getModelExtent());
    return extent;
}

void Display::regenerateAll() {
    if (context() && isValid()) {
        makeCurrent();
        resetGLContext(this);
        doneCurrent();
    }
    requestRender();
}

// update only schedules a paint, so several calls before the event loop runs give one frame.
void Display::requestRender() { update(); }

void Display::initializeGL() {
    initializeGL(this);
    // This runs again when the widget gets a new context, for example after moving to another
    // window; the old connection goes first, so one remains.
    disconnect(contextLost_);
    contextLost_ = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        resetGLContext(this);
        doneCurrent();
    });
}

void Display::initializeGL(RenderTarget* target) {
    for (int i = 0; i < items_.size(); ++i)
        if (PlotItem* item = items_.get(i)) item->initialize(target);
}

void Display::resetGLContext(RenderTarget* target) {
    for (int i = 0; i < items_.size(); ++i)
        if (PlotItem* item = items_.get(i)) item->reset(target);
}

void Display::resizeGL(int, int) {}

void Display::paintGL() {
    // Widget sizes are in logical units, the framebuffer in device pixels: 800 by 600 at ratio 1.5
    // gives 1200 by 900.
    setWindowSize(size() * devicePixelRatioF());
    setOnScreen(true);
    paintGL(this);
}

void Display::paintGL(RenderTarget* target) {
    // Needs the window size the caller has just set.
    calcPortExtent();
    render(target, false);
}

void Display::calcPortExtent() { port_ = QRect(QPoint(0, 0), getWindowSize()); }

// Draws one frame in a fixed order: clear, view, opaque items, display target, translucent parts,
// interaction marks. The ranges are rebuilt each time, so they describe the latest frame, on
// screen or off.
void Display::render(RenderTarget* target, bool) {
    target->reset();
    target->setViewport(0, 0, getWindowSize().width(), getWindowSize().height());
    target->clearRender();
    target->setViewport(port_.x(), port_.y(), port_.width(), port_.height());
    view_->setModelExtent(getModelExtent());
    view_->apply(target, port_.size());

    ranges_.clear();
    DisplayTarget* displayTarget = displayTarget_;
    const bool exclusive = displayTarget && displayTarget->isExclusive();
    // 0 stays free for the background, which pick skips.
    unsigned next = 1;
    for (int i = 0; i < items_.size() && !exclusive; ++i) {
        PlotItem* item = items_.get(i);
        if (!item || !item->isActive()) continue;
        target->pushAll();
        const unsigned first = next;
        try {
            // An item returns the first number it did not use. Starting at 1 and returning 5, it
            // owns 1 to 4 and the following item starts at 5; max keeps a smaller return value
            // from running into ranges already given out.
            next = std::max(first, item->render(target, false, first));
        } catch (...) {
            target->popAll();
            throw;
        }
        target->popAll();
        ranges_ << Range{item, first, next};
    }
    if (displayTarget) {
        if (displayTarget->getRegenerate()) displayTarget->generate(target);
        targetFirst_ = next;
        targetEnd_ = next = std::max(next, displayTarget->render(target, false, next));
    }
    // translucent parts over the opaque scene, without hiding each other
    target->setState(glBlend, true);
    target->setBlendFunction(glSrcAlpha, glOneMinusSrcAlpha);
    target->setDepthMask(false);
    for (const Range& r : ranges_) {
        if (!r.item) continue;
        target->pushAll();
        try {
            // The first number of the opaque pass is used again, so a translucent part is picked
            // as the same item.
            r.item->render(target, true, r.first);
        } catch (...) {
            target->popAll();
            // glClear leaves the depth buffer alone while depth writes are off, so the mask must
            // be back on before the next frame is cleared.
            target->setDepthMask(true);
            throw;
        }
        target->popAll();
    }
    if (displayTarget) {
        try {
            displayTarget->render(target, true, targetFirst_);
        } catch (...) {
            target->setDepthMask(true);
            throw;
        }
    }
    target->setDepthMask(true);
    target->setState(glBlend, false);
    // Drawn with depth writes on again, and left out of picking frames, where its colours would
    // read as object numbers.
    if (InteractiveTarget* interactive = currentInteractiveTarget(); interactive && !target->getPickingMode()) {
        target->pushAll();
        try {
            interactive->interactiveRender(target);
        } catch (...) {
            target->popAll();
            throw;
        }
        target->popAll();
    }
}

void Display::initializePainter(QPainter* painter, const QSize&, RenderTarget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
}

void Display::renderDevice(QPainter& painter, RenderTarget*, bool) {
    // A painter without a device gives an invalid size, which renderImage answers with a null
    // image, so nothing is painted.
    const QSize size = painter.device() ? QSize(painter.device()->width(), painter.device()->height()) : QSize();
    const QImage frame = renderImage(size);
    if (!frame.isNull()) painter.drawImage(QPoint(0, 0), frame);
}

QImage Display::renderImage(const QSize& size) {
    if (size.isEmpty()) return QImage();
    // The order of these locals matters: destructors run backwards, so the buffer is deleted and
    // the target's state put back while the context is still current.
    ContextScope scope(this);
    if (!scope.ok()) return QImage();
    TargetState state(this);
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(0);
    QOpenGLFramebufferObject buffer(size, format);
    if (!buffer.isValid() || !buffer.bind()) return QImage();
    setWindowSize(size);
    setOnScreen(false);
    setPickingMode(false);
    QImage image;
    pushAll(); // the context's attributes as the screen frame left them
    try {
        paintGL(this);
        image = buffer.toImage();
    } catch (...) {
        popAll();
        buffer.release();
        throw;
    }
    popAll();
    buffer.release();
    // Drops whatever alpha blending left in the frame, so the picture is opaque.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Draws the scene with object numbers as colours, reads the square around the point and maps the
// numbers back through the ranges of that same frame. The radius counts device pixels: 2 looks at
// 5 by 5 of them.
QVector<PickObject> Display::pick(const QPoint& point, int radius) {
    const QSize size = this->size() * devicePixelRatioF();
    if (size.isEmpty()) return {};
    QImage frame;
    {
        ContextScope scope(this);
        if (!scope.ok()) return {};
        TargetState state(this);
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        // Averaged samples along an edge would read as a number belonging to something else: half
        // 4 and half 8 gives 6.
        format.setSamples(0);
        QOpenGLFramebufferObject buffer(size, format);
        if (!buffer.isValid() || !buffer.bind()) return {};
        setWindowSize(size);
        setOnScreen(false);
        setPickingMode(true);
        try {
            paintGL(this);
            frame = buffer.toImage();
        } catch (...) {
            buffer.release();
            throw;
        }
        buffer.release();
    }
    // every number within the radius, nearest first
    const QPoint centre = point * devicePixelRatioF();
    std::map<unsigned, int> nearest;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = centre + QPoint(dx, dy);
            if (!frame.rect().contains(p)) continue;
            // The low 24 bits are the number; the mask removes the alpha byte.
            const unsigned number = frame.pixel(p) & 0xFFFFFFu;
            if (number == 0) continue;
            // The squared distance is enough for ordering; of several pixels with the same number
            // the nearest counts.
            const int d = dx * dx + dy * dy;
            auto it = nearest.find(number);
            if (it == nearest.end() || d < it->second) nearest[number] = d;
        }
    std::vector<std::pair<int, unsigned>> order;
    for (const auto& [number, d] : nearest)
        order.emplace_back(d, number);
    // Pairs sort by distance and then by the lower number, so ties come out the same each time.
    std::sort(order.begin(), order.end());
    QList<unsigned> numbers;
    QVector<PickObject> found;
    for (const auto& [d, number] : order) {
        numbers << number;
        for (const Range& r : ranges_)
            if (r.item && number >= r.first && number < r.next) {
                found += r.item->getPickObjects({number});
                // Ranges do not overlap, so the search ends at the first hit.
                break;
            }
        if (displayTarget_ && number >= targetFirst_ && number < targetEnd_)
            found += displayTarget_->getPickObjects({number});
    }
    setPickIndices(numbers);
    return found;
}

QStringList Display::mouseOverInfo(const QPoint& point) {
    // pick also refills ranges_ and the indices read below, so it must come first.
    if (pick(point).isEmpty()) return {};
    QStringList lines;
    QList<const PlotItem*> asked;
    for (const unsigned number : getPIndices())
        for (const Range& r : ranges_)
            if (r.item && number >= r.first && number < r.next) {
                // An item hit through several numbers, such as 3 and 4 of a range 1 to 4, is asked
                // once.
                if (!asked.contains(r.item.data())) {
                    asked << r.item.data();
                    lines += r.item->processMouseOver(this, point);
                }
                break;
            }
    return lines;
}

// Reads the depth under the point from an off-screen frame and turns it back into scene
// coordinates. position is written only when the result is true.
bool Display::getSurfacePosition(const QPoint& point, DVect3* position) {
    const QSize size = this->size() * devicePixelRatioF();
    if (size.isEmpty() || !position) return false;
    ContextScope scope(this);
    if (!scope.ok()) return false;
    TargetState state(this);
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(0);
    QOpenGLFramebufferObject buffer(size, format);
    if (!buffer.isValid() || !buffer.bind()) return false;
    setWindowSize(size);
    setOnScreen(false);
    setPickingMode(true); // the items only, no interaction marks
    const QPoint p = point * devicePixelRatioF();
    // OpenGL counts rows from the bottom: in a frame 600 high, row 10 from the top is y 589.
    const int x = p.x(), y = size.height() - 1 - p.y();
    bool found = false;
    try {
        paintGL(this);
        if (x >= 0 && y >= 0 && x < size.width() && y < size.height()) {
            GLfloat depth = 1.0f;
            QOpenGLContext::currentContext()->functions()->glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT,
                                                                        &depth);
            // A depth of 1 is the far end, which is what a pixel keeps when nothing was drawn
            // there.
            if (depth < 1.0f) {
                // the scene's matrices are in place after the items' pass
                *position = windowToReal(DVect3(x + 0.5, y + 0.5, depth)); // the pixel's centre
                found = true;
            }
        }
    } catch (...) {
        buffer.release();
        throw;
    }
    buffer.release();
    return found;
}

void Display::showSystemInfo() {
    QString text = tr("No OpenGL context.");
    if (context() && isValid()) {
        makeCurrent();
        QOpenGLFunctions* f = context()->functions();
        auto str = [f](GLenum name) {
            const GLubyte* s = f->glGetString(name);
            // glGetString may return null; an empty text then takes its place.
            return s ? QString::fromLatin1(reinterpret_cast<const char*>(s)) : QString();
        };
        text =
            tr("OpenGL vendor: %1\nRenderer: %2\nVersion: %3").arg(str(GL_VENDOR), str(GL_RENDERER), str(GL_VERSION));
        doneCurrent();
    }
    QMessageBox::information(this, tr("System Info"), text, QMessageBox::Ok);
}

// Turns a rectangle counted from the bottom row into one counted from the top. With a window
// height of 100, top 10 and bottom 29 become top 70 and bottom 89; the two edges swap roles so
// that the result stays upright.
QRect Display::extentToRect(const QRect& extent) const {
    const int h = getWindowSize().height();
    return QRect(QPoint(extent.left(), h - 1 - extent.bottom()), QPoint(extent.right(), h - 1 - extent.top()));
}

void Display::drawOutline(QPainter& painter, const QRect& rect, const QPen& pen, bool rightEdge, bool leftEdge,
                          bool topEdge, bool bottomEdge) {
    painter.save();
    painter.setPen(pen);
    if (topEdge) painter.drawLine(rect.topLeft(), rect.topRight());
    if (bottomEdge) painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (leftEdge) painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (rightEdge) painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.restore();
}

void Display::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("Display"));
    stream << getBackgroundColor();
    view_->save(stream);
}

void Display::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("Display"));
    QColor background;
    stream >> background;
    // the view checks its own block; a failure leaves the display as it was
    View probe;
    probe.restore(stream);
    block.end();
    if (stream.status() != QDataStream::Ok || !background.isValid())
        throw Exception("The Display block holds values out of range.");
    // The base class's setter is called directly, so displayChanged is not emitted here.
    RenderTargetOpenGL::setBackgroundColor(background);
    view_->assign(probe);
    requestRender();
}

void Display::mousePressEvent(QMouseEvent* event) {
    // A press the target takes starts no drag of the view, so the moves and the release that
    // follow are offered to the target as well.
    if (InteractiveTarget* t = currentInteractiveTarget(); t && t->mousePressEvent(this, event)) {
        requestRender();
        event->accept();
        return;
    }
    last_ = event->pos();
    leftDrag_ = event->button() == Qt::LeftButton;
    rightDrag_ = event->button() == Qt::RightButton;
    if (leftDrag_ || rightDrag_) {
        view_->setDragging(true);
        view_->setSketchMode(true);
    }
    QOpenGLWidget::mousePressEvent(event);
}

void Display::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->pos();
    if (leftDrag_)
        view_->rotateByDrag(last_, pos, size(), event->modifiers() & Qt::ControlModifier);
    else if (rightDrag_)
        view_->translateByDrag(last_, pos, size(), DVect3());
    else if (InteractiveTarget* t = currentInteractiveTarget(); t && t->mouseMoveEvent(this, event))
        requestRender();
    // Each move without buttons restarts the countdown, so the message comes only after the mouse
    // has rested.
    if (event->buttons() == Qt::NoButton) {
        restingAt_ = pos;
        mouseOver_->start();
    } else {
        mouseOver_->stop();
    }
    last_ = pos;
    QOpenGLWidget::mouseMoveEvent(event);
}

void Display::mouseReleaseEvent(QMouseEvent* event) {
    if (leftDrag_ || rightDrag_) {
        view_->setDragging(false);
        view_->setSketchMode(false);
        leftDrag_ = rightDrag_ = false;
    } else if (InteractiveTarget* t = currentInteractiveTarget(); t && t->mouseReleaseEvent(this, event)) {
        requestRender();
        event->accept();
        return;
    }
    QOpenGLWidget::mouseReleaseEvent(event);
}

void Display::mouseDoubleClickEvent(QMouseEvent* event) {
    if (InteractiveTarget* t = currentInteractiveTarget(); t && t->mouseDoubleClickEvent(this, event)) {
        requestRender();
        event->accept();
        return;
    }
    QOpenGLWidget::mouseDoubleClickEvent(event);
}

void Display::wheelEvent(QWheelEvent* event) {
    // The view steps only if no target took the event; an ordinary wheel reports 120 per notch.
    if (InteractiveTarget* t = currentInteractiveTarget(); !t || !t->wheelEvent(this, event))
        view_->wheelStep(event->angleDelta().y(), event->modifiers() & Qt::ShiftModifier);
    requestRender();
    event->accept();
}

void Display::keyReleaseEvent(QKeyEvent* event) {
    if (InteractiveTarget* t = currentInteractiveTarget(); t && t->keyReleaseEvent(this, event)) {
        event->accept();
        return;
    }
    QOpenGLWidget::keyReleaseEvent(event);
}

// The interactive target sees the key first. Of the rest, break passes a key on to the base class,
// which lets the parent have it, while return consumes it: R works here only with Ctrl, S only
// without.
void Display::keyPressEvent(QKeyEvent* event) {
    if (InteractiveTarget* t = currentInteractiveTarget(); t && t->keyPressEvent(this, event)) {
        requestRender();
        event->accept();
        return;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_R:
        if (!control) break;
        view_->reset(true);
        return;
    case Qt::Key_S:
        if (control) break;
        view_->snap(15.0);
        return;
    case Qt::Key_Left:
        view_->rotate(DVect3(0.0, -5.0, 0.0));
        return;
    case Qt::Key_Right:
        view_->rotate(DVect3(0.0, 5.0, 0.0));
        return;
    case Qt::Key_Up:
        view_->rotate(DVect3(-5.0, 0.0, 0.0));
        return;
    case Qt::Key_Down:
        view_->rotate(DVect3(5.0, 0.0, 0.0));
        return;
    default:
        break;
    }
    QOpenGLWidget::keyPressEvent(event);
}

} // namespace morvel3d
