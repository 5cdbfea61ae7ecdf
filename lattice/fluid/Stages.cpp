// The stage table: set-up from the wells of the model description, lookup,
// per-stage totals taken from the clusters, carrying the active flags into a
// rebuilt model, and the stage section of the state file.

#include "fluid/StagePumping.h"

#include "fluid/PerforationClusters.h"

#include "assembly/Lattice.h"
#include "core/Archive.h"
#include "core/StateVersion.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"
#include "model/PerfTunnelDesign.h"

#include "gorsk/Exception.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace morvellattice {

namespace {

// Plugged means exactly as many balls seated as there are perforations: 12 of 12 is plugged, 11 of
// 12 is not. The lower bound of one keeps a cluster with no perforations and no balls, 0 == 0,
// from counting as plugged.
bool isPlugged(const Clust& c) { return c.perforationCount_ >= 1 && c.perforationCount_ == c.ballsPlugged_; }

// The well number is 1-based here, so the first well's stage "A" has the key "1-A". The number
// ends at the first dash, so two wells cannot share a key even when they use the same stage name.
QString stageKey(int32_t well, const QString& stageName) { return QStringLiteral("%1-%2").arg(well).arg(stageName); }

// All three numbers are 1-based. The text has to equal the cluster's getPrintableIndex(), because
// setupStages finds clusters by comparing the two; a change of format on one side alone makes the
// set-up throw.
QString clusterName(int32_t well, int32_t segment, int32_t cluster) {
    return QStringLiteral("%1-%2-%3").arg(well).arg(segment).arg(cluster);
}

} // namespace

double StagePumping::tunnelVolumeAndNames(const Segment& segment, int32_t wellIndex, int32_t segmentIndex,
                                          QStringList& names) {
    // Leaves before names is touched, so for other segment types the caller's list stays as it
    // was.
    if (segment.type != Segment::PerforationTunnel) return 0.0;
    const double lt = segment.tunnelLength;
    // Main tunnels taper from entry to tip and are counted as cylinders of the mean radius: 0.006
    // m and 0.004 m give 0.005 m.
    const double rt = 0.5 * (segment.tunnelRadius + segment.tunnelRadiusAtTip);
    const double ri = segment.zedEredInclinedRadius;

    double volume = 0.0;
    int32_t mainTunnels = 0;
    for (const PerfTunnelGeo& tunnel : PerfTunnelDesign().calculatePerforatedTunnels(&segment, false)) {
        // V = pi r^2 Lt per tunnel; inclined tunnels have their own radius.
        if (tunnel.type() == PerfTunnelGeo::Inclined) {
            volume += M_PI * ri * ri * lt;
            continue;
        }
        volume += M_PI * rt * rt * lt;
        // Only a FirstInPlane tunnel advances the counter and appends a name; the others add
        // volume alone. The numbers therefore run 1, 2, 3 without gaps, in the order the design
        // returns the tunnels.
        if (tunnel.type() == PerfTunnelGeo::FirstInPlane)
            names << clusterName(wellIndex + 1, segmentIndex + 1, ++mainTunnels);
    }
    return volume;
}

