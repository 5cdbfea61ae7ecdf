/*
 * Joins a line and a mark attribute into one series and adds the switch for reversed y values. The
 * two parts are members, and their change signals are passed on as the series' own, so an owner
 * needs to listen to the series alone. The base's copy and save treat just its own fields, so each
 * operation here runs the base first and then hands the work to both parts.
 */
#include "cassel/AttSeries.h"

#include "cassel/AttributeWidget.h"

#include "morvel/IParse.h"

#include <QDataStream>
#include <QVBoxLayout>

namespace morvel3d {

// Both parts have the series as parent and are also its members. They are destroyed before the
// QObject base, and leave its list of children then, so the parent does not delete them a second
// time.
AttSeries::AttSeries(QObject* parent) : Attribute(parent), line_(this), mark_(this) {
    setUsesColor(false);
    line_.setName(QStringLiteral("Line"));
    mark_.setName(QStringLiteral("Marker"));
    for (Attribute* a : {static_cast<Attribute*>(&line_), static_cast<Attribute*>(&mark_)}) {
        connect(a, &Entity::changed, this, &Entity::changed);
        connect(a, &Entity::renderRequired, this, &Entity::renderRequired);
    }
}

AttSeries::~AttSeries() = default;

void AttSeries::setYReversed(bool on) {
    if (on == yReversed_) return;
    yReversed_ = on;
    emit yReversedChanged(on);
    announce();
}

bool AttSeries::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        if (Attribute::modify(parse)) {
            any = true;
            continue;
        }
        switch (parse.matchKeyword(QStringLiteral("yreverse,line,marker"))) {
        case 1:
            setYReversed(parse.requireOnOff());
            break;
        case 2:
            // The part takes words for as long as it knows them, and then the loop goes on with
            // the series' words. An "off" right after "line" therefore reaches the line first, not
            // the series. A part that takes nothing means its keyword stood alone, which is an
            // error.
            if (!line_.modify(parse)) parse.error(3);
            break;
        case 3:
            if (!mark_.modify(parse)) parse.error(3);
            break;
        default:
            return any;
        }
        any = true;
    }
}

QStringList AttSeries::getCommandSwitches() const {
    // The series' own switch has to come before "line" and "marker", or reading the words back
    // would give it to a part.
    return Attribute::getCommandSwitches()
           << QStringLiteral("yreverse") << (yReversed_ ? QStringLiteral("on") : QStringLiteral("off"))
           << QStringLiteral("line") << line_.getCommandSwitches() << QStringLiteral("marker")
           << mark_.getCommandSwitches();
}

void AttSeries::copy(const Entity* other) {
    Attribute::copy(other);
    if (const auto* s = qobject_cast<const AttSeries*>(other)) {
        line_.copy(&s->line_);
        mark_.copy(&s->mark_);
        setYReversed(s->yReversed_);
    }
}

AttributeWidget* AttSeries::addControls(QWidget* parent, const QString& name) {
    AttributeWidget* w = Attribute::addControls(parent, name);
    auto* reversed = new AttributeWidget(QStringLiteral("Reverse Y"));
    reversed->addBoolTool(yReversed_);
    reversed->boolConnect(this, SLOT(setYReversed(bool)), SIGNAL(yReversedChanged(bool)));
    w->addContentWidget(reversed);
    // addControls also renames the attribute to the title it gets, so each part is passed its own
    // name to keep it.
    w->addContentWidget(line_.addControls(nullptr, line_.getName()));
    w->addContentWidget(mark_.addControls(nullptr, mark_.getName()));
    return w;
}

void AttSeries::saveFields(QDataStream& stream) const {
    stream << yReversed_;
    line_.save(stream);
    mark_.save(stream);
}

void AttSeries::restoreFields(QDataStream& stream, quint32) {
    bool reversed = yReversed_;
    stream >> reversed;
    // Checked before the parts are restored: if the switch cannot be read, the line and the mark
    // stay untouched.
    if (stream.status() != QDataStream::Ok) return;
    setYReversed(reversed);
    line_.restore(stream);
    mark_.restore(stream);
}

} // namespace morvel3d
