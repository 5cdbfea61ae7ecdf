#pragma once
// A drawing target that writes what plot items draw as the one ENTITIES
// section of a DXF file: lines, closed line loops, triangles and
// quadrilaterals become LINE, POLYLINE/VERTEX and 3DFACE entities on the
// layer last named by setLabel; points, colours, lighting, matrices,
// textures, lists, text and picking have no place in it and are ignored.
// Only the model-point form setVertex(DVect3) gives vertices.
//
//   begin kind     entities, n the vertices since begin
//   Lines          LINE for each pair
//   LineLoop       POLYLINE (closed), a VERTEX per vertex, SEQEND
//   LineStrip      LINE from the previous vertex, from n = 2
//   Triangles      3DFACE (a, b, c, c) for each three, newest first
//   TriangleStrip  3DFACE (v, v-1, v-2) from n = 3
//   TriangleFan,
//   Polygon        3DFACE (v, v-1, first, first) from n = 3
//   Quads          3DFACE for each four, newest first
//   QuadStrip      3DFACE (v, v-1, v-3, v-2) for each pair from n = 4
//
// Group codes are two blanks and the code, each item on its own line;
// coordinates keep 15 significant digits. The constructor writes the
// section's header, the destructor its end and the end of file.

#include "cassel/RenderTarget.h"

#include <QTextStream>

class QIODevice;

namespace morvel3d {

class RenderTargetDXF : public RenderTarget {
public:
    // device must outlive the target; view may be null.
    RenderTargetDXF(QIODevice* device, IView* view, const DCube& modelExtent);
    ~RenderTargetDXF() override;
    RenderTargetDXF(const RenderTargetDXF&) = delete;
    RenderTargetDXF& operator=(const RenderTargetDXF&) = delete;

    void setSketchMode(bool) override {}
    void setTimedSketch() override {}
    bool getSketchMode() const override { return false; }
    bool getPickingMode() const override { return false; }
    QSize getWindowSize() const override { return QSize(1024, 768); }
    QSize getViewportSize() const override { return QSize(1024, 768); }
    IView* getIView() override { return view_; }
    QColor getBackgroundColor() const override { return Qt::black; }
    QColor getCurrentColor() const override { return Qt::black; }
    bool getVertexArraysOK() const override { return false; }
    bool getVertexBufferObjectsOK() const override { return false; }
    bool getOpenGLValid() const override { return false; }
    bool getSupports2D() const override { return false; }
    bool isOnScreen() const override { return false; }
    DCube getModelExtent() const override { return extent_; }

    void reset() override {}
    void setState(unsigned, bool) override {}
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
    void translate(const DVect3&) override {}
    void scale(const DVect3&) override {}
    void rotate(double, const DVect3&) override {}
    void multiply(const double[16]) override {}
    void pushMatrix() override {}
    void popMatrix() override {}

    DVect3 windowToReal(const DVect3&) override { return DVect3(0, 0, 0); }
    DVect3 windowToReal(const QPoint&, double) override { return DVect3(0, 0, 0); }
    DVect3 realToWindow(const DVect3&) override { return DVect3(0, 0, 0); }
    DVect2 windowToViewport(const QPoint&) override { return DVect2(0, 0); }
    void setupTwoDimensionalTransformation(double) override {}
    void pushAll() override {}
    void popAll() override {}
    void pushAttributes(unsigned) override {}
    void popAttributes() override {}
    // The layer of the entities that follow.
    void setLabel(const QString& label) override { layer_ = label; }
    void getModelViewMatrix(double*) override {}
    void clearRender() override {}

    void begin(Object kind) override;
    void end() override;
    void setVertexNormal(const DVect3&) override {}
    void setVertexTexture1(double) override {}
    void setVertex(int, int) override {}
    void setVertex(double, double) override {}
    void setVertex(double, double, double) override {}
    void setVertex(const DVect3& point) override;
    void setVertex(const DVect2&) override {}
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
    // Group code and value, each on its own line.
    void item(int code, const QString& value);
    // The point block with index k (group codes 10 + k, 20 + k, 30 + k).
    void writePoint(const DVect3& p, int k);
    void writeLine(const DVect3& a, const DVect3& b);
    void writeQuad(const DVect3& a, const DVect3& b, const DVect3& c, const DVect3& d);
    void writeTriangle(const DVect3& a, const DVect3& b, const DVect3& c) { writeQuad(a, b, c, c); }

    QTextStream stream_;
    IView* view_;
    DCube extent_;
    QString layer_;
    int kind_ = -1; // none before the first begin
    int count_ = 0;
    int group_ = 0;
    DVect3 first_, current_, back1_, back2_, back3_;
};

} // namespace morvel3d
