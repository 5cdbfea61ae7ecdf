#include "mechanics/SpringForceWorkers.h"

#include "core/Global.h"
#include "core/IMPIDomain.h"
#include "core/Lattice.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "mechanics/ContactLaw.h"
#include "mechanics/CrackJointCoupling.h"
#include "model/ModelData.h"

#include "worrin/ThreadPool.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double minimumAperture = 1e-6; // m
constexpr size_t inlineCandidates = 32;

struct ForcePass {
    Lattice* lattice = nullptr;
    const Global* model = nullptr;
    const SpringForceSettings* settings = nullptr;
    BreakCandidateLists* candidates = nullptr;
    WorkerClusterSums* clusterSums = nullptr;
    int64_t ownSprings = -1; // decomposed run: springs before the first ghost
};

bool isIntactVoronoi(const SpringML& s) { return s.area_ > 0.0 && s.brokenState_ == 0; }

void addForce(Node& n, const DVect3& f) {
    for (int a = 0; a < 3; ++a)
        n.forceSum()[a] += f[a];
}

void addForceAndMoment(Node& n, const DVect3& f, const DVect3& m, bool spin) {
    n.lock_.acquire();
    addForce(n, f);
    if (spin)
        for (int a = 0; a < 3; ++a)
            n.momentSum()[a] += m[a];
    n.lock_.release();
}

void forceChunk(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t thread, uint32_t, void* data) {
    ForcePass& pass = *static_cast<ForcePass*>(data);
    const SpringForceSettings& cs = *pass.settings;
    std::vector<SpringBreakCandidate>& candidates = (*pass.candidates)[thread];
    std::vector<double>* clusterSums = pass.clusterSums ? &(*pass.clusterSums)[thread] : nullptr;
    // Ghost springs follow the own springs.
    SpringList::Iterator end = last;
    if (pass.ownSprings >= 0) {
        const SpringList::Iterator ownEnd = pass.lattice->springs_.begin() + pass.ownSprings;
        if (first >= ownEnd) return;
        if (end > ownEnd) end = ownEnd;
    }
    SpringWorkRecord r;
    for (SpringList::Iterator it = first; it != end; ++it) {
        SpringML* s = *it;
        if (s->hasFlag(Spring::INACTIVE) || s->hasFlag(Spring::SKIP_MECH)) continue;
        r = SpringWorkRecord();
        r.spring = s;
        r.workerIndex = int32_t(thread);
        r.thermalActive = cs.thermalActive;
        r.fluidActive = cs.fluidActive;
        r.simplifiedRegime = cs.simplifiedRegime;
        r.approximatePressureGradient = cs.approximatePressureGradient;
        r.halfStiffnessMultiplier = cs.halfStiffnessMultiplier;
        r.areaScale = cs.areaScale;
        if (pass.lattice->prepareSpring(r, *pass.model))
            SpringForceWorkers::springForce(*pass.lattice, cs, r, candidates, clusterSums);
    }
}

} // namespace

SpringForceSettings SpringForceWorkers::currentSettings(Lattice& lattice, const Global& model) {
    SpringForceSettings s;
    s.flatJoint = FlatJointLaw::currentSettings(lattice);
    s.joint = JointSpringLaw::currentSettings(lattice);
    s.spin = lattice.spin_;
    s.thermalActive = model.state.thermalActive;
    s.simplifiedRegime = model.state.simplifiedRegime == 1;
    s.areaScale = model.state.resolution * model.state.resolution;
    s.stimulatedArea = StimulatedArea::currentSettings(model);
    s.stepCount = model.state.stepCount;
    s.historySamplingInterval = lattice.modelData_ ? lattice.modelData_->historySamplingInterval : 0;
    return s;
}

void SpringForceWorkers::run(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                             BreakCandidateLists& candidates, WorkerClusterSums* clusterSums) {
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    const size_t workers = size_t(pool ? pool->getNumberOfThreads() : 0) + 1;
    if (candidates.size() < workers) candidates.resize(workers);
    for (std::vector<SpringBreakCandidate>& list : candidates) {
        list.clear();
        if (list.capacity() < inlineCandidates) list.reserve(inlineCandidates);
    }
    // Flat joints that break lower their nodes' intact counts after the
    // pass; a caller that keeps no break list gets that done here.
    const SpringForceSettings* passSettings = &settings;
    SpringForceSettings withBreakList;
    FlatJointBreakLists flatJointBreaks;
    if (!settings.flatJoint.breaks) {
        withBreakList = settings;
        flatJointBreaks.resize(workers);
        withBreakList.flatJoint.breaks = &flatJointBreaks;
        passSettings = &withBreakList;
    }
    ForcePass pass;
    pass.lattice = &lattice;
    pass.model = &model;
    pass.settings = passSettings;
    pass.candidates = &candidates;
    if (clusterSums && clusterSums->size() < workers) clusterSums->resize(workers);
    pass.clusterSums = clusterSums;
    if (morvelxd::IMPIDomain* domain = defaultProcessDomain(); domain && domain->isInitialized())
        pass.ownSprings = domain->ownSpringCount();
    try {
        lattice.springs_.run(&forceChunk, &pass, true, pool);
    } catch (...) {
        // Nothing is rolled back: the springs that broke keep their breaks.
        FlatJointLaw::releaseEndNodes(lattice.nodes_, flatJointBreaks);
        throw;
    }
    FlatJointLaw::releaseEndNodes(lattice.nodes_, flatJointBreaks);
}

