/*
 * Turns the kernel's records of one chosen trace into a polyline and answers mouse queries on it.
 * The link to the kernel is traceId_: picker, command word and saved block all set it, and the
 * trace is looked up again by that id under a fresh claim, so no kernel pointer is kept between
 * calls. generate empties lines_ and refills it record by record; the mouse methods then ask
 * lines_, not the kernel. Of the item's own state, copy takes over just the id, since the vertices
 * can be rebuilt from it.
 */
#include "brandol/PlotItemParticleTrace.h"

#include "brandol/TextList.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/ProgramAccess.h"
#include "cassel/SaveBlock.h"
#include "cassel/Utility.h"
#include "morvel/IParse.h"
#include "morvel/IProgram.h"
#include "vessik/IParticleTraceList.h"

#include <QDataStream>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidgetItem>

#include <vector>

namespace morvel3d {

namespace {
// the picker's indent under its panel's title, pixels
constexpr int listIndent = 16;
} // namespace

PlotItemParticleTrace::PlotItemParticleTrace(QObject* parent, int type) : PlotItem(parent, type), type_(type) {
    insertEntityPrivate(nullptr, &lines_);
    // the item's own block keeps the lines
    lines_.setSkipOperation(SkipSave | SkipRestore, true);
    lines_.getAttLine()->setWidth(4);
}

// lines_ is a member and is destroyed before the base class part, so it is taken out of the base's
// entities first; otherwise the base would hold a pointer to a dead object.
PlotItemParticleTrace::~PlotItemParticleTrace() { removeEntity(&lines_); }

// The clone has the same type number but no trace chosen; copy brings the id over.
PlotItem* PlotItemParticleTrace::getClone(QObject* parent) const { return new PlotItemParticleTrace(parent, type_); }

void PlotItemParticleTrace::copy(const Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemParticleTrace*>(other)) traceId_ = o->traceId_;
}

// The name is returned by value, so nothing of the kernel's is held once the claim ends. A refused
// claim, a program without traces and an unknown id all give an empty string.
QString PlotItemParticleTrace::getParticleTraceName() const {
    ClaimProgram claim(ProgramAccess::noTimeout);
    const IParticleTraceList* list =
        claim.granted() && claim.program() ? morvel::findInterface<IParticleTraceList>(claim.program()) : nullptr;
    const IParticleTrace* trace = list ? list->findTrace(traceId_) : nullptr;
    return trace ? trace->getName() : QString();
}

// With a trace named ball this gives "Particle Trace-ball"; without a name the bare type name
// stands alone.
QString PlotItemParticleTrace::getTypeNameString() const {
    const QString name = getParticleTraceName();
    return name.isEmpty() ? getTypeName() : getTypeName() + QLatin1Char('-') + name;
}

void PlotItemParticleTrace::setParticleTrace(QListWidgetItem* item) {
    if (!item) return;
    // addControls stores the trace's id in the entry under the decoration role, so role and
    // integer type must stay the same in both places.
    traceId_ = item->data(Qt::DecorationRole).toULongLong();
    regenerateRequired(true);
    emit particleTraceNameChanged(item->text());
}

bool PlotItemParticleTrace::modify(morvel::IParse& parse) {
    if (PlotItem::modify(parse)) return true;
    if (parse.atEnd()) return false;
    bool ok = false;
    // The word is peeked at and taken just when it is a whole unsigned number, so any other word
    // is left for the next reader.
    const quint64 id = parse.peek().toULongLong(&ok);
    if (!ok) return false;
    parse.next();
    traceId_ = id;
    return true;
}

QStringList PlotItemParticleTrace::getCommandSwitches() const {
    return PlotItem::getCommandSwitches() << QString::number(traceId_);
}

QStringList PlotItemParticleTrace::getHelp() const {
    return PlotItem::getHelp() + utility::getFileContents(QStringLiteral(":/doc/cmd_plotitemparticletrace.txt"));
}

