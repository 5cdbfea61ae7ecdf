/*
 * Sorts the geometry a reader delivers into layers and reports the problems met on the way. read()
 * clears the state of the previous read, lets the reader drive the building calls, settles whether
 * the default layer is listed, recomputes the bounds and raises a failure last. The polyline calls
 * share the closed, buffered and mesh flags, which decide whether addVertex() writes to the
 * current layer or to the vertex buffer and how endPolyline() finishes. Layers are owned through
 * raw pointers.
 */
#include "dxf/DXFData.h"

#include "dxf/DXFReader.h"
#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace morvellattice {

namespace {
const char* const defaultLayerName = "<NoLayer>";
// 0.001 as a single-precision constant.
const double meshEdgeTolerance = 0.0010000000474974513;

// The kind of a problem: its message with every run of digits (and a sign
// before it) as "#", so "line 12" and "line 40" are one kind.
QString problemKind(const QString& message) {
    // Example: "Polygon mesh: 3 x -2 vertices declared, 6 read" becomes "Polygon mesh: # x #
    // vertices declared, # read". A minus without a digit after it stays.
    QString kind;
    kind.reserve(message.size());
    const int n = message.size();
    for (int i = 0; i < n;) {
        const bool sign = message[i] == '-' && i + 1 < n && message[i + 1].isDigit();
        if (!sign && !message[i].isDigit()) {
            kind += message[i++];
            continue;
        }
        kind += '#';
        if (sign) ++i;
        while (i < n && message[i].isDigit())
            ++i;
    }
    return kind;
}
} // namespace

DXFData::DXFData() : boundsMin_(std::numeric_limits<double>::max()), boundsMax_(-std::numeric_limits<double>::max()) {}

DXFData::~DXFData() { clearLayers(); }

bool DXFData::read(morvel::IKernelOutput* output, DXFReader& reader) {
    output_ = output;
    lastPercent_ = -1;
    errors_.clear();
    problemKinds_.clear();
    problemKindIndex_.clear();
    lastError_ = DXFError();
    lastErrorKept_ = false;
    vertexBuffer_.clear();
    vertexCount_ = 0;
    closed_ = buffered_ = mesh_ = false;
    clearLayers();
    // Created but not listed yet, so that it can follow the named layers if it is kept. This comes
    // after clearLayers(), which resets both layer pointers to null.
    defaultLayer_ = new DXFLayer(defaultLayerName);
    currentLayer_ = defaultLayer_;

    bool ok = true;
    QString path;
    if (!fileName_.isEmpty()) {
        path = QFileInfo(fileName_).absoluteFilePath();
        if (output_) output_->progress(0, QString("Reading %1 ...").arg(path));
        ok = reader.read(path, *this);
    }

    if (!defaultLayer_->isEmpty()) {
        listLayer(defaultLayer_);
    } else {
        // current() would otherwise hand out the deleted layer; with null it makes a new default
        // layer on demand.
        if (currentLayer_ == defaultLayer_) currentLayer_ = nullptr;
        delete defaultLayer_;
        defaultLayer_ = nullptr;
    }
    computeBounds();

    // The fault that stopped a failed read is the last one reported; it is
    // raised, the others are warnings.
    const size_t warnings = ok || !lastErrorKept_ ? errors_.size() : errors_.size() - 1;
    if (output_) {
        // Five kept problems with the fatal one last give four warnings. If the fatal one was
        // beyond the limit of its kind it is not in errors_, and all five are warned of.
        for (size_t i = 0; i < warnings; ++i)
            output_->warning(QString("%1: %2").arg(path, describe(errors_[i])));
        for (const ProblemKind& kind : problemKinds_) {
            if (kind.count <= problemsKeptPerKind) continue;
            output_->warning(QString("%1: %2 more problems like \"%3\" (%4 in all)")
                                 .arg(path, QString::number(kind.count - problemsKeptPerKind), kind.example,
                                      QString::number(kind.count)));
        }
    }
    // Raised only now, when layers, bounds and warnings are complete, so a caller that catches it
    // can use the partial drawing. The message is empty when the reader returned false without
    // reporting anything.
    if (!ok) {
        const QString why = lastError_.message.isEmpty() ? QString("reading stopped") : describe(lastError_);
        throw Exception("Unable to read DXF file %1: %2", path, why);
    }
    return ok;
}

