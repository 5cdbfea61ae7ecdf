#pragma once
// A fracture-network file read whole: the names of the per-fracture
// properties and, for every fracture in file order, its number, its
// polygon and one value per property name (a number, or a text where the
// file gives no number).

#include "gorsk/Vector.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>

class QIODevice;

namespace dfn {

class DFNFile {
public:
    // file: opened for reading by the caller, outlives the reader.
    explicit DFNFile(QIODevice* file) : file_(file) {}
    DFNFile(const DFNFile&) = delete;
    DFNFile& operator=(const DFNFile&) = delete;
    virtual ~DFNFile() = default;

    // Reads the whole file: empty on success, else the first fault with its
    // line number, and then no fracture is held. Vertices are given
    // relative to origin; a coordinate whose size exceeds limit, or that is
    // not finite, is a fault.
    virtual QString readFile(const DVect3& origin, const double& limit) = 0;

    const QStringList& propertyNames() const { return names_; }
    int fractureCount() const { return fractures_.size(); }
    int64_t fractureNumber(int i) const { return fractures_[i].number; }
    const QVector<DVect3>& vertices(int i) const { return fractures_[i].vertices; }
    // One value per property name, in the order of the names.
    const QVector<QVariant>& properties(int i) const { return fractures_[i].values; }

    struct Fracture {
        int64_t number = 0;
        QVector<DVect3> vertices;
        QVector<QVariant> values;
    };

protected:
    QIODevice* file_;
    QStringList names_;
    QVector<Fracture> fractures_;
};

} // namespace dfn
