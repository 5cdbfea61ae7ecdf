#pragma once
// The lines display item: polylines coloured by their label in the list
// attribute. A line is the vertices added (addVertex) since the last line,
// closed by markObject, or given whole to addObject.
//
// Save block "DI2Lines" version 1: the base's fields.

#include "cassel/DI2LinesBase.h"

namespace morvel3d {

class DI2Lines : public DI2LinesBase {
    Q_OBJECT

public:
    explicit DI2Lines(AttList* list = nullptr, AttLine* line = nullptr, QObject* parent = nullptr);
    ~DI2Lines() override;

    // Ends the line of the vertices added since the last one; its object
    // index, -1 when no vertex was added.
    int markObject(int label, quint64 id);
    int addObject(const QVector<DVect3>& points, int label, quint64 id);
    template <std::size_t N> int addObject(const FArray<DVect3, N>& points, int label, quint64 id) {
        return addLine(points.data(), points.size(), label, 0.0, id);
    }

protected:
    QString blockName() const override { return QStringLiteral("DI2Lines"); }
};

} // namespace morvel3d
