/*
 * Colours geometry objects by a number stored on them, their extra value. The base's walk over the
 * kernel's sets asks the value methods here for that number and hands the result to the add
 * methods, which append to three display layers sharing one contour scale. A layer and the base's
 * pick list of the same kind grow together, so one running number finds both the drawn object and
 * its entry. Commands, controls, copying and restoring go through the same setters, which ignore
 * an equal value and otherwise signal the change and ask for regeneration.
 */
#include "brandol/PlotItemGeometryContour.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "morvel/IParse.h"
#include "vessik/IGeometry.h"

#include <QDataStream>
#include <QLocale>

namespace morvel3d {

namespace {

// Indexed by the ContourBy value, so the order must match the enum, the keyword list in modify and
// the list tool in addControls.
const QStringList contourWords{QStringLiteral("nodeextra"), QStringLiteral("extra")};

// Hands words to the entity until it declines one, so several switches can follow one keyword. The
// entity must consume what it accepts, or the loop would not end.
bool offer(Entity& entity, morvel::IParse& parse) {
    bool took = false;
    while (!parse.atEnd() && entity.modify(parse))
        took = true;
    return took;
}

} // namespace

PlotItemGeometryContour::PlotItemGeometryContour(QObject* parent)
    : PlotItemGeometryBase(parent), points_(1, &contour_), lines_(&contour_), polygons_(&contour_) {
    // The layers hold a pointer to the scale, which is why it is declared before them: it is
    // constructed first and destroyed last.
    insertEntityPrivate(nullptr, &contour_);
    for (Entity* e :
         {static_cast<Entity*>(&points_), static_cast<Entity*>(&lines_), static_cast<Entity*>(&polygons_)}) {
        insertEntityPrivate(nullptr, e);
        // the contour scale is the item's: one caption for the three
        e->setSkipOperation(SkipCaption, true);
    }
    connect(&contour_, &Entity::changed, this, &Entity::changed);
}

PlotItemGeometryContour::~PlotItemGeometryContour() {
    // The entities are members, not heap objects, so they have to leave the entity list before
    // their own destructors run.
    for (Entity* e : {static_cast<Entity*>(&points_), static_cast<Entity*>(&lines_), static_cast<Entity*>(&polygons_),
                      static_cast<Entity*>(&contour_)})
        removeEntity(e);
}

PlotItem* PlotItemGeometryContour::getClone(QObject* parent) const { return new PlotItemGeometryContour(parent); }

void PlotItemGeometryContour::setContourBy(int contourBy) {
    if (contourBy == contourBy_) return;
    contourBy_ = contourBy;
    emit contourByChanged(contourBy);
    emit indexActiveChanged(true);
    regenerateRequired(true);
}

void PlotItemGeometryContour::setIndex(int index) {
    // Clamping comes before the comparison, so 5000 becomes 1024 and, if 1024 is already set,
    // nothing is regenerated. The lower bound of 1 also keeps index_ - 1 in extraOf from going
    // negative.
    index = qBound(1, index, maxIndex);
    if (index == index_) return;
    index_ = index;
    emit indexChanged(index);
    regenerateRequired(true);
}

void PlotItemGeometryContour::copy(const Entity* other) {
    PlotItemGeometryBase::copy(other);
    const auto* o = qobject_cast<const PlotItemGeometryContour*>(other);
    // An item of another type shares only the base's settings.
    if (!o || o == this) return;
    setContourBy(o->contourBy_);
    setIndex(o->index_);
}

bool PlotItemGeometryContour::modify(morvel::IParse& parse) {
    // The base is offered the word first, so the keywords below see only what it declines.
    if (PlotItemGeometryBase::modify(parse)) return true;
    if (parse.atEnd()) return false;
    switch (parse.matchKeyword(QStringLiteral("contourby,index,nodes,edges,polygons"))) {
    case 1:
        // Keyword matches count from 1 and the enum from 0: "extra" is match 2 and gives 1, which
        // is Extra.
        setContourBy(parse.requireKeyword(QStringLiteral("nodeextra,extra")) - 1);
        return true;
    case 2:
        setIndex(parse.requireInt(1, maxIndex));
        return true;
    case 3:
        offer(points_, parse);
        return true;
    case 4:
        offer(lines_, parse);
        return true;
    case 5:
        offer(polygons_, parse);
        return true;
    default:
        return false;
    }
}

QStringList PlotItemGeometryContour::getCommandSwitches() const {
    QStringList list = PlotItemGeometryBase::getCommandSwitches();
    if (contourBy_ >= 0 && contourBy_ < contourWords.size())
        list << QStringLiteral("contourby ") + contourWords[contourBy_];
    list << QStringLiteral("index %1").arg(index_);
    return list;
}

QStringList PlotItemGeometryContour::getHelp() const {
    return PlotItemGeometryBase::getHelp() +
           utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemgeometrycontour.txt"));
}

AWList PlotItemGeometryContour::addControls(QWidget* parent) {
    auto* by = AttributeWidget::addRow(QStringLiteral("ContourBy"), parent);
    by->addListTool({QStringLiteral("Node Extra"), QStringLiteral("Extra")}, contourBy_);
    by->listConnect(this, SLOT(setContourBy(int)), SIGNAL(contourByChanged(int)));
    by->addStretchTool(1);
    // The index row is built under the source row, so only the source row goes into the returned
    // list.
    auto* index = AttributeWidget::addRow(QStringLiteral("Index"), by);
    index->addIntTool(index_, 1, maxIndex);
    index->intConnect(this, SLOT(setIndex(int)), SIGNAL(indexChanged(int)));
    index->addStretchTool(1);
    connect(this, &PlotItemGeometryContour::indexActiveChanged, index, &QWidget::setEnabled);
    AWList list{by};
    contour_.setName(QStringLiteral("Contour"));
    list << contour_.addControls(parent, QStringLiteral("Contour"));
    list << PlotItemGeometryBase::addControls(parent);
    // The base's rows are recognised by title, and each layer puts its own controls under the
    // matching one. A title changed in the base must be changed here too.
    for (AttributeWidget* w : list) {
        if (!w) continue;
        if (w->title() == QLatin1String("Nodes")) points_.addControls(w);
        if (w->title() == QLatin1String("Edges")) lines_.addControls(w);
        if (w->title() == QLatin1String("Polys")) polygons_.addControls(w);
    }
    return list;
}

void PlotItemGeometryContour::save(QDataStream& stream) const {
    SaveBlock block(stream, 0, QStringLiteral("PlotItemGeometryContour"));
    PlotItemGeometryBase::save(stream);
    stream << qint32(contourBy_) << qint32(index_);
}

void PlotItemGeometryContour::restore(QDataStream& stream) {
    RestoreBlock block(stream, 0, QStringLiteral("PlotItemGeometryContour"));
    PlotItemGeometryBase::restore(stream);
    qint32 contourBy = 0, index = 1;
    stream >> contourBy >> index;
    // Both numbers are read and checked before either is applied, so a short block leaves the
    // source and index as they were, though the base's part is already restored.
    if (stream.status() != QDataStream::Ok) throw Exception("The geometry contour's block is damaged.");
    setContourBy(contourBy);
    setIndex(index);
}

void PlotItemGeometryContour::generate(RenderTarget* target) {
    // Emptied before the base's walk, because the walk appends. Objects left from the last
    // generation would shift the numbers away from the pick entries.
    contour_.clear();
    polygons_.clear();
    lines_.clear();
    points_.clear();
    PlotItemGeometryBase::generate(target);
}

void PlotItemGeometryContour::interestInSet(const IGeomSet* set) {
    PlotItemGeometryBase::interestInSet(set);
    // Extras can change without the set's geometry changing, so their notice is asked for in
    // addition to the base's.
    if (set && (contourBy_ == NodeExtra || contourBy_ == Extra)) interestedIn(set->extraNotice());
}

DVect3 PlotItemGeometryContour::extraOf(const IGeomObject* object) const {
    const IGeomRecord* record = object ? object->record() : nullptr;
    // The index counts from 1 and the record from 0: with index 3 and two extras, 2 < 2 fails and
    // the value is 0.
    const IGeomExtra* e = record && index_ - 1 < record->extraCount() ? record->extra(index_ - 1) : nullptr;
    return DVect3(e && e->isValid() ? e->toDouble() : 0.0, 0, 0);
}

DVect3 PlotItemGeometryContour::nodeValue(const IGeomSet*, const IGeomNode* node) { return extraOf(node); }
DVect3 PlotItemGeometryContour::edgeValue(const IGeomSet*, const IGeomEdge* edge) { return extraOf(edge); }
DVect3 PlotItemGeometryContour::polyValue(const IGeomSet*, const IGeomPoly* poly) { return extraOf(poly); }

bool PlotItemGeometryContour::addNode(const IGeomSet* set, const IGeomNode* node, const IGeomEdge* edge,
                                      const GeomVertex& v) {
    // A point takes its node's own extra in both modes, so the source setting is not consulted
    // here.
    points_.addPoint(v.position, v.value.x());
    return PlotItemGeometryBase::addNode(set, node, edge, v);
}

bool PlotItemGeometryContour::addEdge(const IGeomSet* set, const IGeomEdge* edge, const IGeomPoly* poly,
                                      const GeomVertex& a, const GeomVertex& b, const DVect3& value) {
    // With node values 2 and 6 and an edge value of 5, NodeExtra gives the ends 2 and 6, while
    // Extra gives 5 at both.
    const double va = contourBy_ == NodeExtra ? a.value.x() : contourBy_ == Extra ? value.x() : 0.0;
    const double vb = contourBy_ == NodeExtra ? b.value.x() : contourBy_ == Extra ? value.x() : 0.0;
    lines_.addVertex(a.position, va);
    lines_.addVertex(b.position, vb);
    // Closes the two vertices into one object, which keeps the line count equal to the number of
    // edges added.
    lines_.markObject(0);
    return PlotItemGeometryBase::addEdge(set, edge, poly, a, b, value);
}

bool PlotItemGeometryContour::addPoly(const IGeomSet* set, const IGeomPoly* poly, const QVector<GeomVertex>& vertices,
                                      const DVect3& value) {
    for (const GeomVertex& v : vertices)
        polygons_.addVertex(v.position, contourBy_ == NodeExtra ? v.value.x() : contourBy_ == Extra ? value.x() : 0.0);
    polygons_.markObject(0);
    return PlotItemGeometryBase::addPoly(set, poly, vertices, value);
}

int PlotItemGeometryContour::layerOf(int n, int* object) const {
    if (n < 0) return -1;
    if (n < points_.size()) return *object = n, 0;
    n -= points_.size();
    if (n < lines_.size()) return *object = n, 1;
    n -= lines_.size();
    if (n < polygons_.size()) return *object = n, 2;
    return -1;
}

QStringList PlotItemGeometryContour::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItemGeometryBase::processMouseOver(target, point);
    int object = 0;
    const int layer = layerOf(getObjectNumber(target, point, 0, false), &object);
    if (layer < 0) return lines;
    double value = 0.0;
    DVect3 at;
    if (layer == 0) {
        value = points_.getValue(object);
    } else if (layer == 1) {
        // The value varies along the object, so it is taken where the mouse meets it, unlike a
        // point's single value.
        lines_.getIntersection(target, point, unsigned(object), &at);
        value = lines_.getContourValue(object, at);
    } else {
        polygons_.getIntersection(target, point, unsigned(object), &at);
        value = polygons_.getContourValue(object, at);
    }
    // The shortest form that reads back as the same double, so 0.1 shows as 0.1.
    lines << QStringLiteral("Value %1").arg(QString::number(value, 'g', QLocale::FloatingPointShortest));
    return lines;
}

bool PlotItemGeometryContour::getSurfacePosition(RenderTarget* target, const QPoint& point, unsigned index,
                                                 DVect3* position) {
    int object = 0;
    const int layer = layerOf(int(index), &object);
    return layerPosition(target, point, layer, object, points_, lines_, polygons_, position);
}

} // namespace morvel3d
