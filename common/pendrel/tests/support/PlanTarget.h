#pragma once
// A drawing target without a window for tests: the model's x and y shown
// in plan, pixelsPerMetre pixels per metre, about the window point of the model's
// origin (window y up, depth 0.5 at z = 0, falling by 0.1 per metre
// towards the viewer at +z). It keeps the primitives drawn (kind, colour and
// vertices) and the state calls' balance; every other call does nothing.

#include "cassel/RenderTarget.h"

#include <QVector>

class PlanTarget : public morvel3d::RenderTarget {
public:
    struct Primitive {
        Object kind;
        QColor color;
        int alpha;
        QVector<DVect3> vertices;
    };

    QSize window{400, 300};
    DVect3 centre{200, 150, 0.5};
    double pixelsPerMetre = 100.0;
    DCube extent;
    QVector<Primitive> drawn;
    int attributeDepth = 0;

    QSize getWindowSize() const override { return window; }
    DCube getModelExtent() const override { return extent; }
    bool getPickingMode() const override { return false; }
    DVect3 realToWindow(const DVect3& p) override {
        return {centre.x() + p.x() * pixelsPerMetre, centre.y() + p.y() * pixelsPerMetre, centre.z() - 0.1 * p.z()};
    }
    DVect3 windowToReal(const DVect3& w) override {
        return {(w.x() - centre.x()) / pixelsPerMetre, (w.y() - centre.y()) / pixelsPerMetre,
                (centre.z() - w.z()) / 0.1};
    }
    DVect3 windowToReal(const QPoint& p, double depth) override {
        return windowToReal(DVect3(p.x(), window.height() - 1 - p.y(), depth));
    }
    DVect2 windowToViewport(const QPoint& p) override { return {double(p.x()), double(window.height() - 1 - p.y())}; }
    void begin(Object kind) override { drawn.push_back({kind, color_, alpha_, {}}); }
    void end() override {}
    void setVertex(int x, int y) override { setVertex(DVect3(x, y, 0)); }
    void setVertex(double x, double y) override { setVertex(DVect3(x, y, 0)); }
    void setVertex(double x, double y, double z) override { setVertex(DVect3(x, y, z)); }
    void setVertex(const DVect3& p) override {
        if (!drawn.isEmpty()) drawn.back().vertices.push_back(p);
    }
    void setVertex(const DVect2& p) override { setVertex(DVect3(p.x(), p.y(), 0)); }
    void setColor(unsigned) override {}
    void setColor(const QColor& c, quint8 alpha) override {
        color_ = c;
        alpha_ = alpha;
    }
    void setColor(double r, double g, double b, double a) override {
        color_ = QColor::fromRgbF(r, g, b);
        alpha_ = int(a * 255);
    }
    void pushAttributes(unsigned) override { ++attributeDepth; }
    void popAttributes() override { --attributeDepth; }

    void setSketchMode(bool) override {}
    void setTimedSketch() override {}
    bool getSketchMode() const override { return false; }
    QSize getViewportSize() const override { return {}; }
    morvel3d::IView* getIView() override { return nullptr; }
    QColor getBackgroundColor() const override { return {}; }
    QColor getCurrentColor() const override { return {}; }
    bool getVertexArraysOK() const override { return false; }
    bool getVertexBufferObjectsOK() const override { return false; }
    bool getOpenGLValid() const override { return false; }
    bool getSupports2D() const override { return false; }
    bool isOnScreen() const override { return false; }
    void reset() override {}
    void setState(unsigned, bool) override {}
    void setPointSize(double) override {}
    void setLineStipple(int, quint16) override {}
    void setLineWidth(double) override {}
    void setPolygonMode(unsigned, unsigned) override {}
    void setBlendFunction(unsigned, unsigned) override {}
    void setDepthMask(bool) override {}
    void setSmoothShadeModel(bool) override {}
    void enableClipPlane(int, bool) override {}
    void setClipPlane(int, const double[4]) override {}
    void setClockwiseWinding(bool) override {}
    void setPolygonOffset(double, double) override {}
    void setCullFace(unsigned) override {}
    void setTwoSidedLighting(bool) override {}
    void setClearColor(const QColor&) override {}
    void enableLight(int, bool) override {}
    void setLightAmbient(int, const QColor&) override {}
    void setLightDiffuse(int, const QColor&) override {}
    void setLightPosition(int, const double[4]) override {}
    void setViewport(int, int, int, int) override {}
    void setMatrixMode(unsigned) override {}
    void loadIdentity() override {}
    void setOrtho(double, double, double, double, double, double) override {}
    void setPerspective(double, double, double, double) override {}
    void lookAt(const DVect3&, const DVect3&, const DVect3&) override {}
    void translate(const DVect3&) override {}
    void scale(const DVect3&) override {}
    void rotate(double, const DVect3&) override {}
    void multiply(const double[16]) override {}
    void pushMatrix() override {}
    void popMatrix() override {}
    void setupTwoDimensionalTransformation(double) override {}
    void pushAll() override {}
    void popAll() override {}
    void setLabel(const QString&) override {}
    void getModelViewMatrix(double*) override {}
    void clearRender() override {}
    void setVertexNormal(const DVect3&) override {}
    void setVertexTexture1(double) override {}
    void setVertexEdge(bool) override {}
    void renderText(const DVect3&, const QString&, const QFont&) override {}
    void renderText(int, int, const QString&, const QFont&) override {}
    void renderText(const DVect3&, const QString&, const QFont&, int) override {}
    void finish() override {}
    unsigned generateList(int) override { return 0; }
    void deleteList(unsigned, int) override {}
    void newList(unsigned, bool) override {}
    void endList() override {}
    void callList(unsigned) override {}
    unsigned generateTexture() override { return 0; }
    void deleteTexture(unsigned) override {}
    void bindTexture(unsigned, unsigned) override {}
    void setPixelStore(unsigned, int) override {}
    void setTexParameter(unsigned, unsigned, int) override {}
    void setTexEnvironment(unsigned, int) override {}
    void setTexImage1D(int, const quint8*) override {}
    void setClientState(unsigned, bool) override {}
    void setVertexPointer(int, const double*) override {}
    void setNormalPointer(const double*) override {}
    void setEdgePointer(const unsigned char*) override {}
    void setColorPointer(int, const quint8*) override {}
    void setTexturePointer(int, const double*) override {}
    void drawArray(Object, int, int) override {}
    unsigned generateBuffer() override { return 0; }
    void deleteBuffer(unsigned) override {}
    void bindBuffer(unsigned, unsigned) override {}
    void setBufferData(unsigned, qint64, const void*, unsigned) override {}
    void* newQuadric() override { return nullptr; }
    void deleteQuadric(void*) override {}
    void setQuadricNormals(void*, unsigned) override {}
    void setQuadricDrawStyle(void*, unsigned) override {}
    void drawCylinder(void*, double, double, double, int, int) override {}
    void drawDisk(void*, double, double, int, int) override {}
    void drawSphere(void*, double, int, int) override {}
    void setCursor(const QCursor&) override {}
    void resetView() override {}
    void regenerateAll() override {}
    QWidget* getDisplayWidget() override { return nullptr; }
    void renderControlPoint(const DVect2&) override {}
    void renderOutline(const DVect2&, const DVect2&) override {}
    void setupInteractive1() override {}
    void setupInteractive2() override {}
    QList<unsigned> getPIndices() override { return {}; }

private:
    QColor color_;
    int alpha_ = 255;
};
