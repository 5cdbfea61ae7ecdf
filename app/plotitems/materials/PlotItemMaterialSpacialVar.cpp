/*
 * Computes one value per spring from the materials of its two end nodes and the spring's own
 * factor, and places it at the midpoint. The base class holds the chosen property, the points and
 * the records; fill supplies the data for them. Save and restore carry the choice in a block that
 * follows the base item's data, so both must keep that order.
 */
#include "PlotItemMaterialSpacialVar.h"

#include "MaterialItemAccess.h"

#include "cassel/SaveBlock.h"
#include "plotitems/attributes/BlockRestore.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "model/ModelData.h"

using namespace morvel3d;

namespace {
const char* const blockName = "PlotItemMaterialSpacialVar";
}

PlotItemMaterialSpacialVar::PlotItemMaterialSpacialVar(QObject* parent)
    : MaterialPropertyItem(parent, 4, QStringLiteral("Spring ID")) {}

void PlotItemMaterialSpacialVar::copy(const Entity* other) {
    PlotItem::copy(other);
    if (const auto* o = qobject_cast<const PlotItemMaterialSpacialVar*>(other)) contourBy_ = o->contourBy_;
}

AWList PlotItemMaterialSpacialVar::addControls(QWidget* parent) {
    return propertyControl(parent) + PlotItem::addControls(parent);
}

void PlotItemMaterialSpacialVar::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 0, QLatin1String(blockName));
    stream << qint32(contourBy_);
}

void PlotItemMaterialSpacialVar::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 0, QLatin1String(blockName));
        qint32 choice = 0;
        stream >> choice;
        // The choice stays in a local until the stream check and the block end are behind it; only
        // then does the setter see it.
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        setContourBy(choice);
    });
}

void PlotItemMaterialSpacialVar::fill() {
    materialitems::LatticeRead m;
    if (!m.open()) return;
    fieldUnits_ = m.fieldUnits;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    const morvellattice::IGlobal& g = *m.global;
    const int64_t n = m.lattice->springCount();
    for (int64_t i = 0; i < n; ++i) {
        if (!m.ready()) return;
        const morvellattice::ISpring* spring = m.lattice->spring(i);
        if (!spring) continue;
        const int64_t a = spring->end1(), b = spring->end2();
        const DVect3 point =
            (m.lattice->nodePosition(a, m.fieldUnits) + m.lattice->nodePosition(b, m.fieldUnits)) * 0.5;
        const int ka = m.lattice->node(a)->material();
        const int kb = m.lattice->node(b)->material();
        double value = 0.0;
        switch (contourBy_) {
        case YoungsModulus: {
            double pa = 0.0, pb = 0.0;
            // Both ends need a Poisson's ratio. If either lookup fails, the value stays 0 and the
            // point is still offered to the plot.
            if (materialitems::poissonsRatio(*m.model, materialitems::materialName(g, ka), pa) &&
                materialitems::poissonsRatio(*m.model, materialitems::materialName(g, kb), pb)) {
                // Bulk modulus and Poisson's ratio are averaged first and converted once, which is
                // not the same as averaging two Young's moduli.
                const double bulk = 0.5 * (g.materialElasticity(ka)[0] + g.materialElasticity(kb)[0]);
                value = spring->youngsModulusFactor() *
                        materialitems::youngsModulus(bulk, 0.5 * (pa + pb), m.model->useVoronoi);
            }
            break;
        }
        case Toughness:
            // For example, end toughnesses of 1 and 3 with a spring factor of 1.2 give 0.5 * 4 *
            // 1.2 = 2.4.
            value = 0.5 * (g.materialToughness(ka) + g.materialToughness(kb)) * spring->toughnessFactor();
            break;
        case TensileStrength:
            value =
                0.5 * (g.materialTensileStrength(ka) + g.materialTensileStrength(kb)) * spring->tensileStrengthFactor();
            break;
        case Ucs:
            // the mean of the two ends, as for the other properties
            value = 0.5 * (g.materialUCS(ka) + g.materialUCS(kb)) * spring->ucsFactor();
            break;
        default:
            break;
        }
        value = shown(contourBy_, value, m.fieldUnits);
        // A refused point gets no record, which keeps both lists in step.
        if (!points_.addPoint(cut, point, value)) continue;
        // The first number is the one-based spring position. The id keeps its low 32 bits read as
        // unsigned, so an id of -1 is stored as 4294967295.
        records_.push_back({i + 1, int64_t(uint32_t(uint64_t(spring->id()))), float(value)});
    }
}
