/*
 * Gives a RenderTarget whose overrides share no state: what a setter receives is dropped, so a
 * later query cannot reflect it, and push/pop, begin/end and newList/endList pairs are neither
 * counted nor matched. Calls may therefore come in any order. Handles come back as 0 and pointers
 * as null, and the calls that take them back ignore them. No override forwards to another, so a
 * derived class sees only the calls it overrides itself.
 */
#pragma once
// A drawing target that draws nothing: every call is ignored and every query
// answers empty (null sizes, colours and view, zero points, false). Targets
// that keep or write only part of what is drawn (files, test recorders)
// derive from it and override the calls they use.

#include "cassel/RenderTarget.h"

namespace morvel3d {

// Holds no data members, so a derived class keeps whatever state it needs. The override keyword
// turns a changed signature in RenderTarget into a compile error here instead of a silent new
// overload.
class RenderTargetNull : public RenderTarget {
public:
    void setSketchMode(bool) override {}
    void setTimedSketch() override {}
    // Stays false even after setSketchMode(true), because the setter keeps nothing; a derived
    // class that needs the mode overrides both.
    bool getSketchMode() const override { return false; }
    bool getPickingMode() const override { return false; }
    // A default QSize is -1 by -1, not 0 by 0, and its isValid() is false. Code that computes an
    // aspect ratio or a scale from it has to test for that first.
    QSize getWindowSize() const override { return {}; }
    QSize getViewportSize() const override { return {}; }
    // Callers must test for null before they use the view.
    IView* getIView() override { return nullptr; }
    // A default QColor is invalid: isValid() is false, although its red, green and blue read as 0
    // like black.
    QColor getBackgroundColor() const override { return {}; }
    QColor getCurrentColor() const override { return {}; }
    // A derived class that wants geometry as arrays or buffers has to answer true here or in the
    // next query and also override the pointer, buffer and drawArray calls below.
    bool getVertexArraysOK() const override { return false; }
    bool getVertexBufferObjectsOK() const override { return false; }
    bool getOpenGLValid() const override { return false; }
    bool getSupports2D() const override { return false; }
    bool isOnScreen() const override { return false; }
    DCube getModelExtent() const override { return {}; }

    void reset() override {}
    void setState(unsigned, bool) override {}
    // The three setColor forms are independent, so a class that records colours overrides each of
    // them. Overriding just one hides the others by name for calls made through the derived type.
    void setColor(unsigned) override {}
    void setColor(const QColor&, quint8) override {}
    void setColor(double, double, double, double) override {}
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
    // Transformations are not accumulated: after translate, scale or rotate the conversions below
    // still give zero points.
    void translate(const DVect3&) override {}
    void scale(const DVect3&) override {}
    void rotate(double, const DVect3&) override {}
    void multiply(const double[16]) override {}
    void pushMatrix() override {}
    void popMatrix() override {}

    // The result does not depend on the argument, so a round trip is lossy: (5,6,7) through
    // realToWindow and back gives (0,0,0).
    DVect3 windowToReal(const DVect3&) override { return DVect3(0, 0, 0); }
    DVect3 windowToReal(const QPoint&, double) override { return DVect3(0, 0, 0); }
    DVect3 realToWindow(const DVect3&) override { return DVect3(0, 0, 0); }
    DVect2 windowToViewport(const QPoint&) override { return DVect2(0, 0); }
    void setupTwoDimensionalTransformation(double) override {}
    void pushAll() override {}
    void popAll() override {}
    void pushAttributes(unsigned) override {}
    void popAttributes() override {}
    void setLabel(const QString&) override {}
    // Writes nothing to the array, so the caller's sixteen values stay as they were; a caller that
    // reads them afterwards must have initialised them.
    void getModelViewMatrix(double*) override {}
    void clearRender() override {}

    void begin(Object) override {}
    void end() override {}
    void setVertexNormal(const DVect3&) override {}
    void setVertexTexture1(double) override {}
    // The integer form does not pass on to the double forms, nor the vector forms to the
    // coordinate ones; a recorder of vertices needs all five.
    void setVertex(int, int) override {}
    void setVertex(double, double) override {}
    void setVertex(double, double, double) override {}
    void setVertex(const DVect3&) override {}
    void setVertex(const DVect2&) override {}
    void setVertexEdge(bool) override {}
    void renderText(const DVect3&, const QString&, const QFont&) override {}
    void renderText(int, int, const QString&, const QFont&) override {}
    void renderText(const DVect3&, const QString&, const QFont&, int) override {}
    void finish() override {}

    // 0 is also what OpenGL returns when it can make no list, so a caller that takes 0 for "no
    // list yet" will ask again on each drawing.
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
    // The array pointers are neither read nor kept, so this class puts no demand on how long the
    // caller's arrays live.
    void setVertexPointer(int, const double*) override {}
    void setNormalPointer(const double*) override {}
    void setEdgePointer(const unsigned char*) override {}
    void setColorPointer(int, const quint8*) override {}
    void setTexturePointer(int, const double*) override {}
    // Does not expand the array into setVertex calls; a class that overrides only setVertex misses
    // geometry drawn this way.
    void drawArray(Object, int, int) override {}
    unsigned generateBuffer() override { return 0; }
    void deleteBuffer(unsigned) override {}
    void bindBuffer(unsigned, unsigned) override {}
    void setBufferData(unsigned, qint64, const void*, unsigned) override {}

    // The null handle may be passed to the quadric calls below, which ignore it.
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
    // Null means there is no widget to use as a parent or to repaint.
    QWidget* getDisplayWidget() override { return nullptr; }
    void renderControlPoint(const DVect2&) override {}
    void renderOutline(const DVect2&, const DVect2&) override {}
    void setupInteractive1() override {}
    void setupInteractive2() override {}
    QList<unsigned> getPIndices() override { return {}; }
};

} // namespace morvel3d
