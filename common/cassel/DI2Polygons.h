#pragma once
// The polygons display item: flat polygons (DI2PolygonsBase) coloured
// through their list: in index mode a polygon takes its label's colour and
// a label switched off hides its polygons; otherwise every polygon takes
// the list's own colour. Polygons are numbered in add order, or by label
// with numberByLabel.
//
// Keywords: those of the list attribute and of the polygon attribute.
// Save block "DI2Polygons" version 2: the handedness, the two attributes'
// blocks, then the display item's switches and own attributes (version 1
// ends after the attributes); the polygons are generated and not saved.

#include "cassel/DI2PolygonsBase.h"

namespace morvel3d {

class DI2Polygons : public DI2PolygonsBase {
    Q_OBJECT

public:
    // A polygon as drawn: its corners, outline flags and label.
    struct Polygon {
        QVector<DVect3> corners;
        QVector<bool> edges; // the edge from each corner to the next is an outline edge
        unsigned object = 0;
    };

    explicit DI2Polygons(QObject* parent = nullptr);
    // Colours from a list the caller keeps.
    DI2Polygons(AttList* list, QObject* parent);
    ~DI2Polygons() override;

    AttList* getList() const { return getAttList(); }
    QVector<Polygon> polygons() const;

    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
};

} // namespace morvel3d
