#pragma once
// The map from a model position to the drawn one: drawn = offset + scale *
// model, component by component (identity at the start). A change of the
// offset emits mapChanged(0), of the scale mapChanged(1); the owner
// regenerates. A scale component of 0 or one that is not finite is refused.
//
// Keywords: "offset" x y z, "scale" x y z.

#include "cassel/Attribute.h"

#include "gorsk/Vector.h"

namespace morvel3d {

class AttMap : public Attribute {
    Q_OBJECT

public:
    explicit AttMap(QObject* parent = nullptr);
    ~AttMap() override;

    DVect3 transform(const DVect3& model) const {
        return DVect3(offset_.x() + scale_.x() * model.x(), offset_.y() + scale_.y() * model.y(),
                      offset_.z() + scale_.z() * model.z());
    }
    const DVect3& getOffset() const { return offset_; }
    const DVect3& getScale() const { return scale_; }

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    using Attribute::addControls;
    AttributeWidget* addControls(QWidget* parent, const QString& name) override;

public slots:
    void setOffset(const DVect3& offset);
    void setScale(const DVect3& scale);

signals:
    void mapChanged(int part);
    void offsetChanged(const DVect3& offset);
    void scaleChanged(const DVect3& scale);

protected:
    QString blockName() const override { return QStringLiteral("AttMap"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    DVect3 offset_{0, 0, 0};
    DVect3 scale_{1, 1, 1};
};

} // namespace morvel3d
