// Spring-model set-up of model initialisation: variability factors, flat
// joints, spring-model plug-ins of seams, and the springs of open clusters.

#include "mechanics/SetupPasses.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/FlatJoint.h"
#include "core/ISpringModel.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "core/SpringModelLookup.h"
#include "fluid/PerforationClusters.h"
#include "mechanics/SpringVariability.h"
#include "model/ModelData.h"
#include "model/Seam.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degreesToRadians = pi / 180.0;
constexpr uint64_t inRemovedCore = Node::bit(Node::InRemovedCore);

// The lambda captures nothing, so the pass travels through the void pointer and one pass object
// serves every chunk. A pass may therefore write only to the spring it is given, and it must
// outlive the run because it is handed over by address.
template <typename Pass> void runOverSprings(SpringList& springs, Pass& pass) {
    auto chunk = [](SpringList::Iterator& first, SpringList::Iterator& last, uint32_t, uint32_t, void* data) {
        Pass& p = *static_cast<Pass*>(data);
        for (SpringList::Iterator it = first; it != last; ++it)
            p(**it);
    };
    springs.run(chunk, &pass, true, morvel::ThreadPool::global_);
}

// ---- Variability pass ----

struct VariabilityPass {
    const NodeArray* nodes;
    const Global* model;
    // Checks the two end nodes, may set the low-connectivity flag, then leaves the four factors to
    // SpringVariability::drawFactors. That call keeps factors that are already nonzero, so running
    // the pass again does not replace them.
    void operator()(SpringML& spring) const {
        if (spring.isSkippedOrInactive()) return;
        const Node& n1 = nodes->checkedNode(spring.end1());
        const Node& n2 = nodes->checkedNode(spring.end2());
        const bool core1 = (n1.state() & inRemovedCore) != 0;
        const bool core2 = (n2.state() & inRemovedCore) != 0;
        // A spring touching a removed core keeps its factors as they are, unless it carries
        // CORE_EDGE.
        if ((core1 || core2) && !spring.hasFlag(Spring::CORE_EDGE)) return;
        // Only an end outside the removed core can raise the flag. With end 1 in the core with 1
        // connection and end 2 outside it with 5, nothing is flagged; with 2 connections at end 2
        // the spring is.
        if (!spring.hasFlag(Spring::SUB_LATTICE) &&
            ((!core1 && n1.connectionCount() <= 2) || (!core2 && n2.connectionCount() <= 2)))
            spring.lowConnectivityFlag() = 1;
        SpringVariability::drawFactors(spring, model->material(n1.material()), model->material(n2.material()));
    }
};

// ---- Flat joints ----

// Flat-joint parameters of one end node.
struct FlatJointEnd {
    bool flat = false;
    int32_t contacts = 0;
    double radiusMultiplier = 0.0;
    double frictionAngle = 0.0; // degrees
};

// Throws on an unknown material instead of falling back to an angle of 0, which would give a
// frictionless joint. The owner text only serves the message.
double flatJointFrictionAngle(const ModelData& description, const std::string& material, const char* owner) {
    const auto it = description.materials.find(material);
    if (it == description.materials.end())
        throw Exception("Flat joint model: the material '%1' of %2 is not in the material table",
                        QString::fromStdString(material), owner);
    return it->second.flatJointFrictionAngle;
}

// The flat-joint parameters of every region an end node can be in: the
// main rock (also used by resolution regions) and each seam. Looked up once
// on the model thread so that the pass only reads plain values.
struct FlatJointRegions {
    FlatJointEnd mainRock;
    // Indexed by region number, so it needs one entry per seam of the description, in the same
    // order.
    std::vector<FlatJointEnd> seams;

    explicit FlatJointRegions(const ModelData& description) {
        mainRock.flat = description.flatJointModelActive;
        if (mainRock.flat) {
            mainRock.contacts = description.flatJointContactPoints;
            mainRock.radiusMultiplier = description.flatJointDiskRadiusMultiplier;
            mainRock.frictionAngle = flatJointFrictionAngle(description, description.material, "the main rock");
        }
        for (const Seam* seam : description.seams) {
            FlatJointEnd e;
            // A null seam counts as not flat but still gets its entry below; skipping it would
            // shift the region numbers of all later seams.
            e.flat = seam && seam->springModel() == QLatin1String(Seam::flatJointModelName);
            if (e.flat) {
                e.contacts = seam->flatJointNumberOfContactPoints();
                e.radiusMultiplier = seam->flatJointDiskRadiusMultiplier();
                e.frictionAngle = flatJointFrictionAngle(description, seam->material(), "a flat-joint seam");
            }
            seams.push_back(e);
        }
    }
    // Negative regions and those from secondRegionFamily upwards read as main rock; the rest index
    // the seams. With 2 seams, region 1 gives the second entry and region 2, if below
    // secondRegionFamily, throws.
    const FlatJointEnd& of(const Node& n) const {
        const int32_t region = n.regionNumber_;
        if (region < 0 || region >= Node::secondRegionFamily) return mainRock;
        if (size_t(region) >= seams.size())
            throw Exception("Flat joint model: node region %1 names no seam of the %2 seams", region,
                            int(seams.size()));
        return seams[size_t(region)];
    }
};

