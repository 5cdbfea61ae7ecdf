// Materials and initial stresses of the springs from the zones of an
// imported Tarqa3D block model: ILattice slot 44.

#include "mechanics/ResetServices.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "cells/TarqaBlockModelBucket.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <QHash>

#include <cmath>
#include <exception>
#include <limits>
#include <vector>

namespace morvellattice {

namespace {

constexpr double defaultSpacing = 20.0; // m, without a box to size the zones from

// Zone edge h from the zones' box and count: (product of the positive
// extents / n)^(1/d) over the d axes the zones spread along.
double zoneSpacing(const DCube& box, size_t count) {
    // A single zone has no spacing to measure, and an empty box has no extents, so both take the
    // default.
    if (count < 2 || box.isEmpty()) return defaultSpacing;
    const DVect3 e = box.size();
    double product = 1.0;
    int axes = 0;
    for (int a = 0; a < 3; ++a)
        if (e[a] > 0.0) {
            product *= e[a];
            ++axes;
        }
    if (axes == 0) return defaultSpacing;
    // A flat box of 100 x 50 x 0 m with 50 zones has two axes and a product of 5000, so h = (5000
    // / 50)^(1/2) = 10 m. Leaving out the zero extent keeps the product from collapsing to 0.
    const double h = std::pow(product / double(count), 1.0 / double(axes));
    // Extents large enough to overflow the product, or small enough to bring h down to 0, end at
    // the default as well.
    return std::isfinite(h) && h > 0.0 ? h : defaultSpacing;
}

// What chooseZones gets through its void pointer. The threads share all of it for reading and
// write only to chosen, each at the places of its own springs.
struct ZoneChoice {
    SpringList* springs = nullptr; // the lattice's, ends in nodes
    const NodeArray* nodes = nullptr;
    const TarqaBlockModelBucket* cells = nullptr;
    const std::vector<DVect3>* centres = nullptr; // model frame, m; per zone
    double halfWidth = 0.0;                       // m
    std::vector<int32_t>* chosen = nullptr;       // per spring: zone, -1 for none
};

// Per spring: the zone nearest its midpoint among those filed in the
// cells around it (the smaller index among equally near ones).
void chooseZones(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t, uint32_t, void* data) {
    const ZoneChoice& pass = *static_cast<const ZoneChoice*>(data);
    const NodeArray& nodes = *pass.nodes;
    const std::vector<DVect3>& centres = *pass.centres;
    // Places in chosen count from the start of the whole list, not from first, which is only where
    // this call's range begins. The ranges can then write to one vector without a lock.
    const SpringList::Iterator begin = pass.springs->begin();
    for (SpringList::Iterator it = first; it != last; ++it) {
        int32_t best = -1;
        if (const SpringML* s = *it) {
            const DVect3 m = (nodes.checkedNode(s->end1()).pos() + nodes.checkedNode(s->end2()).pos()) * 0.5;
            double bestDistance = std::numeric_limits<double>::max();
            pass.cells->visitZonesNear(m, pass.halfWidth, [&](int zone) {
                const double d = (centres[size_t(zone)] - m).mag2();
                // The tie rule makes the result independent of the order in which the cells are
                // visited: with zones 7 and 4 equally near, 4 replaces 7 if it comes later and
                // stays if it comes first.
                if (d < bestDistance || (d == bestDistance && zone < best)) {
                    bestDistance = d;
                    best = zone;
                }
            });
        }
        (*pass.chosen)[size_t(it - begin)] = best;
    }
}

// What resetStresses gets through its void pointer; chosen must be filled before the run starts,
// and fields is indexed by the zone numbers it holds.
struct StressReset {
    SpringList* springs = nullptr; // the lattice's, ends in nodes
    const NodeArray* nodes = nullptr;
    const Global* model = nullptr;
    const std::vector<Spring::StressField>* fields = nullptr; // per zone
    const std::vector<int32_t>* chosen = nullptr;
};

void resetStresses(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t, uint32_t, void* data) {
    const StressReset& pass = *static_cast<const StressReset*>(data);
    const NodeArray& nodes = *pass.nodes;
    const SpringList::Iterator begin = pass.springs->begin();
    for (SpringList::Iterator it = first; it != last; ++it) {
        const int32_t zone = (*pass.chosen)[size_t(it - begin)];
        // This also passes over null springs, for which chooseZones stored -1, so the dereference
        // below needs no test of its own.
        if (zone < 0) continue;
        SpringML& s = **it;
        s.reapplyInitialStress(*pass.model, nodes.checkedNode(s.end1()), nodes.checkedNode(s.end2()),
                               (*pass.fields)[size_t(zone)]);
    }
}

} // namespace

// Runs in a fixed order: check the materials, bring the zones into the model frame, choose a zone
// per spring, set the node materials, then reapply the stresses. Choosing and stressing run on the
// thread pool, the node materials on the calling thread. The outcome, failure included, comes back
// as text both in resultText and as the return value.
QString ResetServices::importTarqaBlockModel(Lattice& lattice, const Global* model, QString& resultText,
                                             bool globalCoordinates) const {
    try {
        const ModelData* description = lattice.runSettings().modelData;
        if (!model || !description)
            throw Exception("Importing a block model needs the current model and its description");
        const std::vector<BlockModelZone>& zones = description->blockModelZones;
        if (zones.empty()) {
            resultText = QStringLiteral("No data found on imported data. please check file");
            return resultText;
        }

        // Every lithology must name a material before anything changes.
        QHash<QString, int32_t> materialOf;
        std::vector<int32_t> zoneMaterial(zones.size());
        for (size_t i = 0; i < zones.size(); ++i) {
            const QString& name = zones[i].lithology;
            // Each lithology name is looked up in the lattice once and then taken from the hash,
            // so zones named A, B, A cost two calls of materialIndex.
            auto found = materialOf.constFind(name);
            if (found == materialOf.constEnd()) {
                int32_t index = -1;
                try {
                    index = lattice.materialIndex(name.toStdString());
                } catch (const Exception&) {
                    resultText = QStringLiteral("Unknown lithology \"%1\" of zone %2: no material of that name. "
                                                "Nothing was imported.")
                                     .arg(name)
                                     .arg(zones[i].zoneNumber);
                    // Returning here leaves the lattice as it was, since only local tables have
                    // been filled so far.
                    return resultText;
                }
                found = materialOf.insert(name, index);
            }
            zoneMaterial[i] = *found;
        }

        // Zone centres in the model frame; a zone inside the model box
        // (-L <= x <= 0, |y| <= W / 2, -H <= z <= 0) enters the cell space.
        const ModelInSI::Frame frame = ModelInSI::Frame::of(*description);
        const double L = frame.length, H = frame.height, W = frame.width;
        std::vector<DVect3> centres(zones.size());
        std::vector<Spring::StressField> fields(zones.size());
        DCube rawBox, insideBox;
        std::vector<size_t> inside;
        int64_t outside = 0;
        for (size_t i = 0; i < zones.size(); ++i) {
            const BlockModelZone& z = zones[i];
            // Collected before the conversion below, so rawBox is in the coordinates of the
            // imported centroids, while insideBox is in the model frame.
            rawBox.expand(z.centroid);
            DVect3 c = z.centroid;
            model->fromModelCoordinates(c, description, globalCoordinates);
            centres[i] = c;
            // Stresses xx, yy, zz, xy, yz, xz.
            Spring::StressField& f = fields[i];
            f.stress[0] = z.normalStress.x();
            f.stress[1] = z.normalStress.y();
            f.stress[2] = z.normalStress.z();
            f.stress[3] = z.shearStress.x();
            f.stress[4] = z.shearStress.y();
            f.stress[5] = z.shearStress.z();
            // The faces belong to the box: with L = 100, W = 40 and H = 50 a centre at (-100, 20,
            // 0) is inside and one at (1, 0, 0) is outside.
            if (c.x() >= -L && c.x() <= 0.0 && c.y() >= -W / 2.0 && c.y() <= W / 2.0 && c.z() >= -H && c.z() <= 0.0) {
                inside.push_back(i);
                insideBox.expand(c);
            } else {
                ++outside;
            }
        }
        const DCube& extent = description->blockModelExtent.isEmpty() ? rawBox : description->blockModelExtent;
        const double h = zoneSpacing(extent, zones.size());

        const size_t springCount = lattice.springs().size();
        // Starts at -1 throughout, so with no zone inside the model the choice is skipped and each
        // spring counts as having none.
        std::vector<int32_t> chosen(springCount, -1);
        if (!inside.empty()) {
            TarqaBlockModelBucket cells;
            // The bucket is sized by the volume of one zone, 1000 m3 for h = 10 m, and spans only
            // the centres inside the model.
            cells.setup(h * h * h, insideBox.lower(), insideBox.upper());
            // Zones are filed under their index in the full list, not their place in inside,
            // because chosen is later used to index zoneMaterial and fields.
            for (size_t i : inside)
                cells.addZone(centres[i], int(i));
            ZoneChoice choice;
            choice.springs = &lattice.springs();
            choice.nodes = &lattice.nodeArray();
            choice.cells = &cells;
            choice.centres = &centres;
            choice.halfWidth = h / 2.0;
            choice.chosen = &chosen;
            lattice.springs().run(&chooseZones, &choice, true, morvel::ThreadPool::global_);
        }

        // Node materials in spring order (a node shared by springs of
        // different zones takes the zone of the last), so that the result
        // does not depend on the threads; seam nodes keep theirs.
        lattice.progress(lattice.runSettings().output, -1, QStringLiteral("Importing block model zones"));
        int64_t mapped = 0, seams = 0;
        int lastPercent = 0;
        for (size_t k = 0; k < springCount; ++k) {
            // Integer percent: among 250 springs, k = 5 gives 500 / 250 = 2. An empty spring list
            // never enters the loop, so there is no division by zero.
            const int percent = int(k * 100 / springCount);
            if (percent > lastPercent) {
                lattice.progress(lattice.runSettings().output, percent, QString());
                lastPercent = percent;
            }
            const int32_t zone = chosen[k];
            if (zone < 0 || !lattice.springs()[k]) {
                ++outside;
                continue;
            }
            const SpringML& s = *lattice.springs()[k];
            Node& a = lattice.nodeAt(s.end1());
            Node& b = lattice.nodeAt(s.end2());
            // Each end is tested by itself: a spring with one end in a seam still gives its zone's
            // material to the other end, and only one with both ends there counts in seams.
            const bool seamA = a.hasState(Node::InSeam), seamB = b.hasState(Node::InSeam);
            if (!seamA) a.material() = zoneMaterial[size_t(zone)];
            if (!seamB) b.material() = zoneMaterial[size_t(zone)];
            if (seamA && seamB) ++seams;
            ++mapped;
        }
        lattice.progress(lattice.runSettings().output, 101, QString());

        StressReset reset;
        reset.springs = &lattice.springs();
        reset.nodes = &lattice.nodeArray();
        reset.model = model;
        reset.fields = &fields;
        reset.chosen = &chosen;
        // Comes after the material loop because reapplyInitialStress is handed both end nodes,
        // which by now carry their new materials. Springs with both ends in a seam are included,
        // as only the chosen zone is tested.
        lattice.springs().run(&resetStresses, &reset, true, morvel::ThreadPool::global_);

        resultText = QStringList{QStringLiteral("Zones read: %L1").arg(qlonglong(zones.size())),
                                 QStringLiteral("Zones mapped inside model extent: %L1").arg(qlonglong(mapped)),
                                 QStringLiteral("Zones outside model extent: %L1").arg(qlonglong(outside)),
                                 QStringLiteral("Springs inside seams: %L1").arg(qlonglong(seams))}
                         .join(QLatin1Char('\n'));
    } catch (const std::exception& e) {
        // Replaces any earlier text with the failure message; node materials set before the
        // exception stay set.
        resultText = QStringLiteral("Block model import failed: %1").arg(QString::fromUtf8(e.what()));
    }
    return resultText;
}

} // namespace morvellattice
