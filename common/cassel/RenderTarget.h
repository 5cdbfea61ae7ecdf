#pragma once
// The drawing interface of plot items. Plot items draw their model geometry
// through it in model coordinates (metres, x east, y north, z up); the
// display's OpenGL target (brandol's RenderTargetOpenGL) turns the calls
// into OpenGL of a compatibility-profile context, other targets write files
// (DXF) or ignore what they cannot hold. State numbers (setState,
// setBlendFunction, setPolygonMode, setMatrixMode, ...) are OpenGL's codes.
//
// Picking: while getPickingMode() is true the target draws object numbers
// instead of colours. An item gives each pickable object its number with
// setColor(unsigned) before drawing it; every other colour call is then
// ignored, so an item draws the same calls in both modes.

#include "gorsk/Vector.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cmath>

class QCursor;
class QFont;
class QWidget;

namespace morvel3d {

class IView;

class RenderTarget {
public:
    // Primitive kinds of begin.
    enum Object {
        Points = 0,
        Lines = 1,
        LineLoop = 2,
        LineStrip = 3,
        Triangles = 4,
        TriangleStrip = 5,
        TriangleFan = 6,
        Quads = 7,
        QuadStrip = 8,
        Polygon = 9
    };
    // Depth (window z, 0 near to 1 far) of the two-dimensional window
    // transformation drawn in front of the scene.
    static constexpr double near_win_ = 0.001;

    virtual ~RenderTarget() = default;

    // Point (j, i) of a unit sphere of n rings: ring i from the pole
    // (0, 0, -1) (i = 0) to (0, 0, 1) (i = n) at latitude -90 + 180 i / n
    // degrees, step j of 2n round from the x axis towards y (step 2n meets
    // step 0).
    static DVect3 pointOnSphere(int n, int j, int i) {
        const double pi = 3.14159265358979323846;
        if (n < 1) return DVect3(0, 0, -1);
        if (i <= 0) return DVect3(0, 0, -1);
        if (i >= n) return DVect3(0, 0, 1);
        const double latitude = -0.5 * pi + pi * i / n, longitude = pi * j / n;
        return DVect3(std::cos(latitude) * std::cos(longitude), std::cos(latitude) * std::sin(longitude),
                      std::sin(latitude));
    }

    // Sketch drawing: items may leave out details while the view moves.
    virtual void setSketchMode(bool on) = 0;
    // Sketch for a short while (a click on a view control).
    virtual void setTimedSketch() = 0;
    virtual bool getSketchMode() const = 0;
    virtual bool getPickingMode() const = 0;
    // Size of the window drawn into and of the viewport the scene fills.
    virtual QSize getWindowSize() const = 0;
    virtual QSize getViewportSize() const = 0;
    virtual IView* getIView() = 0;
    virtual QColor getBackgroundColor() const = 0;
    virtual QColor getCurrentColor() const = 0;
    virtual bool getVertexArraysOK() const = 0;
    virtual bool getVertexBufferObjectsOK() const = 0;
    virtual bool getOpenGLValid() const = 0;
    // True when renderText and the two-dimensional transformation work.
    virtual bool getSupports2D() const = 0;
    virtual bool isOnScreen() const = 0;
    // Union of the extents of what is drawn, in model coordinates.
    virtual DCube getModelExtent() const = 0;

    // Back to the default drawing state.
    virtual void reset() = 0;
    virtual void setState(unsigned capability, bool on) = 0;
    // Packed 0xAARRGGBB; in picking mode the object number of what follows.
    virtual void setColor(unsigned value) = 0;
    virtual void setColor(const QColor& color, quint8 alpha) = 0;
    virtual void setColor(double red, double green, double blue, double alpha) = 0;
    virtual void setPointSize(double size) = 0;
    virtual void setLineStipple(int factor, quint16 pattern) = 0;
    virtual void setLineWidth(double width) = 0;
    virtual void setPolygonMode(unsigned face, unsigned mode) = 0;
    virtual void setBlendFunction(unsigned source, unsigned destination) = 0;
    virtual void setDepthMask(bool write) = 0;
    virtual void setSmoothShadeModel(bool smooth) = 0;
    virtual void enableClipPlane(int index, bool on) = 0;
    // a x + b y + c z + d >= 0 is kept, equation = {a, b, c, d}.
    virtual void setClipPlane(int index, const double equation[4]) = 0;
    virtual void setClockwiseWinding(bool clockwise) = 0;
    virtual void setPolygonOffset(double factor, double units) = 0;
    virtual void setCullFace(unsigned face) = 0;
    virtual void setTwoSidedLighting(bool on) = 0;
    virtual void setClearColor(const QColor& color) = 0;
    virtual void enableLight(int index, bool on) = 0;
    virtual void setLightAmbient(int index, const QColor& color) = 0;
    virtual void setLightDiffuse(int index, const QColor& color) = 0;
    // Homogeneous position in eye coordinates; w = 0 gives a direction.
    virtual void setLightPosition(int index, const double position[4]) = 0;
    virtual void setViewport(int x, int y, int width, int height) = 0;

