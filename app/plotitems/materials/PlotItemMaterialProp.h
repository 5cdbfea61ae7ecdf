#pragma once
// One contoured point at every lattice node, valued with the chosen
// property of the node's rock material: Young's modulus (from the lattice's
// bulk modulus and the description's Poisson's ratio, 0 for a material the
// description does not list), fracture toughness, tensile strength, UCS or
// density. The material item's three switches show or hide material, seam
// and excavated nodes. Keyword "materialprop", menu entry
// "Materials/Properties".
//
// Save block "PlotItemMaterialProp" version 1 after the base's: a bool
// false and an int32 0 (kept for older readers), Plot Seam, Plot
// Excavation, Plot Material, contour-by (int32); all read from every
// version. A refused block leaves the item as it was.

#include "MaterialPropertyItem.h"

class PlotItemMaterialProp : public MaterialPropertyItem {
    Q_OBJECT

public:
    explicit PlotItemMaterialProp(QObject* parent = nullptr);

    void copy(const morvel3d::Entity* other) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Material Properties"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemMaterialProp(parent); }
    QString getKeyword() const override { return QStringLiteral("materialprop"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Materials/Properties"), QString(), 0, 0}}; }

    bool plotSeam() const { return plotSeam_; }
    bool plotMaterial() const { return plotMaterial_; }
    bool plotExcavation() const { return plotExcavation_; }

public slots:
    void setPlotSeam(bool on);
    void setPlotMaterial(bool on);
    void setPlotExcavation(bool on);

private:
    void fill() override;

    bool plotSeam_ = true;
    bool plotMaterial_ = true;
    bool plotExcavation_ = true;
};
