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

CutPlaneList::CutPlaneList(QObject* parent) : QObject(parent) {}

CutPlaneList::~CutPlaneList() = default;

void CutPlaneList::addPlane(CutPlaneObject* plane) {
    if (!plane || planes_.contains(plane)) return;
    plane->setParent(this);
    planes_ << plane;
    connect(plane, &CutPlaneObject::changed, this, [this, plane] {
        emit planeChanged(plane);
        emit changed();
    });
    connect(plane, &CutPlaneObject::nameChanged, this, &CutPlaneList::nameChanged);
    connect(plane, &QObject::destroyed, this,
            [this](QObject* o) { planes_.removeAll(static_cast<CutPlaneObject*>(o)); });
    emit planeAdded(plane);
    emit changed();
}

bool CutPlaneList::deletePlane(CutPlaneObject* plane) {
    if (!planes_.removeAll(plane)) return false;
    delete plane;
    emit changed();
    return true;
}

void CutPlaneList::clear() {
    if (planes_.isEmpty()) return;
    const QList<CutPlaneObject*> planes = planes_;
    planes_.clear();
    qDeleteAll(planes);
    emit changed();
}

bool CutPlaneList::isVertexOnFrontside(const CPVertex& vertex) const {
    for (const CutPlaneObject* p : planes_)
        if (!p->isVertexOnFrontside(vertex)) return false;
    return true;
}

bool CutPlaneList::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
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
        const int k = parse.matchKeyword(keywords.join(QLatin1Char(',')));
        if (!k) return any;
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
    for (const CutPlaneObject* p : planes_)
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
    stream << qint32(planes_.size());
    for (const CutPlaneObject* p : planes_) {
        stream << p->getTypeName();
        p->save(stream);
    }
}

void CutPlaneList::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("CutPlaneList"));
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > maximumCuts)
        throw Exception("The list of cut planes is damaged.");
    std::vector<std::unique_ptr<CutPlaneObject>> read;
    for (qint32 i = 0; i < count; ++i) {
        QString type;
        stream >> type;
        CutPlaneRegistry* registry = CutPlaneRegistry::global_;
        CutPlaneObject* prototype = registry ? registry->find(type) : nullptr;
        if (stream.status() != QDataStream::Ok || !prototype)
            throw Exception("The project holds a cut plane of unknown kind \"%1\".", type.toStdString());
        std::unique_ptr<CutPlaneObject> plane(prototype->clone(nullptr));
        plane->restore(stream);
        read.push_back(std::move(plane));
    }
    clear();
    for (auto& p : read)
        addPlane(p.release());
}

void CutPlaneList::renderCaption(QPainter& painter, LegendBase* legend) {
    for (CutPlaneObject* p : planes_)
        p->renderCaption(painter, legend);
}

} // namespace morvel3d
