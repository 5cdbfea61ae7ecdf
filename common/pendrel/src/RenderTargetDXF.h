#pragma once
// A drawing target that writes what plot items draw as the one ENTITIES
// section of a DXF file: lines, closed line loops, triangles and
// quadrilaterals become LINE, POLYLINE/VERTEX and 3DFACE entities on the
// layer last named by setLabel; points, colours, lighting, matrices,
// textures, lists, text and picking have no place in it and are ignored
// (RenderTargetNull).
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

#include "cassel/RenderTargetNull.h"

#include <QTextStream>

class QIODevice;

namespace morvel3d {

class RenderTargetDXF : public RenderTargetNull {
public:
    // device must outlive the target; view may be null.
    RenderTargetDXF(QIODevice* device, IView* view, const DCube& modelExtent);
    ~RenderTargetDXF() override;
    RenderTargetDXF(const RenderTargetDXF&) = delete;
    RenderTargetDXF& operator=(const RenderTargetDXF&) = delete;

    QSize getWindowSize() const override { return QSize(1024, 768); }
    QSize getViewportSize() const override { return QSize(1024, 768); }
    IView* getIView() override { return view_; }
    QColor getBackgroundColor() const override { return Qt::black; }
    QColor getCurrentColor() const override { return Qt::black; }
    DCube getModelExtent() const override { return extent_; }

    // The layer of the entities that follow.
    void setLabel(const QString& label) override { layer_ = label; }
    void begin(Object kind) override;
    void end() override;
    using RenderTargetNull::setVertex;
    void setVertex(const DVect3& point) override;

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
