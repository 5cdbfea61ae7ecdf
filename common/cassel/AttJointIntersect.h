#pragma once
// Where the joint items draw the value of a joint spring: 0 at the
// intersection of the spring with the joint plane, 1 at the spring's
// centre. Keyword "inters", name "Intersect". A change emits
// intersectAtChanged and regenerateRequired (the owner's points move).
// Block: the attribute's own, then "AttJointIntersect" version 0 with the
// setting (int32).

#include "cassel/Attribute.h"

namespace morvel3d {

class AttJointIntersect : public Attribute {
    Q_OBJECT

public:
    enum { AtIntersection = 0, AtCentre = 1 };

    explicit AttJointIntersect(QObject* parent = nullptr);
    ~AttJointIntersect() override;

    static QString keyword() { return QStringLiteral("inters"); }
    int getIntersectAt() const { return intersectAt_; }

    void copy(const Entity* other) override;
    // "Displayed at Joint/Spring intersection" (0), "Displayed at spring
    // Center" (1), an empty line for any other value.
    void renderCaption(QPainter& painter, LegendBase* legend) override;
    using Attribute::addControls;
    AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

public slots:
    void setIntersectAt(int at);

signals:
    void intersectAtChanged(int at);
    void regenerateRequired();

private:
    int intersectAt_ = AtIntersection;
};

} // namespace morvel3d
