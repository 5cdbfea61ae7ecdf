#pragma once
// The geometry of one DXF drawing sorted by layer: quadrilaterals,
// triangles and polylines. Filled by DXFReader through the building
// operations below; read by the CAD regions, DXF joint sets and seams
// (through SurfaceSet) and by the layer import.
//
// Layers are matched by exact name (the reader delivers upper case). Every
// building operation adds to the current layer; before any layer is named
// (or when a read named none) that is the default layer "<NoLayer>", which a
// read keeps, after the named layers, only when it received geometry.
//
// Layers are found by name through a hash beside the ordered list, so a
// drawing of many layers reads in linear time.
//
// Problems met while reading are collected (errors()); those that leave the
// drawing incomplete but readable are passed to the kernel output as
// warnings, one that stops the reading is raised by read() as Exception.
// Only the first problemsKeptPerKind problems of one kind (messages that
// differ only in their numbers) are kept and warned of one by one; the rest
// are counted and summed up in one warning line, so a damaged file costs
// bounded memory and output.

#include "dxf/DXFLayer.h"
#include "gorsk/Vector.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class DXFReader;

struct DXFError {
    int32_t line = 0; // 0 when no line applies
    QString message;
};

class DXFData {
public:
    static constexpr int32_t problemsKeptPerKind = 100;

    DXFData();
    DXFData(const DXFData&) = delete;
    DXFData& operator=(const DXFData&) = delete;
    virtual ~DXFData();

    // Discards the earlier content and reads fileName() with the reader;
    // progress goes to output (may be null). Throws Exception, naming the
    // file and the line, when the file does not open or the reading stops
    // at malformed or truncated text; the geometry read before the fault
    // stays in the drawing and the bounds cover it. Returns true otherwise.
    virtual bool read(morvel::IKernelOutput* output, DXFReader& reader);
    // Bounds of every corner and polyline point of the active layers after
    // the transform (axis order, then + offset, then * scale); an empty
    // drawing keeps min = +DBL_MAX, max = -DBL_MAX.
    virtual void computeBounds();
    virtual void clearLayers();
    // Makes the default layer current (creating it when missing), then
    // setLayer(name).
    virtual void selectLayer(const QString& name);
    // Current layer = the first layer of that name, appended when new.
    virtual void setLayer(const QString& name);
    virtual void setClosed();
    virtual void addLine(const DVect3& p1, const DVect3& p2);

    // A polyline is begun, fed by addVertex and ended by endPolyline. Its
    // points go to a new polyline of the current layer, or, for a polyface
    // mesh, an extruded polyline or a polygon mesh, to the vertex buffer.
    virtual void beginPolyline();
    virtual void addVertex(const DVect3& p);
    // Buffered: drops the buffer. Mesh: builds the M x N polygon mesh from
    // the buffer (rows and columns wrap when closed in that direction; a
    // cell with one vanishing edge (<= 0.001 x its longest) is a triangle,
    // with more nothing). Closed: repeats the first point at the end.
    // False when a mesh's declared size does not match the points read; a
    // mesh declaring more points than were read, or M < 1 or N < 1, is not
    // built (so the work is bounded by the points read).
    virtual bool endPolyline();
    virtual void addQuad(const DVect3& p1, const DVect3& p2, const DVect3& p3, const DVect3& p4);
    virtual void addTriangle(const DVect3& p1, const DVect3& p2, const DVect3& p3);
    virtual void beginPolyface();
    // 1-based indices into the vertex buffer (signs of a, b, c ignored);
    // d < 1 gives the triangle (a, b, c), else the quadrilateral (a, b, c, d).
    // False, adding nothing, when an index is 0 or beyond the points read.
    virtual bool addPolyfaceFace(int32_t a, int32_t b, int32_t c, int32_t d);
    virtual void beginMesh();
    virtual void setMeshClosedN();
    virtual void setMeshClosedM();
    virtual void setMeshN(int32_t n);
    virtual void setMeshM(int32_t m);
    // A lightweight polyline: points (x, y, elevation).
    virtual void beginLwPolyline();
    virtual void setElevation(double z);
    virtual void addLwVertex(double x, double y);
    virtual void endLwPolyline();

    virtual void reportError(int32_t line, const QString& message);
    // Passes ceil(position / total * 100) percent (position itself when
    // total is 0) to the output when that value changed; never asks to stop.
    virtual bool reportProgress(int32_t position, int32_t total);

    const std::vector<DXFLayer*>& layers() const { return layers_; }
    const DXFLayer* findLayer(const QString& name) const;
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }
    const DVect3& boundsMin() const { return boundsMin_; }
    const DVect3& boundsMax() const { return boundsMax_; }
    // axisOrder 1..6: (x,y,z) (x,z,y) (y,x,z) (y,z,x) (z,x,y) (z,y,x).
    void setTransform(int32_t axisOrder, const DVect3& offset, const DVect3& scale);
    // The problems kept of the last read, in order (at most
    // problemsKeptPerKind of each kind).
    const std::vector<DXFError>& errors() const { return errors_; }
    // The message with its line ("... at line N") unless it names it already.
    static QString describe(const DXFError& error);

private:
    struct ProblemKind {
        QString example; // the first message of the kind
        int32_t count = 0;
    };

    DXFLayer* current();
    void listLayer(DXFLayer* layer);
    DXFPolyline& lastPolyline();
    void buildMesh();
    DVect3 transform(const DVect3& p) const;

    double elevation_ = 0.0;
    int32_t vertexCount_ = 0;
    bool closed_ = false;
    bool buffered_ = false;
    bool mesh_ = false;
    std::vector<DVect3> vertexBuffer_;
    int32_t meshN_ = 0;
    int32_t meshM_ = 0;
    int32_t meshClosedN_ = 0;
    int32_t meshClosedM_ = 0;
    DXFLayer* defaultLayer_ = nullptr;
    DXFLayer* currentLayer_ = nullptr;
    morvel::IKernelOutput* output_ = nullptr;
    QString fileName_;
    int32_t axisOrder_ = 1;
    DVect3 offset_{0.0, 0.0, 0.0};
    DVect3 scale_{1.0, 1.0, 1.0};
    std::vector<DXFLayer*> layers_;
    QHash<QString, DXFLayer*> layerByName_; // the first of layers_ of each name
    DVect3 boundsMin_;
    DVect3 boundsMax_;
    std::vector<DXFError> errors_;
    std::vector<ProblemKind> problemKinds_; // in order of first appearance
    QHash<QString, int32_t> problemKindIndex_;
    DXFError lastError_; // the latest problem reported, kept or not
    bool lastErrorKept_ = false;
    int lastPercent_ = -1;
};

} // namespace morvellattice
