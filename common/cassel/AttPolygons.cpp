/*
 * Keeps how polygons are drawn: filled or not, with back faces culled or not, and how transparent
 * the wireframe is. The three settings are independent, each with its own setter and signal, and a
 * change to one also calls announce. Commands, controls, copying and restoring use the same
 * setters, so setting a value that is already there stays silent.
 */
#include "cassel/AttPolygons.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"

#include "morvel/IParse.h"

#include <QDataStream>

namespace morvel3d {

AttPolygons::AttPolygons(QObject* parent) : Attribute(parent) {}

AttPolygons::~AttPolygons() = default;

void AttPolygons::setFill(bool on) {
    if (on == fill_) return;
    fill_ = on;
    emit fillChanged(on);
    announce();
}

void AttPolygons::setBackfaceCulling(bool on) {
    if (on == cull_) return;
    cull_ = on;
    emit backfaceCullingChanged(on);
    announce();
}

void AttPolygons::setWireframeTransparency(int percent) {
    // The percentage is bounded before it is compared, so 130 at a present value of 100 is no
    // change.
    percent = qBound(0, percent, 100);
    if (percent == wireframe_) return;
    wireframe_ = percent;
    emit wireframeTransparencyChanged(percent);
    announce();
}

bool AttPolygons::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        if (Attribute::modify(parse)) {
            any = true;
            continue;
        }
        // The case numbers are the positions in this keyword list, counted from 1; a new keyword
        // goes at the end or the cases must be renumbered.
        switch (parse.matchKeyword(QStringLiteral("fill,cull,wireframe"))) {
        case 1:
            setFill(parse.requireOnOff());
            break;
        case 2:
            setBackfaceCulling(parse.requireOnOff());
            break;
        case 3:
            setWireframeTransparency(parse.requireInt(0, 100));
            break;
        default:
            return any;
        }
        any = true;
    }
}

// The words are those modify reads, so the result can be given back as a command.
QStringList AttPolygons::getCommandSwitches() const {
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    return Attribute::getCommandSwitches()
           << QStringLiteral("fill") << onOff(fill_) << QStringLiteral("cull") << onOff(cull_)
           << QStringLiteral("wireframe") << QString::number(wireframe_);
}

void AttPolygons::copy(const Entity* other) {
    Attribute::copy(other);
    if (const auto* p = qobject_cast<const AttPolygons*>(other)) {
        setFill(p->fill_);
        setBackfaceCulling(p->cull_);
        setWireframeTransparency(p->wireframe_);
    }
}

AttributeWidget* AttPolygons::addControls(QWidget* parent, const QString& name) {
    AttributeWidget* w = Attribute::addControls(parent, name);
    // Each setting gets a titled widget of its own inside the base's, which tells the two on/off
    // tools apart. Each is wired both ways: the tool calls the setter, and the setter's signal
    // brings the tool up to date after a command.
    auto* fill = new AttributeWidget(QStringLiteral("Fill"));
    fill->addBoolTool(fill_);
    fill->boolConnect(this, SLOT(setFill(bool)), SIGNAL(fillChanged(bool)));
    w->addContentWidget(fill);
    auto* cull = new AttributeWidget(QStringLiteral("Back-face culling"));
    cull->addBoolTool(cull_);
    cull->boolConnect(this, SLOT(setBackfaceCulling(bool)), SIGNAL(backfaceCullingChanged(bool)));
    w->addContentWidget(cull);
    auto* wire = new AttributeWidget(QStringLiteral("Wireframe transparency"));
    wire->addIntTool(wireframe_, 0, 100);
    wire->intConnect(this, SLOT(setWireframeTransparency(int)), SIGNAL(wireframeTransparencyChanged(int)));
    w->addContentWidget(wire);
    return w;
}

// The order and the types, two bools and a 32-bit integer, must stay in step with restoreFields,
// which reads the values by position.
void AttPolygons::saveFields(QDataStream& stream) const { stream << fill_ << cull_ << qint32(wireframe_); }

void AttPolygons::restoreFields(QDataStream& stream, quint32) {
    bool fill = fill_, cull = cull_;
    qint32 wire = wireframe_;
    stream >> fill >> cull >> wire;
    // A short block is dropped whole, so a new fill is never paired with an old wireframe value.
    if (stream.status() != QDataStream::Ok) return;
    setFill(fill);
    setBackfaceCulling(cull);
    setWireframeTransparency(wire);
}

} // namespace morvel3d