// Works in two passes: the segments of all wells are first gathered by stage key, then each key
// becomes one record with its clusters and its active flag. Pointers into the old table are
// invalid as soon as this is called, also when it throws.
void StagePumping::setupStages(const ModelData& model, const Lattice* lattice, double time) {
    stages_.clear();
    // This pointer aims into stages_, which was just emptied. It is reset before anything below
    // can throw, so a failed set-up does not leave it dangling.
    state_.currentStage = nullptr;
    if (!lattice) throw Exception("Global::setupStages: the model has no lattice");
    // Has to come before the second pass, which matches the stages against schedule_.
    readSchedule(model);
    const std::vector<HfBorehole> wells = ModelInSI::wellsOf(model);

    // Printable index -> cluster; the first of equal indices wins.
    QHash<QString, Clust*> byIndex;
    for (Clust* c : lattice->clusters())
        if (!byIndex.contains(c->getPrintableIndex())) byIndex.insert(c->getPrintableIndex(), c);

    // well is the 0-based index that rowsOf takes, unlike the 1-based number inside the key.
    struct Entry {
        double volume = 0.0;
        int32_t well = 0;
        QStringList clusterNames;
    };
    // Ordered by key as text, code unit by code unit: "10-A" before "2-A".
    std::map<QString, Entry> entries;
    // Segments that name the same stage merge: volumes add up and cluster names are appended in
    // segment order. The stored well needs no update, as equal keys come from the same well.
    auto add = [&entries](const QString& key, double volume, int32_t well, const QStringList& names) {
        auto it = entries.find(key);
        if (it == entries.end()) {
            entries.emplace(key, Entry{volume, well, names});
            return;
        }
        it->second.volume += volume;
        it->second.clusterNames += names;
    };

    for (size_t w = 0; w < wells.size(); ++w) {
        const HfBorehole& well = wells[w];
        const int32_t W = int32_t(w) + 1;
        const double r = well.radius;
        for (size_t sIndex = 0; sIndex < well.segments.size(); ++sIndex) {
            const Segment& seg = well.segments[sIndex];
            const int32_t S = int32_t(sIndex) + 1;
            const double L = (seg.end - seg.start).mag();
            // Wellbore of the segment with a cap of one radius at each end.
            const double wellbore = M_PI * r * r * (L + 2.0 * r);
            switch (seg.type) {
            case Segment::PerforationTunnel: {
                QStringList names;
                const double v = tunnelVolumeAndNames(seg, int32_t(w), int32_t(sIndex), names) + wellbore;
                add(stageKey(W, seg.tunnelStageName), v, int32_t(w), names);
                break;
            }
            case Segment::OpenHole: {
                // Cone frustum between the two open-hole radii.
                const double a0 = seg.openHoleTopRadius;
                const double a1 = seg.openHoleBottomRadius;
                // With equal radii a the sum in brackets is 3 a^2 and the formula falls back to
                // the cylinder pi L a^2. The well's own radius is not used for this type.
                const double v = M_PI * L * (a0 * a0 + a0 * a1 + a1 * a1) / 3.0;
                add(stageKey(W, seg.tunnelStageName), v, int32_t(w), {clusterName(W, S, 1)});
                break;
            }
            case Segment::ClusterSegment:
                for (size_t c = 0; c < seg.clusters.size(); ++c) {
                    // One cluster may belong to several stages: "A,B" enters it under both keys,
                    // and the empty part of "A,,B" is skipped. Parts are not trimmed, so a blank
                    // after a comma becomes part of the key.
                    const QStringList parts = seg.clusters[c].stageName.split(QLatin1Char(','));
                    // The cluster number is the position in the segment, so clusters without a
                    // stage name still use up a number.
                    for (const QString& part : parts)
                        if (!part.isEmpty())
                            add(stageKey(W, part), wellbore, int32_t(w), {clusterName(W, S, int32_t(c) + 1)});
                }
                break;
            default:
                break;
            }
        }
    }

    // The current stage is kept as an index while the table still grows.
    const double t = time;
    ptrdiff_t current = -1;
    stages_.reserve(entries.size());
    for (const auto& [key, entry] : entries) {
        StageRecord record;
        record.name = key;
        record.vol = entry.volume;
        for (const QString& name : entry.clusterNames) {
            Clust* c = byIndex.value(name, nullptr);
            // At this point currentStage is still null, since it is set only after the loop, while
            // the records already appended remain.
            if (!c)
                throw Exception("Unable to setup stages. Unable to find cluster %1. This cluster may be located in "
                                "the same coordinate as another cluster.",
                                name);
            record.clusters.push_back(c);
        }
        // A row without a stage name (a gap in the schedule) names no stage.
        for (const InjectionRate& row : schedule_.rowsOf(size_t(entry.well))) {
            // Both ends of a row are inclusive, so at t = 600 s the rows 0 to 600 and 600 to 1200
            // both hold the time, and the earlier one naming this record is taken. The name test
            // is a substring test without regard to case: a row "a" matches the key "1-A".
            if (row.startTime <= t && t <= row.finishTime && !row.stageName.isEmpty() &&
                record.name.contains(row.stageName, Qt::CaseInsensitive)) {
                record.active = true;
                state_.currentRow = row;
                current = ptrdiff_t(stages_.size());
                break;
            }
        }
        stages_.push_back(record);
    }
    // The address is taken only now that the table has stopped growing.
    if (current >= 0) state_.currentStage = &stages_[size_t(current)];
}

