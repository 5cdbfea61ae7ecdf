#pragma once
// The glyph a display item draws at each marker in the model's space: 0 a
// point, 1 a sphere, 2 a cube (a point at the start). With the switch off
// every marker is drawn as a flat point whatever the type.
//
// Keywords: "type" one of "point,sphere,cube".

#include "cassel/Attribute.h"

namespace morvel3d {

class AttMark3D : public Attribute {
    Q_OBJECT

public:
    enum Type { Point = 0, Sphere = 1, Cube = 2 };

    explicit AttMark3D(QObject* parent = nullptr);
    ~AttMark3D() override;

    int getType() const { return type_; }
    // The glyph drawn: the type, or a point with the switch off.
    int drawnType() const { return getBool() ? type_ : Point; }

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    using Attribute::addControls;
    AttributeWidget* addControls(QWidget* parent, const QString& name) override;

public slots:
    // Values outside 0..2 are ignored.
    void setType(int type);

signals:
    void typeChanged(int type);

protected:
    QString blockName() const override { return QStringLiteral("AttMark3D"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    int type_ = Point;
};

} // namespace morvel3d
