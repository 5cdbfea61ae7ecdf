#pragma once
// Reads the text form of a DXF file into a DXFData drawing. Only the
// ENTITIES section is read, and in it only 3DFACE, LINE, POLYLINE (with its
// VERTEX records up to SEQEND: plain and extruded polylines, polyface
// meshes, polygon meshes) and LWPOLYLINE; other sections and entities are
// skipped. Values of codes 0-9 arrive trimmed and upper-cased, so entity
// and layer names are upper case. Binary DXF is not read.
//
// Faults go to DXFData::reportError with the line number. A code line that
// is not an integer, a value that does not parse (or is not finite), a code
// without its value and text that ends inside the ENTITIES section stop the
// reading (read() returns false); everything added before stays. Bad or
// out-of-range polyface indices, a POLYLINE that another entity ends before
// its SEQEND and a polygon mesh whose M x N does not match its vertices are
// reported and the reading goes on, as is a file without an ENTITIES
// section.

#include <QFile>
#include <QString>
#include <QTextStream>
#include <cstdint>

namespace morvellattice {

class DXFData;

class DXFReader {
public:
    // One code/value pair. Only the member of the code's value type is set.
    struct Group {
        int32_t code = -1;
        QString text;        // codes 0-9, 999
        double real = 0.0;   // codes 10-59, 210-239
        int32_t integer = 0; // codes 60-99
    };

    DXFReader() = default;
    DXFReader(const DXFReader&) = delete;
    DXFReader& operator=(const DXFReader&) = delete;
    virtual ~DXFReader() = default;

    // False when the file did not open or a fault stopped the reading.
    virtual bool read(const QString& path, DXFData& data);

    // The next group; false at the end of the text or on a malformed group
    // (reported). Empty lines before a code line are skipped and counted.
    bool getGroup(Group& group);
    int32_t lineNumber() const { return lineNumber_; }

private:
    bool findEntities(Group& g);
    bool readEntities(Group& g);
    // Each entity reader starts after the entity's name and returns with the
    // next code-0 group in g, or false when the text ended or failed.
    bool read3DFace(Group& g);
    bool readLine(Group& g);
    bool readPolyline(Group& g);
    bool readLwPolyline(Group& g);
    bool skipToEntity(Group& g);
    bool endOfText();
    bool progress();
    void fail(const QString& message);

    DXFData* data_ = nullptr;
    int32_t lineNumber_ = 0;
    QFile file_;
    QTextStream stream_;
    int64_t unit_ = 1;
    int32_t total_ = 0;
    bool failed_ = false;
    bool stopped_ = false;
    bool entitiesFound_ = false;
};

} // namespace morvellattice
