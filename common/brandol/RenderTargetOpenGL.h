/*
 * Declares a render target whose drawing calls act on the current context, while its getters
 * answer from members or with constants. The owner first sets window size, background and picking
 * mode, then calls setupFrame and clearRender, and only then lets the scene draw. Picking mode
 * comes before setupFrame because that call reads it to choose the GL state. The window size also
 * has to be right before points are converted, as it turns Qt's rows into GL's.
 */
#pragma once
// The OpenGL implementation of the drawing interface: every RenderTarget
// call becomes the matching call of a compatibility-profile context (fixed
// function pipeline, display lists, GLU quadrics, attribute stacks). The
// context must be current while it draws; the Display makes it so.
//
// Text is rasterised with Qt into an image and drawn with glDrawPixels at
// its window position, so it reaches on-screen and off-screen buffers
// alike. In picking mode colours become object numbers (24 bits, 0 the
// background) and lighting, blending and textures are off.

#include "cassel/RenderTarget.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>

namespace morvel3d {

class RenderTargetOpenGL : public RenderTarget {
public:
    RenderTargetOpenGL();
    ~RenderTargetOpenGL() override;

    // The flag is only stored and reported; no drawing call of this class looks at it, so
    // simplifying a sketch is up to those who draw.
    void setSketchMode(bool on) override { sketch_ = on; }
    void setTimedSketch() override {}
    bool getSketchMode() const override { return sketch_; }
    bool getPickingMode() const override { return picking_; }
    QSize getWindowSize() const override { return windowSize_; }
    QSize getViewportSize() const override { return viewport_.size(); }
    // There is no view behind this target, so callers must be ready for null, as with
    // getDisplayWidget.
    IView* getIView() override { return nullptr; }
    QColor getBackgroundColor() const override { return background_; }
    QColor getCurrentColor() const override { return current_; }
    // This and the next three answers are constants and do not query the context.
    bool getVertexArraysOK() const override { return true; }
    bool getVertexBufferObjectsOK() const override { return true; }
    bool getOpenGLValid() const override { return true; }
    bool getSupports2D() const override { return true; }
    bool isOnScreen() const override { return onScreen_; }
    // A default cube: the target keeps no record of what has been drawn.
    DCube getModelExtent() const override { return DCube(); }

    // Does the same as setupFrame, so it also sets the current colour back to black.
    void reset() override;
    void setState(unsigned capability, bool on) override;
    // The only colour overload that acts in picking mode, where it takes an object number. Drawing
    // code that should be pickable has to set its number through this one.
    void setColor(unsigned value) override;
    void setColor(const QColor& color, quint8 alpha) override;
    void setColor(double red, double green, double blue, double alpha) override;
    void setPointSize(double size) override;
    void setLineStipple(int factor, quint16 pattern) override;
    void setLineWidth(double width) override;
    void setPolygonMode(unsigned face, unsigned mode) override;
    void setBlendFunction(unsigned source, unsigned destination) override;
    void setDepthMask(bool write) override;
    void setSmoothShadeModel(bool smooth) override;
    void enableClipPlane(int index, bool on) override;
    // The plane, like a light position, is fixed by the modelview matrix at the time of the call,
    // so the order of matrix calls and these matters.
    void setClipPlane(int index, const double equation[4]) override;
    void setClockwiseWinding(bool clockwise) override;
    void setPolygonOffset(double factor, double units) override;
    void setCullFace(unsigned face) override;
    void setTwoSidedLighting(bool on) override;
    void setClearColor(const QColor& color) override;
    void enableLight(int index, bool on) override;
    void setLightAmbient(int index, const QColor& color) override;
    void setLightDiffuse(int index, const QColor& color) override;
    void setLightPosition(int index, const double position[4]) override;
    void setViewport(int x, int y, int width, int height) override;

    // The matrix calls below act on the matrix chosen here. setupTwoDimensionalTransformation
    // leaves the modelview matrix chosen, and setupFrame does too.
    void setMatrixMode(unsigned mode) override;
    void loadIdentity() override;
    void setOrtho(double left, double right, double bottom, double top, double zNear, double zFar) override;
    void setPerspective(double fovy, double aspect, double zNear, double zFar) override;
    void lookAt(const DVect3& eye, const DVect3& centre, const DVect3& up) override;
    void translate(const DVect3& offset) override;
    void scale(const DVect3& factors) override;
    void rotate(double angle, const DVect3& axis) override;
    void multiply(const double matrix[16]) override;
    void pushMatrix() override;
    void popMatrix() override;

    // This and the next two conversions need the current context, because they read its matrices;
    // windowToViewport works from members alone.
    DVect3 windowToReal(const DVect3& window) override;
    DVect3 windowToReal(const QPoint& point, double depth) override;
    DVect3 realToWindow(const DVect3& real) override;
    DVect2 windowToViewport(const QPoint& point) override;
    void setupTwoDimensionalTransformation(double depth) override;
    // Each call needs its popAll, in nested order, as GL's stacks have a limited depth.
    void pushAll() override;
    void popAll() override;
    void pushAttributes(unsigned mask) override;
    void popAttributes() override;
    void setLabel(const QString&) override {}
    void getModelViewMatrix(double* matrix) override;
    void clearRender() override;

