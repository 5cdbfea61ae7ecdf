#pragma once
// How an item draws its polygons: filled or as outlines (filled at the
// start), with back faces culled or not (culled at the start), and the
// transparency of the wire frame drawn over them in percent (0 opaque to
// 100 invisible, 0 at the start).
//
// Keywords: "fill" on|off, "cull" on|off, "wireframe" 0..100.

#include "cassel/Attribute.h"

namespace morvel3d {

class AttPolygons : public Attribute {
    Q_OBJECT

public:
    explicit AttPolygons(QObject* parent = nullptr);
    ~AttPolygons() override;

    bool getFill() const { return fill_; }
    bool getBackfaceCulling() const { return cull_; }
    int getWireframeTransparency() const { return wireframe_; }
    // The wire frame's alpha (0..255) for an item drawn with alpha.
    int wireframeAlpha(int alpha) const { return alpha * (100 - wireframe_) / 100; }

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    void copy(const Entity* other) override;
    using Attribute::addControls;
    AttributeWidget* addControls(QWidget* parent, const QString& name) override;

public slots:
    void setFill(bool on);
    void setBackfaceCulling(bool on);
    // Clamped to 0..100.
    void setWireframeTransparency(int percent);

signals:
    void fillChanged(bool on);
    void backfaceCullingChanged(bool on);
    void wireframeTransparencyChanged(int percent);

protected:
    QString blockName() const override { return QStringLiteral("AttPolygons"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    bool fill_ = true;
    bool cull_ = true;
    int wireframe_ = 0;
};

} // namespace morvel3d
