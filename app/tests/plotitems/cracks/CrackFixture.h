#pragma once
// The shared plot-item model with what the crack and event items draw: a
// few broken springs chosen by the test (crack time, counter, crack point,
// aperture), a flat joint with some broken contacts, predicted tension and
// slip events, and the facade's imported events. Built over the shared
// fixture after build(); the model owns what is added.
//
// Usage:
//   cracktest::CrackFixture f;
//   f.build();
//   const int64_t s = f.fluidSprings().at(0);
//   f.breakSpring(s, 0.01);

#include "PlotItemFixture.h"

#include "EntityProbes.h"

#include "cassel/PlotItem.h"
#include "cassel/RenderTargetNull.h"

#include "core/FlatJoint.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/SpringML.h"
#include "cycle/ImportedMicroseismicEvent.h"
#include "cycle/LatticeInterface.h"
#include "events/AEContainer.h"
#include "events/AESlipJoint.h"
#include "events/AETensionEvent.h"
#include "fluid/ICluster.h"
#include "fluid/IFJoint.h"

#include <QByteArray>
#include <QDataStream>

#include <algorithm>
#include <string>
#include <vector>

namespace cracktest {

struct CrackFixture : plotitemtest::PlotItemFixture {
    morvellattice::ILattice* lattice() { return global()->getLattice(); }
    morvellattice::ISpring* spring(int64_t i) { return const_cast<morvellattice::ISpring*>(lattice()->spring(i)); }
    morvellattice::SpringML& springML(int64_t i) {
        return dynamic_cast<morvellattice::SpringML&>(*spring(i)->spring());
    }

    // The springs that carry a fluid element, in index order; with
    // clusterOnly those whose element belongs to a cluster.
    std::vector<int64_t> fluidSprings(bool clusterOnly = false) {
        std::vector<int64_t> list;
        for (int64_t i = 0; i < lattice()->springCount(); ++i) {
            const morvellattice::IFJoint* j = lattice()->spring(i)->fluidElement();
            if (j && (!clusterOnly || j->getCluster())) list.push_back(i);
        }
        return list;
    }
    // The springs without a fluid element and without a joint.
    std::vector<int64_t> rockSprings() {
        std::vector<int64_t> list;
        for (int64_t i = 0; i < lattice()->springCount(); ++i)
            if (!lattice()->spring(i)->fluidElement() && !lattice()->spring(i)->hasJointProp()) list.push_back(i);
        return list;
    }

    // Spring i broken at time (s), with a crack counter, an aperture (m)
    // and a stored crack point (none when zero).
    void breakSpring(int64_t i, double time, uint32_t counter = 0, double aperture = 0.0,
                     const DVect3& crackPoint = DVect3(0.0, 0.0, 0.0)) {
        morvellattice::ISpring* s = spring(i);
        s->setBrokenState(1);
        s->setBreakTime(time);
        s->setBreakStamp(counter, false);
        s->setAperture(aperture);
        springML(i).setLocation(crackPoint);
    }

    // A flat joint of count contacts, the first broken of them broken, on
    // the intact spring i.
    void giveFlatJoint(int64_t i, int count, int broken) {
        auto* joint = new morvellattice::FlatJoint;
        joint->createContacts(count);
        for (int k = 0; k < broken; ++k)
            joint->contacts_[k].state_ = 1;
        springML(i).setFlatJoint(joint);
        spring(i)->setBreakStamp(0, false);
    }

    morvellattice::AEContainer& events() { return morvellattice::Global::instance()->L()->acousticEmission(); }
    void addTensionEvent(const DVect3& at, double magnitude, double time) {
        auto* e = new morvellattice::AETensionEvent;
        e->position_ = at;
        e->magnitude_ = magnitude;
        e->time_ = time;
        events().tensionEvents_.push_back(e);
    }
    void addSlipEvent(const DVect3& at, double magnitude, double time) {
        auto* e = new morvellattice::AESlipJoint;
        e->position_ = at;
        e->magnitude_ = magnitude;
        e->time_ = time;
        events().slipEvents_.push_back(e);
    }

    // The facade's imported events, emptied first.
    QVector<morvellattice::ImportedMicroseismicEvent>& imported() {
        return *morvellattice::LatticeInterface::me_->importedMicroseismicEvents();
    }
};

// A target whose last pick found the given display numbers.
class PickedTarget : public morvel3d::RenderTargetNull {
public:
    QList<unsigned> getPIndices() override { return picked; }
    QList<unsigned> picked;
};

// The item's lines under the mouse when the pick finds its object n of
// count objects.
inline QStringList over(morvel3d::PlotItem& item, unsigned n, unsigned count) {
    PickedTarget target;
    item.setFirstObjectNumber(100);
    item.setEndObjectNumber(100 + count);
    target.picked = {100 + n};
    return item.processMouseOver(&target, QPoint(10, 10));
}

// The item's own legend lines: the last n.
inline QStringList captionTail(morvel3d::PlotItem& item, int n) {
    const QStringList lines = testsupport::captionOf(item);
    return lines.mid(std::max(0, int(lines.size()) - n));
}

// The item's save, read back by another item of the same class.
template <class Item> void roundTrip(const Item& from, Item& to) {
    const QByteArray bytes = testsupport::saved(from);
    QDataStream in(bytes);
    to.restore(in);
}

} // namespace cracktest