// A partial name can fit several keys, as "1-A" is also contained in "11-A"; the cluster test
// tells them apart. An empty name is contained in every key, so then the cluster alone decides.
StageRecord* StagePumping::findStageByName(std::vector<StageRecord>& table, const QString& name, const Clust* cluster) {
    for (StageRecord& s : table) {
        if (s.name != name && !s.name.contains(name, Qt::CaseInsensitive)) continue;
        if (std::find(s.clusters.begin(), s.clusters.end(), cluster) != s.clusters.end()) return &s;
    }
    return nullptr;
}

void StagePumping::copyActiveFlags(std::vector<StageRecord>& table, const std::vector<StageRecord>& previous) {
    for (const StageRecord& old : previous) {
        // Searching from the back makes the last of several equal names receive the flag. Records
        // without a namesake in previous keep the flag they have.
        for (auto it = table.rbegin(); it != table.rend(); ++it)
            if (it->name == old.name) {
                it->active = old.active;
                break;
            }
    }
}

void StagePumping::updateStageVolumes(Lattice* lattice, FluidJoint* network, bool updateLatticeFirst, bool setChange,
                                      bool clusterFlowHistories) {
    if (!network) return;
    // Must run before the sums are recomputed on the next statement, otherwise the new volumes
    // would be kept as the old ones.
    if (updateLatticeFirst && lattice)
        lattice->perforationClusters().keepOldClusterVolumes(lattice->clusters(), clusterFlowHistories);
    network->updateClusterVolumes(0.0);

    // The change is what the fractures of the pumped, unplugged clusters
    // took up since they last booked it; what other clusters gain waits
    // until their stage is pumped again.
    std::vector<double> changes;
    if (setChange) {
        const std::vector<Clust*>& clusters = lattice->clusters();
        // One flag per lattice cluster, addressed by listIndex_. The flags may all stay 0, yet the
        // call below is still made, because in a split run every process has to take part in it.
        std::vector<char> booked(clusters.size(), 0);
        for (const StageRecord& s : stages_)
            if (s.active)
                for (const Clust* c : s.clusters)
                    if (!isPlugged(*c) && c->listIndex_ >= 0 && size_t(c->listIndex_) < booked.size())
                        booked[size_t(c->listIndex_)] = 1;
        changes = network->takeClusterVolumeChanges(booked);
    }
    // The first active stage in table order gets the change of a shared cluster; later ones add
    // nothing for it.
    std::vector<char> counted(changes.size(), 0); // a cluster of two stages books once
    for (StageRecord& s : stages_) {
        double fe = 0.0, active = 0.0, change = 0.0;
        if (s.active && !s.clusters.empty()) {
            for (const Clust* c : s.clusters) {
                const bool plugged = isPlugged(*c);
                fe += plugged ? c->pluggedVolume_ : c->volume_;
                active += c->volume_;
                // A negative list index turns into a huge unsigned value and fails the range test
                // below.
                const size_t i = size_t(c->listIndex_);
                if (!plugged && setChange && i < changes.size() && !counted[i]) {
                    change += changes[i];
                    counted[i] = 1;
                }
            }
        }
        s.feVol = fe;
        s.activeVol = active;
        // Without setChange the change booked by an earlier call stays in place.
        if (setChange) s.chFeVol = change;
    }
}