// In-plane unit axis u with u . d = 0: two centred uniform draws for the two
// components other than d's largest one, which is solved from u . d = 0.
DVect3 inPlaneAxis(const DVect3& d, RandomStream& stream) {
    // Solving for the largest component keeps the divisor away from zero: for a unit d it is at
    // least 0.577 in size. For d = (0, 0, 1), k is 2, x and y are drawn and z becomes 0.
    int k = 0;
    for (int a = 1; a < 3; ++a)
        if (std::fabs(d[a]) > std::fabs(d[k])) k = a;
    const int i = (k + 1) % 3;
    const int j = (k + 2) % 3;
    DVect3 u;
    // A zero draw pair would leave every element at the midpoint: draw again.
    for (int attempt = 0; attempt < 16 && u.mag2() == 0.0; ++attempt) {
        u[i] = stream.uniform() - 0.5;
        u[j] = stream.uniform() - 0.5;
        u[k] = d[k] != 0.0 ? -(u[i] * d[i] + u[j] * d[j]) / d[k] : 0.0;
    }
    const double norm = u.mag();
    // If all 16 attempts gave zero, the zero vector is returned undivided, so no NaN reaches the
    // offsets.
    return norm > 0.0 ? u / norm : u;
}

struct FlatJointPass {
    const NodeArray* nodes;
    const FlatJointRegions* regions;
    double resolution;

    void operator()(SpringML& spring) const {
        if (spring.getJointProp()) return;
        const Node& n1 = nodes->checkedNode(spring.end1());
        const Node& n2 = nodes->checkedNode(spring.end2());
        const FlatJointEnd& e1 = regions->of(n1);
        const FlatJointEnd& e2 = regions->of(n2);
        // Both ends must lie in flat-joint regions; a spring crossing into other rock gets no flat
        // joint here.
        if (!e1.flat || !e2.flat) return;

        // R = mean(m) mean(s) res, W = max(W1, W2), mu = tan(mean(phi)).
        const int32_t W = std::max(e1.contacts, e2.contacts);
        // Tested before the allocation, so the exception leaks no joint and leaves the one the
        // spring already has untouched.
        if (W < 1)
            throw Exception("Flat joint model: spring %1 would get %2 contact points; at least 1 is needed", spring.id_,
                            W);
        auto* joint = new FlatJoint;
        // Multipliers 1.0 and 0.5, size factors 1.0 and 1.2 and a resolution of 2 give 0.75 x 1.1
        // x 2 = 1.65.
        joint->diskRadius_ =
            0.5 * (e1.radiusMultiplier + e2.radiusMultiplier) * 0.5 * (n1.sizeFactor() + n2.sizeFactor()) * resolution;
        // The angles are averaged before the tangent is taken: 30 and 50 degrees give tan 40 =
        // 0.839, not the mean of the two tangents, 0.885.
        joint->frictionCoefficient_ = std::tan(0.5 * (e1.frictionAngle + e2.frictionAngle) * degreesToRadians);
        joint->createContacts(W);

        // Element k at a = 2 pi k / W: offset = R (cos a u + sin a v), v = d x u;
        // relative to end 1 offset - h, to end 2 offset + h, h = (p1 - p2) / 2.
        const DVect3 p = n1.pos() - n2.pos();
        const double length = p.mag();
        // Coincident end nodes leave d at zero instead of dividing by zero; v is then zero too and
        // the elements fall on the line along u.
        const DVect3 d = length > 0.0 ? p / length : p;
        // The stream depends on the spring id and not on the thread, and its purpose number
        // differs from those of the variability factors, so the two do not share draws.
        RandomStream stream = SpringVariability::streamFor(spring.id_, SpringVariability::flatJointOrientation);
        const DVect3 u = inPlaneAxis(d, stream);
        const DVect3 v = d.cross(u);
        const DVect3 h = p * 0.5;
        for (int32_t k = 0; k < W; ++k) {
            // W = 4 gives angles of 0, 90, 180 and 270 degrees, hence offsets R u, R v, -R u and
            // -R v.
            const double a = 2.0 * pi * double(k) / double(W);
            const DVect3 offset = (u * std::cos(a) + v * std::sin(a)) * joint->diskRadius_;
            // Offsets start at the midpoint between the nodes. End 1 lies at +h and end 2 at -h
            // from there, which sets the signs.
            joint->contacts_[k].offsetFromEnd1_ = offset - h;
            joint->contacts_[k].offsetFromEnd2_ = offset + h;
        }
        // The spring's earlier joint is deleted before the pointer is overwritten, so a repeated
        // set-up does not leak it.
        delete spring.getFlatJoint();
        spring.setFlatJoint(joint);
    }
};

