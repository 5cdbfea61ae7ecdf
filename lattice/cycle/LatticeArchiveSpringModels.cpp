// Item 32 of the lattice section: the own state of every loaded spring-model
// plug-in that the model uses, by name.

#include "core/Archive.h"
#include "core/ISpringModel.h"
#include "core/SpringModelLookup.h"
#include "cycle/LatticeSection.h"
#include "cycle/LatticeSectionChecks.h"
#include "model/ModelData.h"
#include "model/Seam.h"

#include "gorsk/Exception.h"

#include <QString>

#include <map>

namespace morvellattice {

using namespace latticesection;

void LatticeSection::archiveSpringModels(const ModelData* description, Archive& ar) const {
    if (ar.isStore()) {
        // The model's own spring model and those of its seams, in name order.
        std::map<QString, ISpringModel*> used;
        auto note = [&](const QString& name) {
            if (name.isEmpty()) return;
            if (ISpringModel* m = SpringModelLookup::find(name)) used.emplace(name, m);
        };
        if (description) {
            note(description->springModel);
            for (const Seam* seam : description->seams)
                if (seam) note(seam->springModel());
        }
        int32_t count = int32_t(used.size());
        ar.archiveInt32(count);
        for (auto& entry : used) {
            QString name = entry.first;
            ar.archiveString(name);
            entry.second->archive(ar);
        }
        return;
    }
    const int32_t count = restoredCount(ar, int32_t(0), minSpringModelEntryBytes, "spring model");
    for (int32_t i = 0; i < count; ++i) {
        QString name;
        ar.archiveString(name);
        ISpringModel* m = SpringModelLookup::find(name);
        if (!m) throw Exception("Unable to load file. Missing spring model '%1'", name);
        m->archive(ar);
    }
}

} // namespace morvellattice
