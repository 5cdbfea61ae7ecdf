/*
 * Contours the lattice nodes by a property of their rock material. The switches and the property
 * choice are the item's whole own state: controls and restore change them through the setters,
 * which request a generate, and fill reads them on the next one. fill takes the model afresh each
 * time, filters the nodes, looks up the SI value, converts it and adds a point with its record.
 */
#include "PlotItemMaterialProp.h"

#include "MaterialItemAccess.h"

#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"
#include "plotitems/attributes/BlockRestore.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "model/ModelData.h"

using namespace morvel3d;

namespace {
const char* const blockName = "PlotItemMaterialProp";
}

PlotItemMaterialProp::PlotItemMaterialProp(QObject* parent)
    : MaterialPropertyItem(parent, 5, QStringLiteral("Node Index")) {}

// Setting the value it already has requests no generate; the other two switches work the same way.
void PlotItemMaterialProp::setPlotSeam(bool on) {
    if (on == plotSeam_) return;
    plotSeam_ = on;
    regenerateRequired(true);
}

void PlotItemMaterialProp::setPlotMaterial(bool on) {
    if (on == plotMaterial_) return;
    plotMaterial_ = on;
    regenerateRequired(true);
}

void PlotItemMaterialProp::setPlotExcavation(bool on) {
    if (on == plotExcavation_) return;
    plotExcavation_ = on;
    regenerateRequired(true);
}

// The base copies its part from whatever entity is given; the switches and the property are taken
// only from an item of this class.
void PlotItemMaterialProp::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemMaterialProp*>(other);
    if (!o) return;
    contourBy_ = o->contourBy_;
    plotSeam_ = o->plotSeam_;
    plotExcavation_ = o->plotExcavation_;
    plotMaterial_ = o->plotMaterial_;
}

AWList PlotItemMaterialProp::addControls(QWidget* parent) {
    AWList list = propertyControl(parent);
    // The braces fill NodeFilter in its member order: seam, material, excavation. The save block
    // uses seam, excavation, material, so the two orders must not be mixed up.
    materialitems::appendNodeFilterRows(list, parent, this, {plotSeam_, plotMaterial_, plotExcavation_});
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemMaterialProp::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 1, QLatin1String(blockName));
    // restore reads the fields in exactly this order, and qint32 fixes the width of the numbers in
    // the stream.
    stream << false << qint32(0) << plotSeam_ << plotExcavation_ << plotMaterial_ << qint32(contourBy_);
}

void PlotItemMaterialProp::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 1, QLatin1String(blockName));
        // The fields are read into locals and applied only after the stream and the block's end
        // have been checked, so a block refused there has not touched the switches or the
        // property.
        bool unused = false, seam = false, excavation = false, material = false;
        qint32 unusedNumber = 0, choice = 0;
        stream >> unused >> unusedNumber >> seam >> excavation >> material >> choice;
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        // Going through the setters requests a generate for a changed value, and setContourBy also
        // signals the property control.
        setPlotSeam(seam);
        setPlotExcavation(excavation);
        setPlotMaterial(material);
        setContourBy(choice);
    });
}

void PlotItemMaterialProp::fill() {
    materialitems::LatticeRead m;
    if (!m.open()) return;
    // Kept for the caption, which is drawn after this read of the model is gone.
    fieldUnits_ = m.fieldUnits;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    const materialitems::NodeFilter filter{plotSeam_, plotMaterial_, plotExcavation_};
    const int64_t n = m.lattice->nodeCount();
    int64_t ordinal = 1;
    for (int64_t i = 0; i < n; ++i) {
        // Asked before the node is fetched, because the model may stop being ready during the
        // walk; the points added so far stay, each with its record.
        if (!m.ready()) return;
        const morvellattice::INode* node = m.lattice->node(i);
        if (!node || !filter.shows(node->stateWord())) continue;
        const int k = node->material();
        double value = 0.0;
        switch (contourBy_) {
        case YoungsModulus: {
            // A material missing from the description leaves value at 0, and the node is still
            // drawn.
            double p = 0.0;
            if (materialitems::poissonsRatio(*m.model, materialitems::materialName(*m.global, k), p))
                value = materialitems::youngsModulus(m.global->materialElasticity(k)[0], p, m.model->useVoronoi);
            break;
        }
        case Toughness:
            value = m.global->materialToughness(k);
            break;
        case TensileStrength:
            value = m.global->materialTensileStrength(k);
            break;
        case Ucs:
            value = m.global->materialUCS(k);
            break;
        case Density:
            value = m.global->materialDensity(k);
            break;
        default:
            break;
        }
        // All cases above yield SI values, so the conversion is done once here, and the point and
        // its record get the same number.
        value = shown(contourBy_, value, m.fieldUnits);
        // A node for which no point is added must get no record and use up no ordinal, or the
        // positions would drift apart. If node 1 of nodes 0, 1 and 2 is left out, the records hold
        // ordinal 1 for node 0 and ordinal 2 for node 2.
        if (!points_.addPoint(cut, node->position(m.fieldUnits), value)) continue;
        records_.push_back({ordinal++, i, float(value)});
    }
}
