// Depletion from the model's built-in domains: vertical cylinders around
// earlier wells with the full drop inside r1 and a logarithmic drawdown
// out to r2.

#include "mechanics/FluidNodeLoads.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/SpringCandidates.h"
#include "core/IMPIDomain.h"
#include "core/NodeSB.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "geometry/Util.h"
#include "mechanics/DepletionLoad.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"

#include <cmath>
#include <limits>
#include <unordered_set>

namespace morvellattice {

namespace {

// Leading decimal integer of text (blanks skipped, optional sign); 0 when
// there are no digits.
int32_t leadingNumber(const QString& text) {
    // Text behind the digits is ignored, so "3 upper" gives 3, while "upper 3" gives 0.
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // Testing after every digit keeps value far from the int64_t limit. A number above
        // 2147483647 gives 0, which the caller rejects as a seam number.
        if (value > std::numeric_limits<int32_t>::max()) return 0;
    }
    return int32_t(negative ? -value : value);
}

} // namespace

// Works through the depletion records one by one. Each record becomes a vertical cylinder, whose
// pressure drop is stored in the sub-lattice nodes and taken off the matrix pressure of the
// springs inside, together with a call to depletionLoad(). A record that cannot be used is skipped
// and named in the returned text, and the others still apply.
QString FluidNodeLoads::applyDepletion(const SpringBucket* bucket, const NodeArray& nodes, const ModelData* description,
                                       const Global* model) const {
    const QString none =
        QStringLiteral("There are no built-in Depletion records specified in this model. Applied pore pressure to %1 "
                       "springs")
            .arg(0);
    if (!description || description->depletionSpecifications.empty()) return none;
    if (!model) return QStringLiteral("Depletion needs an initialised model");
    SBLattice* sub = model->isSubLatticeActive() ? model->subLattice() : nullptr;

    const DepletionTerms terms(*model);
    const morvelxd::IMPIDomain* domain = splitDomain();
    // Without a process domain the bound is the largest int64_t, so the id test in the spring loop
    // has no effect.
    const int64_t idBound = domain ? domain->localIdBound() : std::numeric_limits<int64_t>::max();

    int64_t springs = 0;
    int64_t subNodes = 0;
    int32_t applied = 0;
    QStringList skipped;
    const int32_t seamCount = int32_t(description->seams.size());
    for (const DepletionSpecification& d : ModelInSI::depletionsOf(*description)) {
        DVect3 c = d.origin;
        double H = d.height;
        // A layer name other than "None" replaces the record's height and centre depth by those of
        // a seam, while x and y stay the record's own. Seam numbers count from 1, so 2 selects
        // seams[1].
        if (d.layerName != QLatin1String("None")) {
            const int32_t seam = leadingNumber(d.layerName);
            if (seam < 1 || seam > seamCount) {
                skipped << QStringLiteral("Depletion record '%1' skipped: layer '%2' names no seam of the model")
                               .arg(d.name, d.layerName);
                continue;
            }
            const Seam& s = *description->seams[size_t(seam - 1)];
            const ModelInSI::SeamGeometry g = ModelInSI::SeamGeometry::of(*description, s);
            c.z() = g.origin.z();
            H = g.thickness;
        }
        const double r1 = d.radius1;
        const double r2 = d.radius2;
        // The negated comparison also rejects a radius that is not a number. r1 must be positive
        // because it divides r2 in the logarithm below.
        if (!(r1 > 0.0) || !std::isfinite(r2)) {
            skipped << QStringLiteral("Depletion record '%1' skipped: radius1 must be positive").arg(d.name);
            continue;
        }
        ++applied;
        // a and b are the ends of the cylinder axis, half a height below and above the centre: z =
        // -1000 with H = 40 gives -1020 and -980.
        DVect3 a(c.x(), c.y(), c.z() - 0.5 * H);
        DVect3 b(c.x(), c.y(), c.z() + 0.5 * H);
        model->fromModelCoordinates(a, description, d.usesGlobalCoordinate);
        model->fromModelCoordinates(b, description, d.usesGlobalCoordinate);
        model->fromModelCoordinates(c, description, d.usesGlobalCoordinate);
        const double dp = d.pressureDrop;
        // With r2 at or below r1 there is no ring and only the inner cylinder counts. Equal radii
        // would otherwise divide by ln 1 = 0.
        const bool ring = r2 > r1;
        // Drawdown dp ln(r2 / r) / ln(r2 / r1), dp at r1 and 0 at r2.
        const double k = ring ? dp / std::log(r2 / r1) : 0.0;
        // The drop at p: dp inside r1, the drawdown inside r2; false outside.
        auto dropAt = [&](const DVect3& p, double& drop) {
            if (Util::checkInsideCylinder(p, a, b, r1, 0.0) == 1) {
                drop = dp;
            } else if (ring && Util::checkInsideCylinder(p, a, b, r2, 0.0) == 1) {
                // With r1 = 10, r2 = 1000 and dp = 1e6, a point 100 from the axis gets 1e6 ln 10 /
                // ln 100 = 5e5. Points of the inner cylinder were handled before, which keeps the
                // distance away from 0.
                drop = k * std::log(r2 / std::hypot(p.x() - c.x(), p.y() - c.y()));
            } else {
                return false;
            }
            return true;
        };
        // The sub-lattice's nodes record the drop.
        if (sub)
            for (Node* node : sub->grid().nodes()) {
                double drop = 0.0;
                if (!node || !dropAt(node->pos(), drop)) continue;
                // The drop is assigned, so where records overlap a node keeps that of the last
                // one.
                static_cast<NodeSB*>(node)->value_ = drop;
                ++subNodes;
            }
        if (!bucket) continue;

        std::unordered_set<int> cells;
        // This is a coarse choice of candidates, and dropAt() decides for each spring. The larger
        // radius is used because r2 may be smaller than r1.
        springCellsNearSegment(*bucket, cells, std::max(r1, r2), a, b);
        for (SpringML* s : springsInCells(*bucket, cells)) {
            if (s->id_ >= idBound) continue;
            const auto ends = springEnds(nodes, *s);
            const DVect3 p = (ends.first->pos() + ends.second->pos()) * 0.5;
            double drop = 0.0;
            if (!dropAt(p, drop)) continue;
            // The drop is subtracted, so a spring inside two records loses both drops, and a
            // second call of this method would lower it again.
            s->matrixPressureRef() -= drop;
            depletionLoad(terms, nodes, *s, drop);
            ++springs;
        }
    }

    QString text = QStringLiteral("%1 'Depletion built-in' record(s) was(were) applied pore pressure to %2 springs and "
                                  "%3 sub-lattice nodes")
                       .arg(applied)
                       .arg(springs)
                       .arg(subNodes);
    for (const QString& line : skipped)
        text += QLatin1Char('\n') + line;
    return text;
}

} // namespace morvellattice