// The offset applies to the reordered axes and is itself scaled. With axis order 2, offset (10, 0,
// 0) and scale 2 on each axis, (1, 2, 3) becomes (1, 3, 2), then (11, 3, 2), then (22, 6, 4).
DVect3 DXFData::transform(const DVect3& p) const {
    DVect3 q;
    switch (axisOrder_) {
    case 2:
        q = DVect3(p.x(), p.z(), p.y());
        break;
    case 3:
        q = DVect3(p.y(), p.x(), p.z());
        break;
    case 4:
        q = DVect3(p.y(), p.z(), p.x());
        break;
    case 5:
        q = DVect3(p.z(), p.x(), p.y());
        break;
    case 6:
        q = DVect3(p.z(), p.y(), p.x());
        break;
    default:
        q = p;
        break;
    }
    q += offset_;
    return DVect3(q.x() * scale_.x(), q.y() * scale_.y(), q.z() * scale_.z());
}

void DXFData::computeBounds() {
    boundsMin_ = DVect3(std::numeric_limits<double>::max());
    boundsMax_ = DVect3(-std::numeric_limits<double>::max());
    // Each point is transformed before it is compared, because a negative scale swaps which end is
    // the minimum.
    auto widen = [this](const DVect3& p) {
        const DVect3 q = transform(p);
        for (int i = 0; i < 3; ++i) {
            boundsMin_[i] = std::min(boundsMin_[i], q[i]);
            boundsMax_[i] = std::max(boundsMax_[i], q[i]);
        }
    };
    for (const DXFLayer* layer : layers_) {
        if (layer->active == 0) continue;
        for (const DXFQuad& q : layer->quads)
            for (const DVect3& c : q.corners)
                widen(c);
        for (const DXFTriangle& t : layer->triangles)
            for (const DVect3& c : t.corners)
                widen(c);
        for (const DXFPolyline& line : layer->polylines)
            for (const DVect3& p : line)
                widen(p);
    }
}

// Stored geometry and the cached bounds are left alone; computeBounds() has to run afterwards for
// the bounds to follow.
void DXFData::setTransform(int32_t axisOrder, const DVect3& offset, const DVect3& scale) {
    axisOrder_ = axisOrder;
    offset_ = offset;
    scale_ = scale;
}

void DXFData::clearLayers() {
    // The default layer may be listed or held on its own; this test has it deleted once in either
    // case.
    const bool defaultListed = std::find(layers_.begin(), layers_.end(), defaultLayer_) != layers_.end();
    for (DXFLayer* layer : layers_)
        delete layer;
    if (!defaultListed) delete defaultLayer_;
    layers_.clear();
    layerByName_.clear();
    defaultLayer_ = nullptr;
    currentLayer_ = nullptr;
}

const DXFLayer* DXFData::findLayer(const QString& name) const { return layerByName_.value(name, nullptr); }

void DXFData::listLayer(DXFLayer* layer) {
    layers_.push_back(layer);
    if (!layerByName_.contains(layer->name)) layerByName_.insert(layer->name, layer);
}

DXFLayer* DXFData::current() {
    if (!currentLayer_) {
        // Geometry added outside a read before any layer was named.
        if (!defaultLayer_) defaultLayer_ = new DXFLayer(defaultLayerName);
        if (std::find(layers_.begin(), layers_.end(), defaultLayer_) == layers_.end()) listLayer(defaultLayer_);
        currentLayer_ = defaultLayer_;
    }
    return currentLayer_;
}

// Goes by the current layer, so the layer has to be set before a polyline's first point and stay
// the same until its end.
DXFPolyline& DXFData::lastPolyline() {
    DXFLayer* layer = current();
    if (layer->polylines.empty()) layer->polylines.emplace_back();
    return layer->polylines.back();
}

void DXFData::selectLayer(const QString& name) {
    if (!defaultLayer_) defaultLayer_ = new DXFLayer(defaultLayerName);
    currentLayer_ = defaultLayer_;
    setLayer(name);
}

