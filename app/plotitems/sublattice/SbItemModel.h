#pragma once
// The sub-lattice as a sub-lattice plot item reads it during one generate:
// the kernel's model description (its "use field units" flag selects the
// display units), the model, and the sub-lattice grid of the kernel with
// its zones (IZoneSB) or the sub-lattice as a lattice of its own. open()
// fails, leaving the item empty, while the kernel, the description, the
// model or the sub-lattice grid is missing or the model is not ready;
// ready() is asked again before every zone or node.
//
// The kernel hands the model out as const; the read interfaces declare
// their part accessors non-const, so the model is taken as IGlobal here and
// only read.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

class QPoint;

namespace morvel3d {
class PlotItem;
class RenderTarget;
} // namespace morvel3d

namespace morvellattice {
class IGlobal;
class IGrid;
class ILattice;
class INode;
class ISpring;
class IZoneSB;
class ModelData;
} // namespace morvellattice

class SbItemModel {
public:
    // The kernel's model description; null without kernel or description.
    static const morvellattice::ModelData* description();
    // The description's field-units flag; false without description.
    static bool fieldUnits();

    // Description, model ready and the sub-lattice grid.
    bool open();
    // Description and model ready (items that read the sub-lattice as a
    // lattice, which need no grid).
    bool openModel();
    bool ready() const;

    int32_t zoneCount() const;
    // Zone i of the grid; null for an index outside it or a zone that is not
    // a sub-lattice zone.
    const morvellattice::IZoneSB* zone(int32_t i) const;
    // The end nodes of a spring of zone (grid node indices); false when one
    // is missing or outside the grid's nodes.
    bool ends(const morvellattice::IZoneSB& zone, const morvellattice::ISpring& spring, const morvellattice::INode** a,
              const morvellattice::INode** b) const;

    const morvellattice::ModelData* model = nullptr;
    morvellattice::IGlobal* global = nullptr;
    const morvellattice::IGrid* grid = nullptr;
    bool units = false; // the description's field-units flag
};

// The number of the item's object under the mouse when it is below count
// (the item's records), else -1.
int sbPickedRecord(const morvel3d::PlotItem& item, morvel3d::RenderTarget* target, const QPoint& point, size_t count);

// The i-th entry of a comma-separated list; empty outside it.
QString sbListItem(const QString& list, int i);
