/*
 * Turns the vertices sent between begin and end into DXF entities and streams them out as soon as
 * enough have come. setVertex shifts each point into a history of four and picks the entity by the
 * kind that begin stored. count_ counts the vertices since begin and group_ those of the
 * unfinished pair, triple or four; a group still unfinished at end is dropped.
 */
#include "RenderTargetDXF.h"

#include <QIODevice>

namespace morvel3d {

RenderTargetDXF::RenderTargetDXF(QIODevice* device, IView* view, const DCube& modelExtent)
    : stream_(device), view_(view), extent_(modelExtent) {
    stream_.setRealNumberNotation(QTextStream::SmartNotation);
    stream_.setRealNumberPrecision(15);
    item(0, QStringLiteral("SECTION"));
    item(2, QStringLiteral("ENTITIES"));
}

// The flush pushes the buffered text into the device, which must still exist here.
RenderTargetDXF::~RenderTargetDXF() {
    item(0, QStringLiteral("ENDSEC"));
    item(0, QStringLiteral("EOF"));
    stream_.flush();
}

void RenderTargetDXF::item(int code, const QString& value) { stream_ << "  " << code << '\n' << value << '\n'; }

// With k = 1 the three axes get the codes 11, 21 and 31.
void RenderTargetDXF::writePoint(const DVect3& p, int k) {
    for (int axis = 0; axis < 3; ++axis)
        stream_ << "  " << (10 * (axis + 1) + k) << '\n' << p[axis] << '\n';
}

void RenderTargetDXF::writeLine(const DVect3& a, const DVect3& b) {
    item(0, QStringLiteral("LINE"));
    item(8, layer_);
    writePoint(a, 0);
    writePoint(b, 1);
}

void RenderTargetDXF::writeQuad(const DVect3& a, const DVect3& b, const DVect3& c, const DVect3& d) {
    item(0, QStringLiteral("3DFACE"));
    item(8, layer_);
    writePoint(a, 0);
    writePoint(b, 1);
    writePoint(c, 2);
    writePoint(d, 3);
}

// The old points stay in the history; the counters at 0 keep them from being used, since each case
// waits until enough new vertices have come.
void RenderTargetDXF::begin(Object kind) {
    kind_ = kind;
    count_ = 0;
    group_ = 0;
    if (kind == LineLoop) {
        item(0, QStringLiteral("POLYLINE"));
        item(70, QStringLiteral("1")); // closed
        item(8, layer_);
    }
}

void RenderTargetDXF::end() {
    if (kind_ == LineLoop) item(0, QStringLiteral("SEQEND"));
}

void RenderTargetDXF::setVertex(const DVect3& p) {
    if (count_ == 0) first_ = p;
    // Oldest first, or a newer point would overwrite one that has yet to move on.
    back3_ = back2_;
    back2_ = back1_;
    back1_ = current_;
    current_ = p;
    ++count_;
    ++group_;
    switch (kind_) {
    case Lines:
        if (group_ == 2) {
            writeLine(current_, back1_);
            group_ = 0;
        }
        break;
    case LineLoop:
        item(0, QStringLiteral("VERTEX"));
        item(8, layer_);
        writePoint(current_, 0);
        break;
    case LineStrip:
        if (count_ >= 2) writeLine(back1_, current_);
        break;
    case Triangles:
        if (group_ == 3) {
            writeTriangle(current_, back1_, back2_);
            group_ = 0;
        }
        break;
    case TriangleStrip:
        if (count_ >= 3) writeTriangle(current_, back1_, back2_);
        break;
    case TriangleFan:
    case Polygon:
        // Five vertices give the triangles (3, 2, 1), (4, 3, 1) and (5, 4, 1), all sharing the
        // first.
        if (count_ >= 3) writeTriangle(current_, back1_, first_);
        break;
    case Quads:
        if (group_ == 4) {
            writeQuad(current_, back1_, back2_, back3_);
            group_ = 0;
        }
        break;
    case QuadStrip:
        if (group_ == 2) {
            group_ = 0;
            // The last two are swapped because a strip zigzags: vertices 1 to 4 are written as 4,
            // 3, 1, 2, which runs round the outline instead of crossing it. The next pair gives 6,
            // 5, 3, 4.
            if (count_ >= 4) writeQuad(current_, back1_, back3_, back2_);
        }
        break;
    default: // points and anything before the first begin
        break;
    }
}

} // namespace morvel3d
