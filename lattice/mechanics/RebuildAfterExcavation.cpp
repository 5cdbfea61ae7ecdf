// Excavation and core removal, second half: every structure that pointed
// at a deleted spring, fluid joint or pipe, or that followed the old
// numbering, is brought up to date.

#include "core/Global.h"
#include "core/Lattice.h"
#include "cycle/LatticeInterface.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "history/HistContainer.h"
#include "history/StressHistories.h"
#include "model/ModelData.h"
#include "zones/Grid.h"
#include "zones/IZoneExport.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QtGlobal>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace morvellattice {

namespace {

template <typename T, typename Set> void dropListed(QVector<T*>& list, const Set& removed) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const T* e) { return removed.count(e) != 0; }), list.end());
}

// "<label> <number>"; the labels end in a space.
void countLine(const char* label, long long n) { qDebug("%s %lld", label, n); }

void title(morvel::IKernelOutput* sink, const char* text) {
    if (sink) sink->progress(-1, QString::fromLatin1(text));
    LatticeInterface::pollGuiEvents();
}

} // namespace

void Lattice::rebuildAfterExcavation(const RemovedSprings& removedSprings,
                                     const RemovedFluidJoints& removedFluidJoints) {
    const char* op = "Lattice::rebuildAfterExcavation";
    Global* model = Global::instance();
    if (!model) throw Exception("%1 needs a current model", op);

    // 1. Clusters.
    for (Clust* cluster : clusters_) {
        dropListed(cluster->springsIn_, removedSprings);
        dropListed(cluster->springsIntersect_, removedSprings);
        dropListed(cluster->fJointsIn_, removedFluidJoints);
        dropListed(cluster->fJointsInOut_, removedFluidJoints);
        for (auto it = cluster->fluidJointSet_.begin(); it != cluster->fluidJointSet_.end();) {
            if (removedFluidJoints.count(static_cast<const IFJoint*>(*it)))
                it = cluster->fluidJointSet_.erase(it);
            else
                ++it;
        }
    }

    // 2. Counts.
    countLine("Number of springs AFTER excavation: ", (long long)springs_.size());
    countLine("Number of deleted springs         : ", (long long)removedSprings.size());
    countLine("Number of deleted fluid nodes     : ", (long long)removedFluidJoints.size());

    // 3. The fluid network.
    if (FluidJoint* network = model->fluidNetwork()) {
        network->fjoints_.resetChunks();
        network->pipes_.resetChunks();
        network->renumber();
        countLine("Number of fluid joints:             ", (long long)network->fjoints_.size());
        countLine("Number of pipes:                    ", (long long)network->pipes_.size());

        title(output_, "Excavation: Recreating fluid elements cell space.");
        if (!network->cellSpace_) network->cellSpace_.reset(new FJointCellSpace(*network));
        network->cellSpace_->init(*model);
        network->reinsertCellSpace();

        std::set<const IFJoint*> removed(removedFluidJoints.begin(), removedFluidJoints.end());
        network->removeJointsFromGroups(removed);
        for (auto it = network->sink_.joints.begin(); it != network->sink_.joints.end();) {
            if (removedFluidJoints.count(static_cast<const IFJoint*>(*it)))
                it = network->sink_.joints.erase(it);
            else
                ++it;
        }
        // The step levels of thermal multistepping list the elements.
        if (!network->jointLevels_.empty() || !network->pipeLevels_.empty()) network->assignStepLevels();
        model->clearPipeIndex();
    }

    // 4. Springs of the events.
    title(output_, "Excavation: Recreating spring list.");
    springs_.resetChunks();
    acousticEmission_.removeSprings(removedSprings);

    // 5. The zone grid; stress histories follow their zones into it.
    title(output_, "Excavation: Building export grid.");
    Grid& grid = model->zoneGrid();
    std::vector<std::pair<StressHist*, int32_t>> zoneOf;
    if (HistContainer* histories = model->histories())
        for (Hist_base* h = histories->firstHistory(); h; h = h->next())
            if (auto* s = dynamic_cast<StressHist*>(h)) {
                int32_t index = -1;
                for (int32_t z = 0; z < grid.zoneCount() && s->zone(); ++z)
                    if (dynamic_cast<const IZoneExport*>(grid.zone(z)) == s->zone()) {
                        index = z;
                        break;
                    }
                zoneOf.emplace_back(s, index);
                s->setZone(nullptr);
            }
    // Without a description the old zones would list deleted springs.
    if (modelData_)
        model->buildZoneGrid(modelData_);
    else
        grid.clear();
    for (const auto& [history, index] : zoneOf)
        if (index >= 0 && index < grid.zoneCount())
            history->setZone(dynamic_cast<const IZoneExport*>(grid.zone(index)));
}

} // namespace morvellattice