void SpringForceWorkers::springForce(Lattice& lattice, const SpringForceSettings& settings, SpringWorkRecord& r,
                                     std::vector<SpringBreakCandidate>& candidates,
                                     std::vector<double>* clusterVolumeChange) {
    SpringML& s = *r.spring;
    if (s.hasFlag(Spring::INACTIVE)) return;
    NodeArray& nodes = lattice.nodes_;
    if (s.hasFlag(Spring::CORE_EDGE)) {
        pressureOnlySpring(settings, r);
    } else if (s.flatJoint_) {
        FlatJointLaw::apply(settings.flatJoint, nodes, r, settings.unitStep, clusterVolumeChange);
    } else if (s.jointProp_) {
        JointSpringLaw::apply(settings.joint, nodes, r, settings.unitStep, clusterVolumeChange);
    } else if (!ContactLaw::apply(settings.flatJoint.contact, nodes, r, settings.unitStep, &candidates,
                                  clusterVolumeChange)) {
        return; // queued as a break candidate: last step's force stays
    }
    applySpringForce(lattice, settings, r);
}

void SpringForceWorkers::applySpringForce(Lattice& lattice, const SpringForceSettings& settings,
                                          const SpringWorkRecord& r) {
    SpringML& s = *r.spring;
    if (s.hasFlag(Spring::INACTIVE)) return;
    Node& n1 = *lattice.nodes_[size_t(s.end1_)];
    Node& n2 = *lattice.nodes_[size_t(s.end2_)];
    const bool spin = settings.spin;
    if (s.flatJoint_) {
        addForceAndMoment(n1, r.nodeForce1, r.nodeMoment1, spin);
        addForceAndMoment(n2, r.nodeForce2, r.nodeMoment2, spin);
    } else {
        // F = Fn n + Fs pulls end 2 towards end 1 in tension; moment arm to the contact point.
        const DVect3 F = r.normal * r.normalForce + r.shearForce;
        s.normalForce_ = F;
        const bool voronoi = isIntactVoronoi(s);
        const DVect3 m1 = spin ? (voronoi ? r.branch1 : r.halfBranch).cross(F) : DVect3();
        const DVect3 m2 = spin ? (voronoi ? r.branch2 : r.halfBranch).cross(F) : DVect3();
        addForceAndMoment(n1, -F, m1, spin);
        addForceAndMoment(n2, F, m2, spin);
    }
    if (r.thermalActive) s.thermalValue_ = 0.0;
    // Stimulated-area sums on the first and every sampled step (mechanics/StimulatedArea.cpp).
    const StimulatedAreaSettings& area = settings.stimulatedArea;
    if ((area.trackStimulatedArea || area.trackMicrocrackArea) &&
        StimulatedArea::isSampledStep(settings.stepCount, settings.historySamplingInterval)) {
        lattice.accumulateStimulatedAreaForces(area, s);
        lattice.accumulateMicrocrackArea(area, s);
    }
}

void SpringForceWorkers::pressureOnlySpring(const SpringForceSettings& settings, SpringWorkRecord& r) {
    SpringML& s = *r.spring;
    r.normalForce = 0.0;
    r.shearForce = DVect3();
    if (!s.fluidElement_) return;
    const ContactLawSettings& cs = settings.flatJoint.contact;
    FJoint& joint = *s.fluidElement_;
    const FluidCrackState st = CrackJointCoupling::stateOf(joint);
    if (cs.allowApertureChange) {
        // a += (v_rel . n) dt within [1e-6 m, loose-node limit]; V = pi L^2 a x volume factor.
        const double dt = settings.unitStep ? 1.0 : cs.timeStep;
        double a = st.aperture + r.relativeVelocity.dot(r.normal) * dt;
        a = std::min(std::max(a, minimumAperture), cs.looseNodeApertureLimit);
        const double volume = pi * st.averagePipeLength * st.averagePipeLength * a * cs.fluidVolumeFactor;
        CrackJointCoupling::storeGeometry(joint, a, volume, st.volume);
    }
    // Fn = -p Ap, Ap = contactArea (Voronoi: scale x contactArea).
    const double Ap = s.area_ > 0.0 ? cs.voronoiPressureAreaScale * r.contactArea : r.contactArea;
    s.matrixPressure_ = st.pressure;
    r.normalForce = -st.pressure * Ap;
}

} // namespace morvellattice