    // Vertices go between begin and end; state changes other than per-vertex values such as
    // colour, normal and texture coordinate are errors there.
    void begin(Object kind) override;
    void end() override;
    void setVertexNormal(const DVect3& normal) override;
    void setVertexTexture1(double s) override;
    void setVertex(int x, int y) override;
    void setVertex(double x, double y) override;
    void setVertex(double x, double y, double z) override;
    void setVertex(const DVect3& point) override;
    void setVertex(const DVect2& point) override;
    void setVertexEdge(bool edge) override;
    void renderText(const DVect3& point, const QString& text, const QFont& font) override;
    // x and y are window pixels from the lower left, with y the base line. The overloads with a
    // DVect3 project the point and end up here.
    void renderText(int x, int y, const QString& text, const QFont& font) override;
    void renderText(const DVect3& point, const QString& text, const QFont& font, int alignment) override;
    void finish() override;

    unsigned generateList(int range) override;
    void deleteList(unsigned list, int range) override;
    // Calls up to endList are recorded. Lists cannot be nested, so close one before opening
    // another.
    void newList(unsigned list, bool execute) override;
    void endList() override;
    void callList(unsigned list) override;

    unsigned generateTexture() override;
    void deleteTexture(unsigned texture) override;
    void bindTexture(unsigned target, unsigned texture) override;
    void setPixelStore(unsigned name, int value) override;
    void setTexParameter(unsigned target, unsigned name, int value) override;
    void setTexEnvironment(unsigned name, int value) override;
    void setTexImage1D(int width, const quint8* rgba) override;

    // An array set by one of the pointer calls is used by drawArray only while its client state is
    // on.
    void setClientState(unsigned array, bool on) override;
    void setVertexPointer(int size, const double* data) override;
    void setNormalPointer(const double* data) override;
    void setEdgePointer(const unsigned char* data) override;
    void setColorPointer(int size, const quint8* data) override;
    void setTexturePointer(int size, const double* data) override;
    void drawArray(Object kind, int first, int count) override;
    unsigned generateBuffer() override;
    void deleteBuffer(unsigned buffer) override;
    void bindBuffer(unsigned target, unsigned buffer) override;
    void setBufferData(unsigned target, qint64 size, const void* data, unsigned usage) override;

    // The pointer is a GLUquadric in disguise. The target owns it until deleteQuadric, and the
    // calls below cast it back unchecked, so pass only what this returned.
    void* newQuadric() override;
    void deleteQuadric(void* quadric) override;
    void setQuadricNormals(void* quadric, unsigned normals) override;
    void setQuadricDrawStyle(void* quadric, unsigned style) override;
    void drawCylinder(void* quadric, double base, double top, double height, int slices, int stacks) override;
    void drawDisk(void* quadric, double inner, double outer, int slices, int loops) override;
    void drawSphere(void* quadric, double radius, int slices, int stacks) override;

    // This and the next three have nothing to act on here, as the target holds no widget or view.
    void setCursor(const QCursor&) override {}
    void resetView() override {}
    void regenerateAll() override {}
    QWidget* getDisplayWidget() override { return nullptr; }
    void renderControlPoint(const DVect2& point) override;
    void renderOutline(const DVect2& lower, const DVect2& upper) override;
    void setupInteractive1() override;
    void setupInteractive2() override;
    QList<unsigned> getPIndices() override { return pickIndices_; }

    // The window drawn into, in pixels, and the part the scene fills
    // (x, y from the lower left).
    void setWindowSize(const QSize& size) { windowSize_ = size; }
    // The rectangle last given to setViewport, which a two-dimensional transformation does not
    // alter.
    const QRect& viewport() const { return viewport_; }
    void setBackgroundColor(const QColor& color) { background_ = color; }
    void setOnScreen(bool on) { onScreen_ = on; }
    // Changes how colours, text and setState behave at once, but the GL state follows only with
    // the next setupFrame.
    void setPickingMode(bool on) { picking_ = on; }
    // The indices are only carried from the setter to getPIndices; drawing does not use them.
    void setPickIndices(const QList<unsigned>& indices) { pickIndices_ = indices; }
    // Lighting, depth test and the other defaults of a new frame.
    void setupFrame();

private:
    // A default QSize is invalid, with -1 for both sides, so set it before converting points or
    // setting up two dimensions.
    QSize windowSize_;
    QRect viewport_;
    // Used by clearRender and inverted for interactive marks; setClearColor does not change it.
    QColor background_ = Qt::white;
    // The last real colour, without the object numbers of picking. renderText draws with it,
    // ignoring its alpha.
    QColor current_ = Qt::black;
    bool sketch_ = false;
    bool picking_ = false;
    bool onScreen_ = true;
    QList<unsigned> pickIndices_;
    // The quadrics still owned, entered by newQuadric and removed by deleteQuadric; the destructor
    // frees the rest.
    QList<void*> quadrics_;
};

} // namespace morvel3d