    virtual void setMatrixMode(unsigned mode) = 0;
    virtual void loadIdentity() = 0;
    virtual void setOrtho(double left, double right, double bottom, double top, double zNear, double zFar) = 0;
    // fovy in degrees.
    virtual void setPerspective(double fovy, double aspect, double zNear, double zFar) = 0;
    virtual void lookAt(const DVect3& eye, const DVect3& centre, const DVect3& up) = 0;
    virtual void translate(const DVect3& offset) = 0;
    virtual void scale(const DVect3& factors) = 0;
    // angle in degrees about axis, counter-clockwise looking down the axis.
    virtual void rotate(double angle, const DVect3& axis) = 0;
    // Column-major 4 x 4 matrix.
    virtual void multiply(const double matrix[16]) = 0;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;

    // Window coordinates: pixels from the lower left corner, z the depth
    // from 0 (near) to 1 (far).
    virtual DVect3 windowToReal(const DVect3& window) = 0;
    // A widget point (y down) at depth.
    virtual DVect3 windowToReal(const QPoint& point, double depth) = 0;
    virtual DVect3 realToWindow(const DVect3& real) = 0;
    // A widget point (y down) in viewport pixels (y up).
    virtual DVect2 windowToViewport(const QPoint& point) = 0;
    // Pixel coordinates of the window (y up) at depth for what follows.
    virtual void setupTwoDimensionalTransformation(double depth) = 0;
    // Saves and restores the attributes and both matrices.
    virtual void pushAll() = 0;
    virtual void popAll() = 0;
    virtual void pushAttributes(unsigned mask) = 0;
    virtual void popAttributes() = 0;
    // Name of what follows (the layer of a DXF file).
    virtual void setLabel(const QString& label) = 0;
    virtual void getModelViewMatrix(double* matrix) = 0;
    virtual void clearRender() = 0;

    virtual void begin(Object kind) = 0;
    virtual void end() = 0;
    virtual void setVertexNormal(const DVect3& normal) = 0;
    virtual void setVertexTexture1(double s) = 0;
    virtual void setVertex(int x, int y) = 0;
    virtual void setVertex(double x, double y) = 0;
    virtual void setVertex(double x, double y, double z) = 0;
    virtual void setVertex(const DVect3& point) = 0;
    virtual void setVertex(const DVect2& point) = 0;
    virtual void setVertexEdge(bool edge) = 0;
    // Text at a model point, at window pixels (y up) and at a model point
    // aligned by Qt alignment flags.
    virtual void renderText(const DVect3& point, const QString& text, const QFont& font) = 0;
    virtual void renderText(int x, int y, const QString& text, const QFont& font) = 0;
    virtual void renderText(const DVect3& point, const QString& text, const QFont& font, int alignment) = 0;
    virtual void finish() = 0;

    // Display lists: the first of range new list names, 0 when none.
    virtual unsigned generateList(int range) = 0;
    virtual void deleteList(unsigned list, int range) = 0;
    virtual void newList(unsigned list, bool execute) = 0;
    virtual void endList() = 0;
    virtual void callList(unsigned list) = 0;

    virtual unsigned generateTexture() = 0;
    virtual void deleteTexture(unsigned texture) = 0;
    virtual void bindTexture(unsigned target, unsigned texture) = 0;
    virtual void setPixelStore(unsigned name, int value) = 0;
    virtual void setTexParameter(unsigned target, unsigned name, int value) = 0;
    virtual void setTexEnvironment(unsigned name, int value) = 0;
    // A one-dimensional RGBA texture of width texels.
    virtual void setTexImage1D(int width, const quint8* rgba) = 0;

    // Vertex arrays of doubles (colours as RGBA bytes).
    virtual void setClientState(unsigned array, bool on) = 0;
    virtual void setVertexPointer(int size, const double* data) = 0;
    virtual void setNormalPointer(const double* data) = 0;
    virtual void setEdgePointer(const unsigned char* data) = 0;
    virtual void setColorPointer(int size, const quint8* data) = 0;
    virtual void setTexturePointer(int size, const double* data) = 0;
    virtual void drawArray(Object kind, int first, int count) = 0;
    virtual unsigned generateBuffer() = 0;
    virtual void deleteBuffer(unsigned buffer) = 0;
    virtual void bindBuffer(unsigned target, unsigned buffer) = 0;
    virtual void setBufferData(unsigned target, qint64 size, const void* data, unsigned usage) = 0;

    // Quadrics (cylinders, disks, spheres); a quadric is opaque to items.
    virtual void* newQuadric() = 0;
    virtual void deleteQuadric(void* quadric) = 0;
    virtual void setQuadricNormals(void* quadric, unsigned normals) = 0;
    virtual void setQuadricDrawStyle(void* quadric, unsigned style) = 0;
    virtual void drawCylinder(void* quadric, double base, double top, double height, int slices, int stacks) = 0;
    virtual void drawDisk(void* quadric, double inner, double outer, int slices, int loops) = 0;
    virtual void drawSphere(void* quadric, double radius, int slices, int stacks) = 0;

    virtual void setCursor(const QCursor& cursor) = 0;
    virtual void resetView() = 0;
    // Every item rebuilds what it keeps (display lists, textures).
    virtual void regenerateAll() = 0;
    virtual QWidget* getDisplayWidget() = 0;
    // Interaction marks in two-dimensional window coordinates.
    virtual void renderControlPoint(const DVect2& point) = 0;
    virtual void renderOutline(const DVect2& lower, const DVect2& upper) = 0;
    virtual void setupInteractive1() = 0;
    virtual void setupInteractive2() = 0;
    // Object numbers found by the last pick.
    virtual QList<unsigned> getPIndices() = 0;
};

} // namespace morvel3d
