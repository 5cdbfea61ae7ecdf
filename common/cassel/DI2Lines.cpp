/*
 * Adds polylines coloured by label, either vertex by vertex or whole, through the base's
 * closeObject and addLine.
 */
#include "cassel/DI2Lines.h"

namespace morvel3d {

DI2Lines::DI2Lines(AttList* list, AttLine* line, QObject* parent) : DI2LinesBase(list, nullptr, parent) {
    setUses(UsesList | UsesLine);
    // a shared line attribute lends its settings
    if (line) getAttLine()->copy(line);
}

DI2Lines::~DI2Lines() = default;

// Lines here carry no value of their own, so 0.0 fills that place.
int DI2Lines::markObject(int label, quint64 id) { return closeObject(label, 0.0, id, 1); }

int DI2Lines::addObject(const QVector<DVect3>& points, int label, quint64 id) {
    return addLine(points.constData(), std::size_t(points.size()), label, 0.0, id);
}

} // namespace morvel3d
