#pragma once
// The plot items' model fixture with a sub-lattice: a box of 0.39 x 0.19 x
// 0.19 m at 10 cm resolution about the first cluster's joint (z = -0.4 m),
// cut into three zones along x holding 4, 8 and 4 of its 16 nodes (the
// one-node brick tiles the box at 0.1 m; zones are at least 0.1 m wide).
// Zones start inactive; build() builds the model and activates zones 1 and
// 0, which makes their springs (20 and 4, those crossing the joint cut by
// it) and leaves zone 2 inactive without springs.
//
// Usage:
//   sublatticetest::SubLatticeFixture f;
//   f.build();
//   f.spring(1, 3).setBrokenState(1);

#include "PlotItemFixture.h"

#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "core/FlatJoint.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "core/Node.h"
#include "core/SpringData.h"

#include "support/EntityProbes.h"

#include <QDataStream>

namespace sublatticetest {

struct SubLatticeFixture : plotitemtest::PlotItemFixture {
    SubLatticeFixture() {
        model.subgridActive = true;
        model.subgridResolution = 10.0; // cm
        model.subgridExtent = DCube(DVect3(-0.7, -0.1, -0.5), DVect3(-0.31, 0.09, -0.31));
    }

    // The model, with zones 0 and 1 active.
    void build() {
        PlotItemFixture::build();
        ASSERT_NE(nullptr, kernel->getSubLatticeGrid());
        ASSERT_EQ(3, grid().zoneCount());
        activate(1); // first: the springs across the face between 0 and 1 are its
        activate(0);
        ASSERT_EQ(4u, zone(0).springs().size());
        ASSERT_EQ(20u, zone(1).springs().size());
    }

    morvellattice::GridSB& grid() {
        return *static_cast<morvellattice::GridSB*>(const_cast<morvellattice::IGrid*>(kernel->getSubLatticeGrid()));
    }
    morvellattice::ZoneSB& zone(int i) { return *grid().zoneSB(i); }
    void activate(int i) { zone(i).setActive(true, nullptr); }
    void deactivate(int i) { zone(i).setActive(false, nullptr); }
    morvellattice::ISpring& spring(int zoneIndex, size_t k) {
        return *const_cast<morvellattice::ISpring*>(zone(zoneIndex).springs().at(k));
    }
    // The spring's whole contact force (N).
    void setForce(int zoneIndex, size_t k, const DVect3& force) {
        static_cast<morvellattice::SpringData*>(spring(zoneIndex, k).spring())->normalForceRef() = force;
    }
    // A flat joint of contacts elements on the spring, the first broken of
    // them broken, each carrying force; the spring deletes it.
    morvellattice::FlatJoint& giveFlatJoint(int zoneIndex, size_t k, int contacts, int broken, const DVect3& force) {
        auto* joint = new morvellattice::FlatJoint;
        joint->createContacts(contacts);
        for (int e = 0; e < contacts; ++e) {
            joint->contacts_[e].state_ = e < broken ? 1 : 0;
            joint->contacts_[e].force_ = force;
        }
        static_cast<morvellattice::SpringData*>(spring(zoneIndex, k).spring())->setFlatJoint(joint);
        return *joint;
    }
    morvellattice::Node& node(int index) { return *const_cast<morvellattice::INode*>(grid().node(index))->node(); }
};

// What restore of bytes does to an item: whether it refused them.
template <class Item> bool refuses(Item& item, const QByteArray& bytes) {
    QDataStream in(bytes);
    try {
        item.restore(in);
    } catch (const std::exception&) {
        return true;
    }
    return false;
}

} // namespace sublatticetest