// ---- Spring-model plug-ins of seams ----

struct SpringModelPass {
    const NodeArray* nodes;
    const ModelData* description;

    void operator()(SpringML& spring) const {
        // Joint properties and flat joints take precedence over a plug-in, so this pass has to run
        // after the flat joints are set.
        if (spring.getJointProp() || spring.getFlatJoint()) return;
        const int32_t region = nodes->checkedNode(spring.end1()).regionNumber_;
        // Both ends must share one region, so springs across a seam's boundary get no plug-in.
        if (region == -1 || nodes->checkedNode(spring.end2()).regionNumber_ != region) return;
        if (region < 0 || region >= Node::secondRegionFamily) return; // no seam: no name
        if (size_t(region) >= description->seams.size())
            throw Exception("Spring model set-up: node region %1 names no seam of the %2 seams", region,
                            int(description->seams.size()));
        const Seam* seam = description->seams[size_t(region)];
        const QString name = seam ? seam->springModel() : QString();
        if (name.isEmpty()) return;
        if (ISpringModel* current = spring.getSpringModel()) {
            // The same model stays attached together with its state, so a repeated pass does not
            // reset it.
            if (name == QString::fromUtf8(current->name())) return;
            // The state goes back to the model that created it, which must happen while that model
            // is still known.
            if (spring.modelState()) current->releaseSpringState(spring.modelState());
            spring.setModelState(nullptr);
            spring.setSpringModel(nullptr);
        }
        ISpringModel* model = SpringModelLookup::find(name);
        // Comes after the detaching, so a spring whose new model name is not found ends up without
        // a plug-in and not with the old one.
        if (!model || spring.isSubLatticeSpring()) return;
        spring.setSpringModel(model);
        spring.setModelState(model->createSpringState());
    }
};

} // namespace

// Plug-ins are left to finishSpringSetup, which must come later: the flat-joint pass does not look
// for a plug-in, so in the reverse order a seam spring could hold both.
void SetupPasses::setupSpringModels(Lattice& lattice, const Global& model, const ModelData& description) const {
    VariabilityPass variability{&lattice.nodeArray(), &model};
    runOverSprings(lattice.springs(), variability);
    setupFlatJoints(lattice.springs(), lattice.nodeArray(), model, description);
    lattice.perforationClusters().collectOpenClusterSprings();
}

void SetupPasses::finishSpringSetup(Lattice& lattice) const {
    attachSpringModels(lattice.springs(), lattice.nodeArray(), lattice.runSettings().modelData);
}

void SetupPasses::setupFlatJoints(SpringList& springs, const NodeArray& nodes, const Global& model,
                                  const ModelData& description) const {
    // Built on the calling thread before the pool starts, so a missing material throws here and
    // not inside a worker.
    const FlatJointRegions regions(description);
    if (!regions.mainRock.flat &&
        std::none_of(regions.seams.begin(), regions.seams.end(), [](const FlatJointEnd& e) { return e.flat; }))
        return;
    FlatJointPass pass{&nodes, &regions, model.geometry().resolution};
    runOverSprings(springs, pass);
}

void SetupPasses::attachSpringModels(SpringList& springs, const NodeArray& nodes, const ModelData* description) const {
    // Checked once here because the pass dereferences the description for each seam spring without
    // a test.
    if (!description) throw Exception("Lattice::attachSpringModels needs the lattice's model description");
    SpringModelPass pass{&nodes, description};
    runOverSprings(springs, pass);
}

} // namespace morvellattice
