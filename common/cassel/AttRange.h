#pragma once
// A box in model space from a lower to an upper bound (each coordinate
// from -1e12 to 1e12 at the start). A point lies in it when on every axis
// lower <= coordinate <= upper; a box, when its minimum is at least the
// lower bound and its maximum at most the upper bound on every axis.
// Keyword "range", name "Range". A change of a bound emits its signal and
// regenerateRequired. Block: the attribute's own, then "AttRange" version 0
// with lower x, y, z and upper x, y, z (doubles).

#include "cassel/Attribute.h"

#include "gorsk/Vector.h"

namespace morvel3d {

class AttRange : public Attribute {
    Q_OBJECT

public:
    explicit AttRange(QObject* parent = nullptr);
    ~AttRange() override;

    static QString keyword() { return QStringLiteral("range"); }
    const DVect3& getLowerBound() const { return lower_; }
    const DVect3& getUpperBound() const { return upper_; }
    bool isIn(const DVect3& point) const;
    bool isIn(const DVect3& minimum, const DVect3& maximum) const;

    void copy(const Entity* other) override;
    // The children's lines, then "Range: lx,ly,lz to ux,uy,uz", each number
    // in format g padded to five characters.
    void renderCaption(QPainter& painter, LegendBase* legend) override;
    using Attribute::addControls;
    AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

public slots:
    virtual void setLowerBound(const DVect3& p);
    virtual void setUpperBound(const DVect3& p);

signals:
    void regenerateRequired();
    void lowerBoundChanged(const DVect3& p);
    void upperBoundChanged(const DVect3& p);

private:
    DVect3 lower_{-1e12, -1e12, -1e12};
    DVect3 upper_{1e12, 1e12, 1e12};
};

} // namespace morvel3d
