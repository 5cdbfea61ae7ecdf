#pragma once
// What varies between the realisations of a parametric study: the rock,
// fluid, stress and fracture-network entries drawn anew for every run file,
// and the stage-design and simulation-sequence merge files combined into
// projects of their own. Copies share the Qt lists until one side changes.
//
// Draws come from the process-wide generator (gorsk Random) in a fixed
// order, so one seed gives the same run files: materials, fluids and
// stresses in list order, then one uniform draw that picks the fracture
// network. Every value is drawn with Distribution::ranValueMin(0.1).

#include "study/Param0SimSequence.h"
#include "study/Param0StageDesign.h"
#include "study/ParamDfn.h"
#include "study/ParamFluid.h"
#include "study/ParamMaterial.h"
#include "study/ParamStress.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <map>
#include <string>

namespace morvellattice {

class BatchSimulation;
class ModelData;
class ParametricStudyData;
struct FluidProperty;

class ParametricStudySetup {
public:
    QList<ParamMaterial> materials;
    QVector<ParamFluid> fluids;
    QVector<ParamStress> stress; // the main rock's entry first, then one per seam
    QVector<ParamDfn> dfn;
    QVector<Param0StageDesign> param0StageDesigns;
    QVector<Param0SimSequence> param0SimSequences;

    // "Main Rock": the layer name of the main rock's stress entry.
    QString mainRockLabel() const;

    // Empties the six lists.
    void reset();
    // Empties the stress list only, so that fillStressProps rebuilds it.
    void resetStress() { stress.clear(); }

    // Lists the main rock's material and every seam's once each (new
    // entries inactive, "Gauss", means and spreads from the rock table) and
    // refreshes the means of the seams' entries from the table. Throws
    // Exception "Invalid material type (1)" (main rock) or "(2)" (a seam)
    // for a material the rock table lacks; entries made before stay.
    void fillMaterialsProps(ModelData* model);
    // Lists every fluid of the table once (appended in the table's order),
    // refreshing the means of entries already listed.
    void fillFluidsProps(const std::map<std::string, FluidProperty>& fluidTable);
    // When the stress list is empty: one entry for the main rock, then one
    // per seam ("Layer <i+1> - <material>").
    void fillStressProps(ModelData* model);

    // One realisation: draws the active rock, fluid and stress entries into
    // model and picks one fracture network, then sets the model's file
    // information to the report of what was drawn ("" when nothing varied).
    // Throws Exception for an entry that names no table record or seam and
    // for a fracture-network file that cannot be read; the model is then
    // partly changed and must not be written. fileName and batch are not
    // used.
    void applyChanges(const QString& fileName, ModelData* model, BatchSimulation* batch);

    // ---- merge files ----
    // Writes every variant into folder: "sd_<fileId>.xml" per stage design,
    // "ss_<fileId>.xml" per simulation sequence, one message per file.
    // False (nothing written) when folder does not exist.
    bool createParamMergedFile(ModelData* model, const QString& folder, QStringList& messages);
    // Reads one stage-design and one simulation-sequence merge file (either
    // name may be empty) and appends them to the two lists. Both files are
    // checked for existence before either is read. False with error set
    // when a named file is missing, unreadable or malformed.
    bool readMergeFiles(const QString& stageDesignFile, const QString& simSequenceFile, QString& error);
    // For every pair (stage-design file, simulation-sequence file), in
    // sorted order and each on a fresh copy of model and batch: places the
    // pair's stages on the named boreholes, rebuilds the batch from its
    // simulation sequences and writes "<folder>/<project>_<sd>_<ss>.xml"
    // (base names, up to their first dot). mergedFile receives the last
    // path written. A pair that cannot be read is reported and skipped; a
    // stage that cannot be built, a sequence that does not build or a file
    // that cannot be written stops with false. model and batch are left as
    // they were.
    bool mergeParamMergeFiles(ModelData* model, BatchSimulation* batch, ParametricStudyData* study,
                              const QString& projectFile, const QSet<QPair<QString, QString>>& pairs,
                              const QString& folder, QString& mergedFile, bool fieldUnits, QStringList& messages);

protected:
    QStringList applyChangedMaterials(ModelData* model);
    QStringList applyChangedFluid(ModelData* model);
    QStringList applyChangedStress(ModelData* model);
    // draw: uniform in [0, 1); the entry floor(n draw), held to the list.
    QStringList applyChangedDFN(const double& draw, ModelData* model);
};

} // namespace morvellattice
