/*
 * Adds to the polygon base a way to read the stored polygons back as copies, and a save block laid
 * out by this class itself instead of through the base's field hooks.
 */
#include "cassel/DI2Polygons.h"

#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <QDataStream>

namespace morvel3d {

DI2Polygons::DI2Polygons(QObject* parent) : DI2Polygons(nullptr, parent) {}

DI2Polygons::DI2Polygons(AttList* list, QObject* parent) : DI2PolygonsBase(list, nullptr, parent) {}

DI2Polygons::~DI2Polygons() = default;

QVector<DI2Polygons::Polygon> DI2Polygons::polygons() const {
    QVector<Polygon> all;
    for (const Object& o : objects_) {
        Polygon p;
        p.corners = vertices_.mid(o.first, o.count);
        p.edges = edges_.mid(o.first, o.count);
        // This is the label, not the polygon's index or id, so several entries may carry the same
        // number.
        p.object = unsigned(o.label);
        all << p;
    }
    return all;
}

void DI2Polygons::save(QDataStream& stream) const {
    SaveBlock block(stream, 2, QStringLiteral("DI2Polygons"));
    stream << leftHanded_;
    getAttList()->save(stream);
    polygons_.save(stream);
    saveBase(stream);
}

void DI2Polygons::restore(QDataStream& stream) {
    RestoreBlock block(stream, 2, QStringLiteral("DI2Polygons"));
    bool leftHanded = leftHanded_;
    stream >> leftHanded;
    // Thrown before anything is set, so a block damaged here changes no setting.
    if (stream.status() != QDataStream::Ok) throw Exception("The polygons' block is damaged.");
    setLeftHanded(leftHanded);
    getAttList()->restore(stream);
    polygons_.restore(stream);
    // A version 1 block holds no such fields; the item's present ones stay.
    if (block.version() >= 2) restoreBase(stream);
}

} // namespace morvel3d