void StagePumping::updateStagePressures(const FluidJoint* network) {
    if (stages_.empty() || !network) return;
    for (StageRecord& s : stages_) {
        double sum = 0.0;
        int32_t n = 0;
        for (const Clust* c : s.clusters)
            if (!isPlugged(*c)) {
                sum += c->pressure_;
                ++n;
            }
        // A stage with every cluster plugged, or with none, keeps its last pressure instead of
        // dividing by zero.
        if (n > 0) s.pres = sum / double(n);
    }
}

double StagePumping::takeCarterIncrements(StageRecord& stage) {
    double sum = 0.0;
    for (Clust* c : stage.clusters) {
        sum += c->carterIncVol_;
        // Clearing on reading makes each increment count once. For a cluster shared by two stages,
        // the stage asked first receives it.
        c->carterIncVol_ = 0.0;
    }
    return sum;
}

double StagePumping::stageTotalCarterLeakoff(const StageRecord& stage) {
    double sum = 0.0;
    for (const Clust* c : stage.clusters)
        sum += c->totalCarterLeakoff_;
    return sum;
}

void StagePumping::archiveStages(const ModelData* model, Archive& ar, const Lattice* lattice, double time) {
    const bool store = ar.isStore();
    if (!store) {
        stages_.clear();
        state_.currentStage = nullptr;
        // The file holds neither names, clusters nor vol, so the table must exist before the
        // values are read into it by position.
        if (model) setupStages(*model, lattice, time);
    }
    if (store && stages_.size() > size_t(std::numeric_limits<int32_t>::max()))
        throw Exception("Unable to save model state: %1 stage records exceed the format's count",
                        uint64_t(stages_.size()));
    int32_t count = int32_t(stages_.size());
    ar.archiveInt32(count);
    // Checked before the loop indexes stages_. A smaller count is accepted, and the remaining
    // records keep their set-up values; without a model the table is empty and only a count of 0
    // passes.
    if (!store && (count < 0 || size_t(count) > stages_.size()))
        throw Exception("Unable to restore model state: the file holds %1 stage records, the model has %2 stages",
                        count, uint64_t(stages_.size()));

    // The same calls write and read, so their order is the file format. Fields newer than the
    // version in force are skipped and keep their defaults on a restore: at minor 38 feVol is
    // read, while storedVol stays 0.
    const int32_t minor = StateVersion::inForce();
    for (int32_t i = 0; i < count; ++i) {
        StageRecord& s = stages_[size_t(i)];
        ar.archiveDouble(s.incInjFluid);
        ar.archiveDouble(s.pres);
        ar.archiveBool(s.active);
        ar.archiveDouble(s.propVolInc);
        ar.archiveDouble(s.unbalVol);
        ar.archiveDouble(s.totInjVol);
        if (minor >= 11) ar.archiveDouble(s.totPropInjVol);
        ar.archiveDouble(s.propBuktVol);
        ar.archiveDouble(s.injRate);
        ar.archiveDouble(s.buktVol);
        ar.archiveDouble(s.propVolFrac);
        ar.archiveDouble(s.activeVol);
        // The volumes and the pressure step the simplified regime goes on
        // from in a continued run.
        if (minor >= 37) {
            ar.archiveDouble(s.feVol);
            ar.archiveDouble(s.chFeVol);
            ar.archiveDouble(s.pressureIncrement);
        }
        // What the fractures took up and leaked off since the first start,
        // which a continued run's summary balances from.
        if (minor >= 39) {
            ar.archiveDouble(s.storedVol);
            ar.archiveDouble(s.leakedOffVol);
        }
    }
}

} // namespace morvellattice
