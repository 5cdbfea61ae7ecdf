// Fixed or loose temperatures on the borehole wall of each well segment:
// ILattice slot 46.

#include "mechanics/HeatTransfer.h"
#include "mechanics/ResetServices.h"

#include "assembly/Lattice.h"
#include "cells/SpringCandidates.h"
#include "core/Node.h"
#include "core/SpringData.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <cmath>
#include <unordered_set>
#include <vector>

namespace morvellattice {

namespace {

// The bit that removeCoreFromBoreholes sets on the node across the wall of the removed core.
constexpr uint64_t cavityWallBit = uint64_t(1) << 24;

// One entry of the table: "Loose", or a temperature that fixes the segment.
struct SegmentTemperature {
    bool fixed = false;
    double value = 0.0; // the model's temperature unit
};

// Turns the texts into entries, one for one and in order. Blanks around a text and the case of the
// loose word do not matter: " 85.5 " gives a fixed 85.5. An entry that is no number, or is
// infinite or not a number, raises an Exception that names its position counted from 1.
std::vector<SegmentTemperature> readTable(const QStringList& table) {
    std::vector<SegmentTemperature> entries;
    entries.reserve(size_t(table.size()));
    for (int j = 0; j < table.size(); ++j) {
        const QString text = table[j].trimmed();
        SegmentTemperature e;
        if (text.compare(QLatin1String(Segment::temperatureLoose), Qt::CaseInsensitive) != 0) {
            bool ok = false;
            e.value = text.toDouble(&ok);
            if (!ok || !std::isfinite(e.value))
                throw Exception("Segment temperature %1 is neither \"Loose\" nor a temperature: \"%2\"", j + 1, text);
            e.fixed = true;
        }
        entries.push_back(e);
    }
    return entries;
}

// Clears the model-ready flag for the life of the scope.
class NotReadyScope {
public:
    explicit NotReadyScope(Global* model) : model_(model) {
        if (model_) model_->setModelReady(false);
    }
    // Runs also when an exception leaves the scope, so a failure part way does not leave the flag
    // cleared.
    ~NotReadyScope() {
        if (model_) model_->setModelReady(true);
    }
    // A copy would raise the flag at its own end, while the first scope still needs it cleared.
    NotReadyScope(const NotReadyScope&) = delete;
    NotReadyScope& operator=(const NotReadyScope&) = delete;

private:
    Global* model_;
};

} // namespace

// Writes the table into the description first, then reads the wells back in SI and carries each
// segment's mode over to the springs at the hole wall.
void HeatTransfer::setSegmentTemperatures(SpringBucket* springCells, const NodeArray& nodes, RunControl& run,
                                          morvel::IKernelOutput* output, Global* global, ModelData* model,
                                          const QStringList& segmentTemperatures) {
    if (!model) throw Exception("ILattice::setSegmentTemperatures needs a model description");
    // Parsed before the ready flag and the description are touched, so a bad entry leaves both as
    // they were.
    const std::vector<SegmentTemperature> entries = readTable(segmentTemperatures);
    NotReadyScope notReady(global);
    auto progress = [output](int code, const QString& text) {
        if (output) output->progress(code, text);
    };
    progress(-1, QStringLiteral("Setting segment temperature..."));

    // The table's modes and values into the description, then the wells in SI.
    for (HfBorehole& well : model->boreholes)
        for (size_t j = 0; j < well.segments.size() && j < entries.size(); ++j) {
            // An entry belongs to a position within the well, and each borehole takes the same
            // table. With 3 entries and 5 segments, segments 0 to 2 are set and the last two keep
            // their mode and temperature; surplus entries are ignored.
            Segment& segment = well.segments[j];
            segment.temperatureMode =
                QLatin1String(entries[j].fixed ? Segment::temperatureFixed : Segment::temperatureLoose);
            // A loose segment keeps its earlier temperature in the description; just the mode
            // changes.
            if (entries[j].fixed) segment.temperature = entries[j].value;
        }
    // Must follow the loop above, because these SI wells are built from the description and have
    // to carry the new modes and values.
    const std::vector<HfBorehole> si = ModelInSI::wellsOf(*model);
    const size_t wells = si.size();
    int last = 0;
    std::unordered_set<int> cells;
    for (size_t i = 0; i < wells; ++i) {
        const int percent = int(std::floor(double(i) / double(wells) * 100.0));
        if (percent > last) {
            progress(percent, QString());
            run.pollEvents();
            last = percent;
        }
        const HfBorehole& well = si[i];
        const double radius = well.radius;
        for (const Segment& segment : well.segments) {
            DVect3 a = segment.start;
            DVect3 b = segment.end;
            if (well.usesGlobalCoordinate && global) {
                global->fromModelCoordinates(a, model, true);
                global->fromModelCoordinates(b, model, true);
            }
            const bool fixed = segment.temperatureMode == QLatin1String(Segment::temperatureFixed);
            const double temperature = segment.temperature; // C

            cells.clear();
            // Without spring cells the description is still updated, but no spring is.
            if (!springCells) continue;
            springCellsNearSegment(*springCells, cells, radius, a, b);
            for (int cell : cells)
                for (Spring* candidate : springCells->cell(cell)) {
                    SpringData& s = *static_cast<SpringData*>(candidate); // lattice springs
                    // The cells near a segment also hold springs away from the hole. One end on a
                    // cavity wall is enough for a spring to take part.
                    if (!((nodes.checkedNode(s.end1()).state() | nodes.checkedNode(s.end2()).state()) & cavityWallBit))
                        continue;
                    // A spring found near two segments ends up with the setting of the one handled
                    // later, since each pass overwrites the flag.
                    if (fixed) {
                        s.addFlags(Spring::FIXED_TEMPERATURE);
                        s.setTemperature(temperature);
                    } else {
                        // Clears the flag alone; the spring keeps the temperature it last had.
                        s.clearFlags(uint32_t(Spring::FIXED_TEMPERATURE));
                    }
                }
        }
    }
    progress(101, QString());
}

// Mind the names when forwarding: model here is the parameter global there, and description here
// is the parameter model there.
void ResetServices::setSegmentTemperatures(SpringBucket* cells, const NodeArray& nodes, RunControl& run,
                                           morvel::IKernelOutput* output, Global* model, ModelData* description,
                                           const QStringList& segmentTemperatures) const {
    HeatTransfer::setSegmentTemperatures(cells, nodes, run, output, model, description, segmentTemperatures);
}

} // namespace morvellattice
