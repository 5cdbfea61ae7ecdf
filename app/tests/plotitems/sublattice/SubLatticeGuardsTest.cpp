// Every sub-lattice item over the fixture while the model cannot be read:
// not ready (being rebuilt), or without a model description. Each draws
// nothing, keeps no record and answers the mouse with no line; the grid
// contours keep no cell either.

#include "PickedTarget.h"
#include "SubLatticeFixture.h"
#include "plotitems/sublattice/PlotItemSbDisplacementField.h"
#include "plotitems/sublattice/PlotItemSbGrid.h"
#include "plotitems/sublattice/PlotItemSbJointTrace.h"
#include "plotitems/sublattice/PlotItemSbMaterial.h"
#include "plotitems/sublattice/PlotItemSbMicroCracks.h"
#include "plotitems/sublattice/PlotItemSbSpringForce.h"
#include "plotitems/sublattice/PlotItemSbSpringPressure.h"
#include "plotitems/sublattice/PlotItemSbStressContour.h"
#include "plotitems/sublattice/PlotItemsSbMicroCracksContour.h"

#include "assembly/Global.h"

#include <functional>
#include <memory>

namespace {

// An item and the count of what it drew (records, or the contour's cells).
struct Drawn {
    std::unique_ptr<morvel3d::PlotItem> item;
    std::function<size_t()> count;
};

template <class T> Drawn recorded() {
    auto* item = new T;
    if constexpr (std::is_same_v<T, PlotItemSbSpringForce>) item->setForceType(0);
    return {std::unique_ptr<morvel3d::PlotItem>(item), [item] { return item->records().size(); }};
}
template <class T> Drawn contoured() {
    auto* item = new T;
    return {std::unique_ptr<morvel3d::PlotItem>(item), [item] { return item->getCellZones().size(); }};
}

std::vector<Drawn> everyItem() {
    std::vector<Drawn> items;
    items.push_back(recorded<PlotItemSbGrid>());
    items.push_back(recorded<PlotItemSbMaterial>());
    items.push_back(recorded<PlotItemSbMicroCracks>());
    items.push_back(recorded<PlotItemSbDisplacementField>());
    items.push_back(recorded<PlotItemSbSpringForce>());
    items.push_back(recorded<PlotItemSbSpringPressure>());
    items.push_back(recorded<PlotItemSbJointTrace>());
    items.push_back(contoured<PlotItemSbStressContour>());
    items.push_back(contoured<PlotItemsSbMicroCracksContour>());
    return items;
}

TEST(SbGuards, everyItemDrawsOnTheReadyModelAndNothingWhileItCannotBeRead) {
    sublatticetest::SubLatticeFixture fixture;
    fixture.build();
    fixture.spring(1, 0).setBrokenState(1); // a crack for the disks
    for (Drawn& d : everyItem()) {
        SCOPED_TRACE(d.item->getTypeName().toStdString());
        d.item->generate(nullptr);
        EXPECT_GT(d.count(), 0u) << "ready";
        morvellattice::Global::instance()->setModelReady(false);
        d.item->generate(nullptr);
        EXPECT_EQ(0u, d.count()) << "not ready";
        EXPECT_TRUE(mouseOver(*d.item, 0, 1).isEmpty());
        morvellattice::Global::instance()->setModelReady(true);
        fixture.kernel->setModelData(nullptr);
        d.item->generate(nullptr);
        // the material item keeps what it showed without a description
        if (!qobject_cast<PlotItemSbMaterial*>(d.item.get())) {
            EXPECT_EQ(0u, d.count()) << "no description";
        }
        fixture.kernel->setModelData(&fixture.model);
    }
}

} // namespace
