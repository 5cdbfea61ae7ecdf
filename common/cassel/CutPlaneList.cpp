/*
 * Keeps the page's cuts in order and passes their change and name signals on as the list's own.
 * New cuts are clones of registry prototypes, picked by keyword when a command is parsed and by
 * type name when a block is read. Either way the clone is filled first and then handed to
 * addPlane, which wires its signals and announces it.
 */
#include "cassel/CutPlaneList.h"

#include "cassel/CutPlaneObject.h"
#include "cassel/CutPlaneRegistry.h"
#include "cassel/SaveBlock.h"

#include "morvel/IParse.h"

#include <QDataStream>

#include <memory>
#include <vector>

namespace morvel3d {

namespace {
// Cuts read from a block are a page's at most.
constexpr qint32 maximumCuts = 1000;
} // namespace

CutPlaneList::CutPlaneList(QObject* parent) : PageObjectList(parent) {}

CutPlaneList::~CutPlaneList() = default;

void CutPlaneList::addPlane(CutPlaneObject* plane) {
    if (!take(plane)) return;
    // Connected before planeAdded goes out, so a change that a listener makes to the new cut in
    // response is already passed on.
    connect(plane, &CutPlaneObject::changed, this, [this, plane] {
        emit planeChanged(plane);
        emit changed();
    });
    connect(plane, &CutPlaneObject::nameChanged, this, &CutPlaneList::nameChanged);
    emit planeAdded(plane);
    emit changed();
}

bool CutPlaneList::deletePlane(CutPlaneObject* plane) {
    if (!remove(plane)) return false;
    emit changed();
    return true;
}

void CutPlaneList::clear() {
    if (removeAll()) emit changed();
}

// The first cut with the point behind it decides; with no cuts the point counts as in front.
bool CutPlaneList::isVertexOnFrontside(const CPVertex& vertex) const {
    for (const CutPlaneObject* p : items())
        if (!p->isVertexOnFrontside(vertex)) return false;
    return true;
}

bool CutPlaneList::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        // Tried before the registry is looked at, so clearing works even when no kinds are
        // registered.
        if (parse.matchKeyword(QStringLiteral("clear"))) {
            clear();
            any = true;
            continue;
        }
        CutPlaneRegistry* registry = CutPlaneRegistry::global_;
        if (!registry || parse.atEnd()) return any;
        QStringList keywords;
        for (int i = 0; i < registry->size(); ++i)
            keywords << registry->get(i)->getKeyword();
        // The match is counted from 1 and 0 means none: the second keyword gives k = 2 and clones
        // registry entry 1.
        const int k = parse.matchKeyword(keywords.join(QLatin1Char(',')));
        if (!k) return any;
        // Held here until addPlane takes it, so a cut is freed if reading its keywords throws.
        std::unique_ptr<CutPlaneObject> plane(registry->get(k - 1)->clone(nullptr));
        if (!plane) return any;
        while (plane->modify(parse)) {
        }
        addPlane(plane.release());
        any = true;
    }
}

QStringList CutPlaneList::getCommandSwitches() const {
    QStringList words;
    for (const CutPlaneObject* p : items())
        words << p->getKeyword() << p->getCommandSwitches();
    return words;
}

QStringList CutPlaneList::getHelp() const {
    QStringList lines;
    if (CutPlaneRegistry* registry = CutPlaneRegistry::global_)
        for (int i = 0; i < registry->size(); ++i)
            lines << registry->get(i)->getHelp();
    return lines;
}

void CutPlaneList::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("CutPlaneList"));
    stream << qint32(size());
    for (const CutPlaneObject* p : items()) {
        stream << p->getTypeName();
        p->save(stream);
    }
}

void CutPlaneList::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("CutPlaneList"));
    auto read = readAll(stream, maximumCuts, "The list of cut planes is damaged.", [&stream] {
        QString type;
        stream >> type;
        CutPlaneRegistry* registry = CutPlaneRegistry::global_;
        CutPlaneObject* prototype = registry ? registry->find(type) : nullptr;
        if (stream.status() != QDataStream::Ok || !prototype)
            throw Exception("The project holds a cut plane of unknown kind \"%1\".", type.toStdString());
        std::unique_ptr<CutPlaneObject> plane(prototype->clone(nullptr));
        plane->restore(stream);
        return plane;
    });
    // Reached only after the whole block was read, which is why an exception above leaves the
    // present cuts in place.
    clear();
    for (auto& p : read)
        addPlane(p.release());
}

} // namespace morvel3d