void DXFData::setLayer(const QString& name) {
    if (currentLayer_ && currentLayer_->name == name) return;
    if (DXFLayer* layer = layerByName_.value(name, nullptr)) {
        currentLayer_ = layer;
        return;
    }
    listLayer(new DXFLayer(name));
    currentLayer_ = layers_.back();
}

// Only noted here: the end calls add the closing point. The begin calls clear the flag, so this
// must come after them.
void DXFData::setClosed() { closed_ = true; }

void DXFData::addLine(const DVect3& p1, const DVect3& p2) { current()->polylines.push_back({p1, p2}); }

// Creates no polyline yet; addVertex() does so with the first point. That leaves time to set the
// layer or switch to buffering, and a polyline without vertices leaves no empty entry.
void DXFData::beginPolyline() {
    closed_ = buffered_ = mesh_ = false;
    vertexCount_ = 0;
    vertexBuffer_.clear();
}

void DXFData::addVertex(const DVect3& p) {
    if (buffered_ || mesh_) {
        vertexBuffer_.push_back(p);
    } else {
        if (vertexCount_ == 0) current()->polylines.emplace_back();
        lastPolyline().push_back(p);
    }
    ++vertexCount_;
}

bool DXFData::endPolyline() {
    bool ok = true;
    if (buffered_) {
        vertexBuffer_.clear();
    } else if (mesh_) {
        // M < 1 or N < 1 names no mesh; with M x N <= k the cells are at
        // most the k points read.
        const bool sized = meshM_ >= 1 && meshN_ >= 1;
        const int64_t declared = sized ? int64_t(meshM_) * int64_t(meshN_) : 0;
        const int64_t k = int64_t(vertexBuffer_.size());
        // For a 3 x 2 mesh, six points build it and return true, seven build it from the first six
        // and return false, five build nothing and return false.
        ok = sized && declared == k;
        if (sized && declared <= k) buildMesh();
        vertexBuffer_.clear();
    } else if (closed_ && vertexCount_ > 0) {
        // Only this polyline's own points: a closed polyline without
        // vertices must not re-close an earlier one.
        DXFPolyline& line = lastPolyline();
        if (!line.empty()) line.push_back(line.front());
    }
    return ok;
}

void DXFData::buildMesh() {
    assert(meshM_ >= 1 && meshN_ >= 1);
    const int64_t k = int64_t(vertexBuffer_.size());
    if (k == 0) return;
    const int64_t M = meshM_, N = meshN_;
    auto point = [&](int64_t r, int64_t s) -> const DVect3& {
        return vertexBuffer_[size_t(std::min(r * N + s, k - 1))];
    };
    DXFLayer* layer = current();
    // An open 4 x 3 mesh has 3 x 2 cells. Closing M adds a fourth row of cells, where (3 + 1) % 4
    // leads back to row 0.
    for (int64_t i = 0; i < M + meshClosedM_ - 1; ++i) {
        for (int64_t j = 0; j < N + meshClosedN_ - 1; ++j) {
            const DVect3& A = point(i, j);
            const DVect3& B = point((i + 1) % M, j);
            const DVect3& C = point((i + 1) % M, (j + 1) % N);
            const DVect3& D = point(i, (j + 1) % N);
            const double ab = (B - A).mag(), bc = (C - B).mag(), cd = (D - C).mag(), da = (A - D).mag();
            // The limit follows the cell's size: edges of 10, 10, 10 and 0.005 give t = 0.01, so
            // the last one vanishes. If all four corners coincide, t is 0 and no edge exceeds it.
            const double t = meshEdgeTolerance * std::max({ab, bc, cd, da});
            const int edges = (ab > t) + (bc > t) + (cd > t) + (da > t);
            if (edges == 4) {
                layer->quads.emplace_back(A, B, C, D);
            } else if (edges == 3) {
                // One end of the vanishing edge is dropped: B for AB, C for BC, D for CD or DA.
                // The other corners keep their order.
                if (ab <= t)
                    layer->triangles.emplace_back(A, C, D);
                else if (bc <= t)
                    layer->triangles.emplace_back(A, B, D);
                else
                    layer->triangles.emplace_back(A, B, C);
            }
        }
    }
}

