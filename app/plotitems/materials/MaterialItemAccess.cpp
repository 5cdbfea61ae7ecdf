/*
 * Gives the material items one guarded way into the kernel's model, along with the node filter and
 * the rock-material lookups they share. An item calls LatticeRead::open at the start of a
 * generate, uses its pointers only if that succeeded, and asks ready again as it walks the
 * lattice.
 */
#include "MaterialItemAccess.h"

#include "cassel/AttributeWidget.h"
#include "cassel/Entity.h"

#include "core/IGlobal.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <QByteArray>
#include <QDebug>

#include <algorithm>

namespace materialitems {

using morvellattice::Kernel;

const morvellattice::ModelData* description() { return Kernel::me_ ? Kernel::me_->modelData() : nullptr; }

// Each step rests on the one before: a description implies a kernel, so me_ can be followed below
// without another test. A false return may leave some members set, so they are to be used only
// after true.
bool LatticeRead::open() {
    model = description();
    if (!model) return false;
    fieldUnits = model->useFieldUnits;
    // The kernel hands the model out as const; the read interfaces declare
    // their part accessors non-const. The items only read.
    global = const_cast<morvellattice::IGlobal*>(Kernel::me_->getGlobal());
    if (!global || !global->isModelReady()) return false;
    lattice = global->getLattice();
    return lattice != nullptr;
}

bool LatticeRead::ready() const { return global && global->isModelReady(); }

// The excavated bit is tested first, so a node with both bits (0x60000000) follows the excavation
// switch alone, whatever the seam switch says.
bool NodeFilter::shows(uint64_t state) const {
    if (state & excavationMask) return plotExcavation;
    const bool seam = (state & seamMask) != 0;
    return (plotMaterial && !seam) || (plotSeam && seam);
}

QString materialName(const morvellattice::IGlobal& global, int index) {
    const char* name = global.materialName(index);
    return name ? QString::fromUtf8(name) : QString();
}

double youngsModulus(double bulkModulus, double poissonsRatio, bool voronoi) {
    if (voronoi) return 3.0 * bulkModulus;
    // The clamp keeps the modulus above zero for a positive K. K = 40 GPa and p = 0.25 give 60
    // GPa; p = 0.5 counts as 0.499 and gives 0.006 K.
    const double p = std::min(0.499, std::max(0.0, poissonsRatio));
    return 3.0 * bulkModulus * (1.0 - 2.0 * p);
}

// When the name is not found, ratio keeps the value the caller gave it.
bool poissonsRatio(const morvellattice::ModelData& model, const QString& name, double& ratio) {
    const auto found = model.materials.find(name.toStdString());
    if (found == model.materials.end()) {
        qDebug().noquote() << QStringLiteral("Can't find ") + name;
        return false;
    }
    ratio = found->second.poissonsRatio;
    return true;
}

void appendNodeFilterRows(QList<morvel3d::AttributeWidget*>& list, QWidget* parent, QObject* item,
                          const NodeFilter& shown) {
    struct Row {
        const char* label;
        bool on;
        const char* slot;
    };
    // Slots are matched by their text at run time, so item's class must declare them with exactly
    // these signatures.
    const Row rows[] = {{"Plot Seam", shown.plotSeam, SLOT(setPlotSeam(bool))},
                        {"Plot Material", shown.plotMaterial, SLOT(setPlotMaterial(bool))},
                        {"Plot Excavation", shown.plotExcavation, SLOT(setPlotExcavation(bool))}};
    for (const Row& r : rows) {
        morvel3d::AttributeWidget* w = morvel3d::AttributeWidget::addRow(QLatin1String(r.label), parent);
        w->addBoolTool(r.on);
        w->boolConnect(item, r.slot, nullptr);
        list.append(w);
    }
}

} // namespace materialitems
