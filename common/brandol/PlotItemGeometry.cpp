/*
 * Colours geometry by label and lets labels be switched off. For a node, edge or polygon, labelOf
 * turns the current mode into a text and list_ turns that text into a colour index; the add
 * methods then drop the object if its label is off, or put it into one of three display items and
 * pass it on to the base. The displays share list_, so a label looks the same in all three.
 * Setters that change the labels clear list_ and ask for regeneration, and generate empties the
 * displays before the base's pass.
 */
#include "brandol/PlotItemGeometry.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "morvel/IParse.h"
#include "vessik/IGeometry.h"

#include <QDataStream>

#include <limits>

namespace morvel3d {

namespace {

// The order matches the keyword list in modify and the choices in addControls, so a position here
// is the colorBy_ value.
const QStringList colorWords{QStringLiteral("type"), QStringLiteral("set"), QStringLiteral("group"),
                             QStringLiteral("extra")};

// Whether word is one of the base's node and edge modes.
bool isModeWord(const QString& word) {
    // A parser holding just this word applies the same keyword matching as the real one without
    // moving the caller's position.
    struct Probe : morvel::IParse {
        explicit Probe(const QString& w) : w_{w} {}
        QStringList words() const override { return w_; }
        QStringList w_;
    } probe(word);
    return probe.matchKeyword(QStringLiteral("on,ye^s,tr^ue,of^f,no,fa^lse,fr^ee")) != 0;
}

// Offers parse's words to entity until it declines; whether it took any.
bool offer(Entity& entity, morvel::IParse& parse) {
    // An entity that answers true must have moved the parser on, or this loop does not end.
    bool took = false;
    while (!parse.atEnd() && entity.modify(parse))
        took = true;
    return took;
}

AWList panelsNamed(const AWList& list, const QString& caption) {
    AWList found;
    for (AttributeWidget* w : list)
        if (w && w->title() == caption) found << w;
    return found;
}

} // namespace

PlotItemGeometry::PlotItemGeometry(QObject* parent)
    : PlotItemGeometryBase(parent), points_(1, &list_), lines_(&list_, nullptr), polygons_(&list_, nullptr) {
    for (int i = 0; i < 3; ++i)
        list_.setSwitch(i, true);
    list_.setListName(QStringLiteral("Colors"));
    list_.setIndexMode(true);
    // Labels that are off are left out when geometry is added, not when it is drawn, so a switched
    // label needs a new generation.
    connect(&list_, &AttList::labelBoolChanged, this, [this] { regenerateRequired(true); });
    // the list is kept in this item's block, the display items in the base's
    for (Entity* e :
         {static_cast<Entity*>(&points_), static_cast<Entity*>(&lines_), static_cast<Entity*>(&polygons_)}) {
        insertEntityPrivate(nullptr, e);
        // the three share the list: the points draw its caption
        if (e != &points_) e->setSkipOperation(SkipCaption, true);
    }
}

PlotItemGeometry::~PlotItemGeometry() {
    // The three displays are members and are destroyed before the base class part, so they are
    // taken out of the entity first.
    for (Entity* e : {static_cast<Entity*>(&points_), static_cast<Entity*>(&lines_), static_cast<Entity*>(&polygons_)})
        removeEntity(e);
}

PlotItem* PlotItemGeometry::getClone(QObject* parent) const { return new PlotItemGeometry(parent); }

void PlotItemGeometry::setColorBy(int colorBy) {
    if (colorBy == colorBy_) return;
    colorBy_ = colorBy;
    emit colorByChanged(colorBy);
    emit slotActive(colorBy == Group);
    emit indexActive(colorBy == Extra);
    // The old labels belong to the previous mode; the next generation enters those of the new one.
    list_.clear();
    regenerateRequired(true);
}

void PlotItemGeometry::setSlot(int slot) {
    // Slots count from 1, so 0 or a negative number becomes 1 and too large a number becomes
    // maxSlot.
    slot = qBound(1, slot, maxSlot);
    if (slot == slot_) return;
    slot_ = slot;
    emit slotChanged(slot);
    // In the other modes the slot does not affect the labels, so it is just stored for later.
    if (colorBy_ == Group) {
        list_.clear();
        regenerateRequired(true);
    }
}

// Works for the Extra mode as setSlot does for Group: clamped, announced, and regenerating only
// while extras decide the labels.
void PlotItemGeometry::setIndex(int index) {
    index = qBound(1, index, maxSlot);
    if (index == index_) return;
    index_ = index;
    emit indexChanged(index);
    if (colorBy_ == Extra) {
        list_.clear();
        regenerateRequired(true);
    }
}

void PlotItemGeometry::copy(const Entity* other) {
    PlotItemGeometryBase::copy(other);
    const auto* o = qobject_cast<const PlotItemGeometry*>(other);
    if (!o || o == this) return;
    // The setters are used instead of plain assignment so that connected controls follow and the
    // labels are rebuilt.
    setColorBy(o->colorBy_);
    setSlot(o->slot_);
    setIndex(o->index_);
}

// Tries three readers in turn: a display item named by "nodes" or "edges", then the base, then the
// keywords of this class. The order matters because the base has its own meaning for "nodes" and
// "edges".
bool PlotItemGeometry::modify(morvel::IParse& parse) {
    // "nodes" and "edges" followed by a display item's word (not a mode)
    // reach the points and the lines
    const QStringList words = parse.words();
    const int at = parse.position();
    // With "nodes on" the second word is a mode, so this branch is passed over and the base gets
    // both words; a lone "nodes" at the end is passed over as well.
    if (at + 1 < words.size() && !isModeWord(words[at + 1])) {
        const QString first = words[at].toLower();
        Entity* display = first == QLatin1String("nodes")   ? static_cast<Entity*>(&points_)
                          : first == QLatin1String("edges") ? static_cast<Entity*>(&lines_)
                                                            : nullptr;
        if (display) {
            parse.next();
            if (offer(*display, parse)) return true;
            // The display took nothing, so the parser goes back to the first word and the base
            // sees the command whole.
            parse.setPosition(at);
        }
    }
    if (PlotItemGeometryBase::modify(parse)) return true;
    if (parse.atEnd()) return false;
    switch (parse.matchKeyword(QStringLiteral("colorby,slot,index,nodes,edges,polygons"))) {
    case 1:
        // Keywords count from 1 and modes from 0: "group" is the third word and is stored as 2.
        setColorBy(parse.requireKeyword(QStringLiteral("type,set,group,extra")) - 1);
        return true;
    case 2:
        setSlot(parse.requireInt(1, maxSlot));
        return true;
    case 3:
        setIndex(parse.requireInt(1, maxSlot));
        return true;
    case 4:
        // The command counts as handled even if the points take none of the words that follow.
        offer(points_, parse);
        return true;
    case 5:
        offer(lines_, parse);
        return true;
    case 6:
        offer(polygons_, parse);
        return true;
    default:
        return false;
    }
}

QStringList PlotItemGeometry::getCommandSwitches() const {
    QStringList list = PlotItemGeometryBase::getCommandSwitches();
    // setColorBy does not check its range, so a value without a word is left out here instead of
    // reading past the list.
    if (colorBy_ >= 0 && colorBy_ < colorWords.size()) list << QStringLiteral("colorby ") + colorWords[colorBy_];
    list << QStringLiteral("slot %1").arg(slot_) << QStringLiteral("index %1").arg(index_);
    return list;
}

QStringList PlotItemGeometry::getHelp() const {
    return PlotItemGeometryBase::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemgeometry.txt"));
}

AWList PlotItemGeometry::addControls(QWidget* parent) {
    auto* colorBy = AttributeWidget::addRow(QStringLiteral("ColorBy"), parent);
    colorBy->addListTool(QStringLiteral("Type,Set,Group,Extra").split(QLatin1Char(',')), colorBy_);
    colorBy->listConnect(this, SLOT(setColorBy(int)), SIGNAL(colorByChanged(int)));
    colorBy->addStretchTool(1);
    auto* slot = AttributeWidget::addRow(QStringLiteral("Slot"), colorBy);
    slot->addIntTool(slot_, 1, maxSlot);
    slot->intConnect(this, SLOT(setSlot(int)), SIGNAL(slotChanged(int)));
    slot->addStretchTool(1);
    // Sets the state at creation; the connection below keeps it in step when the mode changes
    // later.
    slot->setEnabled(colorBy_ == Group);
    connect(this, &PlotItemGeometry::slotActive, slot, &QWidget::setEnabled);
    auto* index = AttributeWidget::addRow(QStringLiteral("Index"), colorBy);
    index->addIntTool(index_, 1, maxSlot);
    index->intConnect(this, SLOT(setIndex(int)), SIGNAL(indexChanged(int)));
    index->addStretchTool(1);
    index->setEnabled(colorBy_ == Extra);
    connect(this, &PlotItemGeometry::indexActive, index, &QWidget::setEnabled);
    AWList list{colorBy};
    list << list_.addControls(parent, QStringLiteral("Colors"));
    list << PlotItemGeometryBase::addControls(parent);
    // The displays' controls go into panels found by title. A title that no longer matches would
    // drop those controls without any error.
    for (AttributeWidget* w : panelsNamed(list, QStringLiteral("Nodes")))
        points_.addControls(w);
    for (AttributeWidget* w : panelsNamed(list, QStringLiteral("Edges")))
        lines_.addControls(w);
    for (AttributeWidget* w : panelsNamed(list, QStringLiteral("Polys")))
        polygons_.addControls(w);
    return list;
}

void PlotItemGeometry::save(QDataStream& stream) const {
    // The block is opened before the base saves, so the base's data lies inside it; restore nests
    // the two in the same way.
    SaveBlock block(stream, 0, QStringLiteral("PlotItemGeometry"));
    PlotItemGeometryBase::save(stream);
    stream << qint32(colorBy_) << qint32(slot_) << qint32(index_);
    list_.save(stream);
}

void PlotItemGeometry::restore(QDataStream& stream) {
    RestoreBlock block(stream, 0, QStringLiteral("PlotItemGeometry"));
    PlotItemGeometryBase::restore(stream);
    qint32 colorBy = 0, slot = 1, index = 1;
    stream >> colorBy >> slot >> index;
    // Checked before anything is applied, so damaged numbers do not reach the settings, though the
    // base part is already restored by then.
    if (stream.status() != QDataStream::Ok) throw Exception("The geometry item's block is damaged.");
    setColorBy(colorBy);
    setSlot(slot);
    setIndex(index);
    // Read after the setters, because they may clear list_ and would wipe the restored labels.
    list_.restore(stream);
    regenerateRequired(true);
}

void PlotItemGeometry::generate(RenderTarget* target) {
    // Without this, each new generation would add its objects on top of the earlier ones.
    polygons_.clear();
    lines_.clear();
    points_.clear();
    PlotItemGeometryBase::generate(target);
}

void PlotItemGeometry::interestInSet(const IGeomSet* set) {
    PlotItemGeometryBase::interestInSet(set);
    if (!set) return;
    // Groups and extras are watched only while they decide the labels.
    if (colorBy_ == Group) interestedIn(set->groupNotice());
    if (colorBy_ == Extra) interestedIn(set->extraNotice());
}

// Finds the colour index for an object by building its label text for the current mode; objects
// with equal text share one label. kind is the text used in the Type mode.
int PlotItemGeometry::labelOf(const IGeomSet* set, const IGeomObject* object, const char* kind) {
    QString text;
    const IGeomRecord* record = object ? object->record() : nullptr;
    switch (colorBy_) {
    case Type:
        text = QLatin1String(kind);
        break;
    case Set:
        text = set ? set->name() : QStringLiteral("Error");
        break;
    case Group:
        // slot_ counts from 1 and the record from 0. With slot_ 3 and a record of two slots, 2 < 2
        // fails and the text is empty; only an object without a record gives "Error".
        text = record && slot_ - 1 < record->groupSlotCount() ? record->group(slot_ - 1)
               : record                                       ? QString()
                                                              : QStringLiteral("Error");
        break;
    case Extra: {
        // A missing record, an index past the record's extras and a null extra all end up under
        // the label "None".
        const IGeomExtra* e = record && index_ - 1 < record->extraCount() ? record->extra(index_ - 1) : nullptr;
        text = e ? e->toString() : QStringLiteral("None");
        break;
    }
    // A mode outside the known four leaves the text empty, so all objects fall under one label.
    default:
        break;
    }
    return list_.findOrCreateLabel(text, true);
}

bool PlotItemGeometry::addNode(const IGeomSet* set, const IGeomNode* node, const IGeomEdge* edge, const GeomVertex& v) {
    // A point without a node of its own is labelled by the edge it comes from.
    const int k = node ? labelOf(set, node, "Node") : labelOf(set, edge, "Edge");
    // Returning here keeps the object from the base as well as from the display.
    if (!list_.getBool(k)) return false;
    points_.addPoint(v.position, k);
    return PlotItemGeometryBase::addNode(set, node, edge, v);
}

bool PlotItemGeometry::addEdge(const IGeomSet* set, const IGeomEdge* edge, const IGeomPoly* poly, const GeomVertex& a,
                               const GeomVertex& b, const DVect3& value) {
    const int k = edge ? labelOf(set, edge, "Edge") : labelOf(set, poly, "Polygon");
    if (!list_.getBool(k)) return false;
    lines_.addVertex(a.position, true);
    lines_.addVertex(b.position, true);
    // Closes the two vertices just added into one object with colour k, so it must come after
    // them.
    lines_.markObject(k, 0);
    return PlotItemGeometryBase::addEdge(set, edge, poly, a, b, value);
}

bool PlotItemGeometry::addPoly(const IGeomSet* set, const IGeomPoly* poly, const QVector<GeomVertex>& vertices,
                               const DVect3& value) {
    const int k = labelOf(set, poly, "Polygon");
    if (!list_.getBool(k)) return false;
    for (const GeomVertex& v : vertices)
        polygons_.addVertex(v.position, true);
    polygons_.markObject(k, 0);
    return PlotItemGeometryBase::addPoly(set, poly, vertices, value);
}

int PlotItemGeometry::layerOf(int n, int* object) const {
    if (n < 0) return -1;
    if (n < points_.size()) {
        *object = n;
        return 0;
    }
    n -= points_.size();
    if (n < lines_.size()) {
        *object = n;
        return 1;
    }
    n -= lines_.size();
    if (n < polygons_.size()) {
        *object = n;
        return 2;
    }
    return -1;
}

QStringList PlotItemGeometry::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItemGeometryBase::processMouseOver(target, point);
    int object = 0;
    const int layer = layerOf(getObjectNumber(target, point, 0, false), &object);
    // Indexed by the result of layerOf, so the order must be points, lines, polygons.
    const DI2Vertex* displays[] = {&points_, &lines_, &polygons_};
    const int color = layer >= 0 ? displays[layer]->getColorIndex(object) : -1;
    if (color >= 0) lines << QStringLiteral("Label '%1'").arg(list_.getLabel(color));
    return lines;
}

bool PlotItemGeometry::getSurfacePosition(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) {
    int object = 0;
    // An index too large for int turns negative here and gives layer -1, with object still 0.
    const int layer = layerOf(int(index), &object);
    return layerPosition(target, point, layer, object, points_, lines_, polygons_, position);
}

} // namespace morvel3d
