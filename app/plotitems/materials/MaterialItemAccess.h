#pragma once
// What the material and rock items share: the model as one generate reads
// it, the node filter of the material items and its switch rows, Young's modulus of a rock
// material and the restore that leaves an item as it was when its block is
// refused.
//
// The model is read through the kernel only: its model description (the
// "use field units" flag and the rock-material table) and the model, which
// must be ready. No pointer is kept between generates: a reset frees both.

#include "gorsk/Vector.h"

#include <QDataStream>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class QObject;
class QWidget;

namespace morvel3d {
class AttributeWidget;
class Entity;
} // namespace morvel3d

namespace morvellattice {
class IGlobal;
class ILattice;
class ModelData;
} // namespace morvellattice

namespace materialitems {

// The kernel's model description; null without kernel or description.
const morvellattice::ModelData* description();

// The model as one generate reads it. open() is false (nothing to draw)
// without description, model, a ready model or a lattice.
struct LatticeRead {
    const morvellattice::ModelData* model = nullptr;
    morvellattice::IGlobal* global = nullptr;
    morvellattice::ILattice* lattice = nullptr;
    bool fieldUnits = false;

    bool open();
    // Asked before every entity: the model may turn not ready mid-walk.
    bool ready() const;
};

// Node state bits of the material items: seam (bit 29) and excavated (30).
constexpr uint64_t seamMask = 0x20000000ULL;
constexpr uint64_t excavationMask = 0x40000000ULL;

// Which nodes the material items draw: an excavated node when the
// excavation switch is on; any other node when the material switch is on
// and it is no seam node, or when the seam switch is on and it is one.
struct NodeFilter {
    bool plotSeam = true;
    bool plotMaterial = true;
    bool plotExcavation = true;
    bool shows(uint64_t state) const;
};

// Appends to list the filter's switch rows on parent, "Plot Seam", "Plot
// Material" and "Plot Excavation", showing shown and wired to item's slots
// setPlotSeam(bool), setPlotMaterial(bool) and setPlotExcavation(bool).
void appendNodeFilterRows(QList<morvel3d::AttributeWidget*>& list, QWidget* parent, QObject* item,
                          const NodeFilter& shown);

// The name of material index in the lattice's table, empty when it has none.
QString materialName(const morvellattice::IGlobal& global, int index);

// Young's modulus (Pa) from a bulk modulus K and the Poisson's ratio p
// of the description: E = 3 K (1 - 2 p), p clamped to [0, 0.499]; E = 3 K
// for a Voronoi lattice (its springs carry the whole modulus).
double youngsModulus(double bulkModulus, double poissonsRatio, bool voronoi);
// The Poisson's ratio of the description's rock material name; false
// (with a debug message "Can't find <name>") when the table has none.
bool poissonsRatio(const morvellattice::ModelData& model, const QString& name, double& ratio);

} // namespace materialitems
