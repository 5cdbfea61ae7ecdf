// The state file body after the project file's digest: the model flag, the
// model section (Global::archive), the imported microseismic events and the
// legacy stage section that older builds wrote.

#include "cycle/LatticeInterface.h"

#include "assembly/Global.h"
#include "core/Archive.h"
#include "core/Borehole.h"
#include "core/ProcessDomain.h"
#include "cycle/ImportedMicroseismicEvent.h"
#include "cycle/ModelArchive.h"
#include "decomposition/MPIDomainSimple.h"
#include "events/AEContainer.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"
#include "sublattice/SBLattice.h"

#include "gorsk/Exception.h"

#include <cstdint>
#include <istream>
#include <utility>

namespace morvellattice {

namespace {

// Position, an empty date text (its count alone), amplitude and stage.
constexpr size_t minEventBytes = 3 * 8 + 8 + 8 + 4;
// One legacy stage record: a double and two int32.
constexpr size_t legacyStageBytes = 8 + 4 + 4;

// The model flag is one byte, 0 or 1; anything else is not a state body.
bool archiveModelFlag(Archive& ar, bool hasModel) {
    Archive::Section section(ar, "model flag");
    char flag = hasModel ? 1 : 0;
    ar.archiveBool(flag);
    if (!ar.isStore() && flag != 0 && flag != 1) throw Exception(ar.damagedText());
    return flag != 0;
}

// Nothing is left to read: the end of a body written without the legacy
// stage section.
bool atEnd(const Archive& ar) {
    const int64_t remaining = ar.bytesRemaining();
    if (remaining >= 0) return remaining == 0;
    std::istream* in = ar.input();
    return !in || in->peek() == std::char_traits<char>::eof();
}

// After a failed restore the model is not whole, or the body it came in
// is damaged: it is deleted so that no reader meets it.
// A split restore ends with position ids for lattice springs (the tension
// events' lists of springs follow them), fluid joints and sub-lattice nodes
// and springs, once every section has resolved the file's ids; lattice
// nodes keep their record positions.
void renumberSplitRestore(Global& global) {
    auto* domain = dynamic_cast<morvelxd::MPIDomainSimple*>(splitDomain());
    if (!domain || !global.L()) return;
    domain->renumberLattice(global.L()->nodeArray(), global.L()->springs());
    global.L()->acousticEmission().renumberRestoredSprings(*domain);
    if (FluidJoint* fluid = global.fluidNetwork()) domain->renumberFJoints(fluid->joints());
    if (global.isSubLatticeActive()) domain->renumberSubLattice(global.subLattice()->grid());
}

template <typename F> uint32_t restoreModel(LatticeInterface& facade, Global* model, F&& restore) {
    try {
        return restore();
    } catch (...) {
        if (facade.getGlobal() == model) facade.setGlobal(nullptr, false);
        delete model;
        throw;
    }
}

} // namespace

unsigned LatticeInterface::archive(bool writeEnabled, ModelData* data, std::fstream& stream, bool store,
                                   bool resultsSave) {
    Archive ar(&stream, store, writeEnabled, resultsSave);
    const bool modelInFile = archiveModelFlag(ar, model_ != nullptr);
    if (!model_ && !writeEnabled) return unsigned(majorVersion());
    // A body without a model section holds the events alone; a model held
    // while such a body is restored stays as it is.
    if (!modelInFile) {
        archiveImportedMicroseimicEvents(ar);
        archiveStages(ar);
        return unsigned(majorVersion());
    }

    Global* global = nullptr;
    if (!model_) {
        global = new Global(run_.output());
        model_ = global;
    } else {
        global = dynamic_cast<Global*>(model_);
        if (!global) throw Exception("The model held by the lattice facade cannot be saved or restored");
    }
    global->attachRunControl(run_);
    auto body = [&]() -> uint32_t {
        const uint32_t major = ModelArchive(*global).archive(data, ar);
        if (!store) renumberSplitRestore(*global);
        if (!writeEnabled) return major;
        if (!store && data && global->L()) {
            const std::vector<Borehole*>& boreholes = global->L()->wells().boreholes;
            for (size_t i = 0; i < boreholes.size(); ++i) {
                const int32_t well = boreholes[i]->wellIndex_;
                if (well >= 0 && size_t(well) < data->boreholes.size())
                    data->boreholes[size_t(well)].latticeLink = int32_t(i + 1);
            }
        }
        archiveImportedMicroseimicEvents(ar);
        archiveStages(ar);
        return major;
    };
    return store ? body() : restoreModel(*this, global, body);
}

unsigned LatticeInterface::load(bool writeEnabled, ModelData* data, std::fstream& stream) {
    Archive ar(&stream, false, writeEnabled, false);
    if (!archiveModelFlag(ar, false)) return unsigned(majorVersion());
    // The constructor refuses a second model; a held model that is not the
    // process-wide instance is replaced, not deleted.
    Global* created = new Global(run_.output());
    created->attachRunControl(run_);
    model_ = created;
    return restoreModel(*this, created, [&] { return ModelArchive(*created).archive(data, ar); });
}

void LatticeInterface::archiveImportedMicroseimicEvents(Archive& ar) {
    Archive::Section section(ar, "imported microseismic events");
    ar.archiveDateTime(importedEventReferenceTime_);
    int32_t count = int32_t(importedEvents_->size());
    ar.archiveCount(count, minEventBytes);
    if (ar.isStore()) {
        for (ImportedMicroseismicEvent& event : *importedEvents_)
            event.archive(ar);
        return;
    }
    // Read whole before the list is replaced: a damaged list leaves none.
    QVector<ImportedMicroseismicEvent> events;
    if (ar.bytesRemaining() >= 0) events.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        ImportedMicroseismicEvent event;
        event.archive(ar);
        events.append(event);
    }
    *importedEvents_ = std::move(events);
}

void LatticeInterface::archiveStages(Archive& ar) {
    if (ar.isStore() || atEnd(ar)) return;
    Archive::Section section(ar, "legacy stage");
    int32_t ignored = 0;
    ar.archiveInt32(ignored);
    int32_t count = 0;
    ar.archiveCount(count, legacyStageBytes);
    for (int32_t i = 0; i < count; ++i) {
        double time = 0.0;
        int32_t first = 0, second = 0;
        ar.archiveDouble(time);
        ar.archiveInt32(first);
        ar.archiveInt32(second);
    }
}

} // namespace morvellattice
