/*
 * Holds one choice, the place where a joint spring's value is drawn, and ties it to the legend, a
 * list control and the stored data. The control, copy and restore all go through setIntersectAt,
 * so a real change from any of them asks for regeneration and an equal value does nothing.
 */
#include "cassel/AttJointIntersect.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include <QDataStream>

namespace morvel3d {

AttJointIntersect::AttJointIntersect(QObject* parent) : Attribute(parent) { setName(QStringLiteral("Intersect")); }

AttJointIntersect::~AttJointIntersect() = default;

void AttJointIntersect::setIntersectAt(int at) {
    // Only equality is tested: a number outside the two named places is stored too, and the
    // caption is then blank.
    if (at == intersectAt_) return;
    intersectAt_ = at;
    emit intersectAtChanged(at);
    emit regenerateRequired();
}

void AttJointIntersect::copy(const Entity* other) {
    Entity::copy(other);
    if (const auto* a = qobject_cast<const AttJointIntersect*>(other)) setIntersectAt(a->intersectAt_);
}

void AttJointIntersect::renderCaption(QPainter& painter, LegendBase* legend) {
    if (!legend) return;
    QString line;
    if (intersectAt_ == AtIntersection)
        line = QStringLiteral("Displayed at Joint/Spring intersection");
    else if (intersectAt_ == AtCentre)
        line = QStringLiteral("Displayed at spring Center");
    legend->add(painter, line, 0, false);
}

AWList AttJointIntersect::addControls(QWidget* parent) {
    AWList list = Entity::addControls(parent);
    auto* w = AttributeWidget::addRow(QStringLiteral("Intersected At"), parent);
    // The order of the entries is the value itself: the first is AtIntersection (0), the second
    // AtCentre (1).
    w->addListTool(QStringLiteral("Joint-Spring intersection, Spring center").split(QLatin1Char(',')), intersectAt_);
    w->addStretchTool(1);
    w->listConnect(this, SLOT(setIntersectAt(int)), SIGNAL(intersectAtChanged(int)));
    list.append(w);
    return list;
}

void AttJointIntersect::save(QDataStream& stream) const {
    // The base's data goes first, and restore reads in this same order; changing one side alone
    // makes stored data unreadable.
    Attribute::save(stream);
    SaveBlock block(stream, 0, QStringLiteral("AttJointIntersect"));
    stream << qint32(intersectAt_);
}

void AttJointIntersect::restore(QDataStream& stream) {
    Attribute::restore(stream);
    RestoreBlock block(stream, 0, QStringLiteral("AttJointIntersect"));
    // Starts from the present setting, and a failed read never reaches the setter.
    qint32 at = intersectAt_;
    stream >> at;
    if (stream.status() == QDataStream::Ok) setIntersectAt(at);
}

} // namespace morvel3d