AWList PlotItemParticleTrace::addControls(QWidget* parent) {
    AWList list;
    auto* panel =
        AttributeWidget::addRow(QStringLiteral("Name"), QStringLiteral("Specifies\\indicates the item name"), parent);
    panel->setOpen(true);
    TextEdit* name = panel->addTextTool(getTypeNameString());
    name->setReadOnly(true);
    connect(this, &PlotItemParticleTrace::particleTraceNameChanged, name, &QLineEdit::setText);
    auto* holder = new QWidget(panel);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(listIndent);
    auto* traces = new TextList(false, holder);
    layout->addWidget(traces);
    {
        ClaimProgram claim(ProgramAccess::noTimeout);
        const IParticleTraceList* l =
            claim.granted() && claim.program() ? morvel::findInterface<IParticleTraceList>(claim.program()) : nullptr;
        for (const IParticleTrace* t = l ? l->getFirstTrace() : nullptr; t; t = t->getNext()) {
            QListWidgetItem* entry = traces->addEntry(t->getListText(), false);
            entry->setData(Qt::DecorationRole, QVariant::fromValue<qulonglong>(t->getID()));
        }
    }
    if (traceId_ != 0) traces->selectEntry(getParticleTraceName());
    connect(traces, &QListWidget::itemPressed, this, &PlotItemParticleTrace::setParticleTrace);
    panel->addContentWidget(holder);
    list << panel;
    list << PlotItem::addControls(parent);
    return list;
}

void PlotItemParticleTrace::generate(RenderTarget* target) {
    lines_.clear();
    ClaimProgram claim(ProgramAccess::noTimeout);
    const IParticleTraceList* list =
        claim.granted() && claim.program() ? morvel::findInterface<IParticleTraceList>(claim.program()) : nullptr;
    if (!list) return;
    // Registered before the trace is looked up, so the item has declared its interest even while
    // the chosen trace does not exist yet.
    if (list->getNoticeType()) interestedIn(list->getNoticeType());
    const IParticleTrace* trace = list->findTrace(traceId_);
    if (!trace) return;
    std::vector<DVect3> positions, velocities;
    std::vector<bool> present;
    int extra = 0;
    // Handle 0 asks for the first record, each returned handle leads to the next, and a returned 0
    // ends the walk.
    quint64 handle = list->getRecord(0, &positions, &velocities, &present, &extra);
    const int b = trace->getIndex();
    // the trace's index must lie inside all three of a record's vectors
    auto inside = [&] {
        return b >= 0 && size_t(b) < positions.size() && size_t(b) < velocities.size() && size_t(b) < present.size();
    };
    if (!handle || !inside()) return;
    while (handle) {
        if (present[size_t(b)])
            lines_.addVertex(positions[size_t(b)], velocities[size_t(b)].mag());
        else
            lines_.markObject(traceId_);
        handle = list->getRecord(handle, &positions, &velocities, &present, &extra);
        // Each call refills the vectors and may change their sizes, so the index is tested again.
        // Leaving here still reaches the final markObject, which closes the line gathered so far.
        if (handle && !inside()) break;
    }
    lines_.markObject(traceId_);
    PlotItem::generate(target);
}

QStringList PlotItemParticleTrace::processMouseOver(RenderTarget* target, const QPoint& point) {
    if (!target) return {};
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = lines_.getObjectNumber(target, point, 0, false);
    if (n < 0) return lines;
    DVect3 at;
    if (!lines_.getIntersection(target, point, unsigned(n), &at)) return lines;
    lines.prepend(QStringLiteral("Value %1").arg(lines_.getContourValue(n, at), 0, 'g', -1));
    return lines;
}

bool PlotItemParticleTrace::getSurfacePosition(RenderTarget* target, const QPoint& point, unsigned, DVect3* position) {
    if (!target) return false;
    const int n = lines_.getObjectNumber(target, point, 0, false);
    DVect3 at;
    if (n >= 0 && lines_.getIntersection(target, point, unsigned(n), &at) && position) *position = at;
    return true;
}

void PlotItemParticleTrace::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 0, QStringLiteral("PlotItemParticleTrace"));
    stream << traceId_;
    lines_.save(stream);
}

void PlotItemParticleTrace::restore(QDataStream& stream) {
    PlotItem::restore(stream);
    RestoreBlock block(stream, 0, QStringLiteral("PlotItemParticleTrace"));
    quint64 id = 0;
    stream >> id;
    if (stream.status() != QDataStream::Ok) throw Exception("The particle trace's block is damaged.");
    lines_.restore(stream);
    // Set after the line display has been read, so a throw on the way leaves the old id in place.
    traceId_ = id;
    regenerateRequired(true);
}

} // namespace morvel3d
