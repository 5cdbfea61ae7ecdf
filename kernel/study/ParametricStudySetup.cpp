// The life of a study's setup and the three lists filled from the model:
// materials (main rock and seams), fluids and the layers' stresses.

#include "study/ParametricStudySetup.h"

#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <QHash>

namespace morvellattice {

namespace {

// The name "Gauss" is fixed here, so entries made by the fill methods start with the table's value
// as mean and its standard deviation as spread.
Distribution gauss(double mean, double spread) { return Distribution(mean, spread, Distribution::gaussName); }

// The entry takes its name from the record, while fillMaterialsProps looks entries up by the
// table's key. An entry is found again on a later fill only while the two agree.
ParamMaterial materialEntry(const MaterialProperty& m) {
    return ParamMaterial(QString::fromStdString(m.name), gauss(m.youngsModulus, m.youngsModulusStdDev),
                         gauss(m.ucs, m.ucsStdDev), gauss(m.tensileStrength, m.tensileStrengthStdDev),
                         gauss(m.fractureToughness, m.fractureToughnessStdDev));
}

// Entry name -> position; of two entries with one name the later counts.
template <typename List> QHash<QString, int> indexByName(const List& list) {
    QHash<QString, int> index;
    for (int i = 0; i < list.size(); ++i)
        index.insert(list[i].name, i);
    return index;
}

} // namespace

QString ParametricStudySetup::mainRockLabel() const { return QStringLiteral("Main Rock"); }

// Lists shared with a copy of this setup are only detached here; the copy keeps its entries.
void ParametricStudySetup::reset() {
    materials.clear();
    fluids.clear();
    stress.clear();
    dfn.clear();
    param0StageDesigns.clear();
    param0SimSequences.clear();
}

void ParametricStudySetup::fillMaterialsProps(ModelData* model) {
    QHash<QString, int> index = indexByName(materials);
    const auto mainRock = model->materials.find(model->material);
    // Checked before the list is touched, so a missing main rock leaves the materials as they
    // were.
    if (mainRock == model->materials.end()) throw Exception("Invalid material type (1)");
    const QString mainName = QString::fromStdString(model->material);
    // A main rock already listed is left alone here; its means are refreshed below only if a seam
    // has the same material.
    if (!index.contains(mainName)) {
        // The position is recorded before the append, when size() is still the index the new entry
        // will get. Seams of the same material then find it instead of adding a second one.
        index.insert(mainName, materials.size());
        materials.append(materialEntry(mainRock->second));
    }
    for (const Seam* seam : model->seams) {
        const auto m = model->materials.find(seam->material());
        if (m == model->materials.end()) throw Exception("Invalid material type (2)");
        const QString name = QString::fromStdString(seam->material());
        const auto listed = index.constFind(name);
        if (listed == index.constEnd()) {
            index.insert(name, materials.size());
            materials.append(materialEntry(m->second));
            continue;
        }
        // Only the four values are written, so the entry's active flag stays as the user set it.
        // Two seams of one material write the same numbers twice, which does no harm.
        ParamMaterial& entry = materials[*listed];
        entry.youngs.setValue(m->second.youngsModulus);
        entry.ucs.setValue(m->second.ucs);
        entry.tensStrength.setValue(m->second.tensileStrength);
        entry.fracToughness.setValue(m->second.fractureToughness);
    }
}

void ParametricStudySetup::fillFluidsProps(const std::map<std::string, FluidProperty>& fluidTable) {
    // The index can stay constant through the loop: map keys are unique, so a fluid appended below
    // is not looked up again, and appending does not move the positions already stored.
    const QHash<QString, int> index = indexByName(fluids);
    for (const auto& row : fluidTable) {
        const FluidProperty& f = row.second;
        const QString name = QString::fromStdString(row.first);
        const auto listed = index.constFind(name);
        if (listed == index.constEnd()) {
            fluids.append(ParamFluid(name, gauss(f.flowBehaviorIndex, f.flowBehaviorIndexStdDev),
                                     gauss(f.viscosity, f.viscosityStdDev),
                                     gauss(f.flowConsistencyIndex, f.flowConsistencyIndexStdDev)));
            continue;
        }
        ParamFluid& entry = fluids[*listed];
        entry.viscosity.setValue(f.viscosity);
        entry.flowBehaviorIndex.setValue(f.flowBehaviorIndex);
        entry.flowConsistencyIndex.setValue(f.flowConsistencyIndex);
    }
}

void ParametricStudySetup::fillStressProps(ModelData* model) {
    // A filled list is kept whole, even if the model's seams or stresses have changed since;
    // resetStress must come first to have it rebuilt.
    if (!stress.isEmpty()) return;
    stress.append(ParamStress(mainRockLabel(), model->sigma1, model->sigma2, model->sigma3,
                              {model->sigma1Gradient, model->sigma2Gradient, model->sigma3Gradient}));
    // One entry per seam in the model's order, because applyChangedStress pairs entries with seams
    // by position and not by name. The number in the name counts from 1: seam 0 of material Shale
    // becomes "Layer 1 - Shale".
    for (std::size_t i = 0; i < model->seams.size(); ++i) {
        const Seam* seam = model->seams[i];
        const QString name = QStringLiteral("Layer %1 - %2").arg(i + 1).arg(QString::fromStdString(seam->material()));
        stress.append(ParamStress(name, seam->sigma1(), seam->sigma2(), seam->sigma3(),
                                  {seam->sigma1Gradient(), seam->sigma2Gradient(), seam->sigma3Gradient()}));
    }
}

} // namespace morvellattice