void DXFData::addQuad(const DVect3& p1, const DVect3& p2, const DVect3& p3, const DVect3& p4) {
    current()->quads.emplace_back(p1, p2, p3, p4);
}

void DXFData::addTriangle(const DVect3& p1, const DVect3& p2, const DVect3& p3) {
    current()->triangles.emplace_back(p1, p2, p3);
}

void DXFData::beginPolyface() { buffered_ = true; }

bool DXFData::addPolyfaceFace(int32_t a, int32_t b, int32_t c, int32_t d) {
    // Widened first: |INT32_MIN| does not fit an int32.
    const int64_t ia = std::llabs(int64_t(a)), ib = std::llabs(int64_t(b)), ic = std::llabs(int64_t(c));
    // Points added before buffering began are counted in vertexCount_ but are not in the buffer,
    // so the smaller number is the limit.
    const int64_t count = std::min<int64_t>(vertexCount_, int64_t(vertexBuffer_.size()));
    // d needs only the upper test, since a value below 1 selects the triangle. With four points,
    // (1, 2, 3, 5) is refused.
    if (std::min({ia, ib, ic}) < 1 || std::max({ia, ib, ic, int64_t(d)}) > count) return false;
    const DVect3& pa = vertexBuffer_[size_t(ia - 1)];
    const DVect3& pb = vertexBuffer_[size_t(ib - 1)];
    const DVect3& pc = vertexBuffer_[size_t(ic - 1)];
    if (d < 1)
        current()->triangles.emplace_back(pa, pb, pc);
    else
        current()->quads.emplace_back(pa, pb, pc, vertexBuffer_[size_t(d - 1)]);
    return true;
}

void DXFData::beginMesh() {
    // Sizes and closing marks start at 0, so they must be set after this call; without a size
    // endPolyline() returns false.
    mesh_ = true;
    meshN_ = meshM_ = meshClosedN_ = meshClosedM_ = 0;
}

void DXFData::setMeshClosedN() { meshClosedN_ = 1; }
void DXFData::setMeshClosedM() { meshClosedM_ = 1; }
void DXFData::setMeshN(int32_t n) { meshN_ = n; }
void DXFData::setMeshM(int32_t m) { meshM_ = m; }

void DXFData::beginLwPolyline() {
    current()->polylines.emplace_back();
    // Reset here, and each vertex takes the elevation of the moment, so setElevation() belongs
    // between this call and the first addLwVertex().
    elevation_ = 0.0;
    closed_ = false;
}

void DXFData::setElevation(double z) { elevation_ = z; }

void DXFData::addLwVertex(double x, double y) { lastPolyline().push_back(DVect3(x, y, elevation_)); }

void DXFData::endLwPolyline() {
    if (!closed_) return;
    DXFPolyline& line = lastPolyline();
    if (!line.empty()) line.push_back(line.front());
}

void DXFData::reportError(int32_t line, const QString& message) {
    lastError_ = {line, message};
    const QString kind = problemKind(message);
    auto found = problemKindIndex_.constFind(kind);
    if (found == problemKindIndex_.constEnd()) {
        found = problemKindIndex_.insert(kind, int32_t(problemKinds_.size()));
        problemKinds_.push_back({message, 0});
    }
    ProblemKind& counted = problemKinds_[size_t(found.value())];
    // The hundredth problem of a kind is still kept, the next is only counted.
    lastErrorKept_ = ++counted.count <= problemsKeptPerKind;
    if (lastErrorKept_) errors_.push_back(lastError_);
}

bool DXFData::reportProgress(int32_t position, int32_t total) {
    const int percent = total != 0 ? int(std::ceil(double(position) / double(total) * 100.0)) : position;
    if (output_ && percent != lastPercent_) {
        output_->progress(percent, "Reading DXF data");
        lastPercent_ = percent;
    }
    return false;
}

QString DXFData::describe(const DXFError& error) {
    if (error.line <= 0 || error.message.contains(QRegularExpression(QString("\\bline %1\\b").arg(error.line))))
        return error.message;
    return QString("%1 at line %2").arg(error.message, QString::number(error.line));
}

} // namespace morvellattice
