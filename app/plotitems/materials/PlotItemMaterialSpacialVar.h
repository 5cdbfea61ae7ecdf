#pragma once
// One contoured point at the midpoint of every lattice spring, valued with
// the chosen property as the spring carries it: the mean of the property
// over the rock materials of its two end nodes times the spring's own
// factor for it, which holds the rock's spatial variability. Offers
// Young's modulus (from the mean bulk modulus and the mean Poisson's ratio
// of the description, 0 when it does not list a material), fracture
// toughness, tensile strength and UCS. Keyword "materialspacvar", menu
// entry "Materials/Spatial Variability".
//
// Save block "PlotItemMaterialSpacialVar" version 0 after the base's:
// contour-by (int32). A refused block leaves the item as it was.

#include "MaterialPropertyItem.h"

class PlotItemMaterialSpacialVar : public MaterialPropertyItem {
    Q_OBJECT

public:
    explicit PlotItemMaterialSpacialVar(QObject* parent = nullptr);

    void copy(const morvel3d::Entity* other) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Spatial Variability"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemMaterialSpacialVar(parent); }
    QString getKeyword() const override { return QStringLiteral("materialspacvar"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Materials/Spatial Variability"), QString(), 0, 0}};
    }

private:
    void fill() override;
};
