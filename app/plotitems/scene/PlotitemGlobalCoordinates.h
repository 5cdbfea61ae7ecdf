#pragma once
// The global coordinate axes: the axes display item in compass form ("E",
// "N", "Up") placed at the model description's reference point and turned
// by its azimuth, following them at each sketch refresh. Draws nothing
// while the kernel holds no model description. Keyword "globalcoord", menu
// entry "Misc/Global Coordinates Axes".
//
// Save: the axes item's block, then an empty block
// "PlotitemGlobalCoordinates" version 0.

#include "brandol/PlotItemAxes.h"

class PlotitemGlobalCoordinates : public morvel3d::PlotItemAxes {
    Q_OBJECT

public:
    explicit PlotitemGlobalCoordinates(QObject* parent = nullptr);
    ~PlotitemGlobalCoordinates() override;

    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Global Coordinates Axes"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    void generate(morvel3d::RenderTarget* target) override;
    unsigned render(morvel3d::RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotitemGlobalCoordinates(parent); }
    QString getKeyword() const override { return QStringLiteral("globalcoord"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Misc/Global Coordinates Axes"), QString(), 0, 0}};
    }
};
