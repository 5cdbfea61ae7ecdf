#pragma once
// The parametric study of a dataset: which rock, fluid, stress and fracture
// network parameters are varied between realisations and how, the
// alternative stage placements and simulation sequences of the merge files,
// the cluster-job settings and the exports of each realisation. Value types;
// copies are deep. Distribution names are stored as written and interpreted
// when values are drawn.

#include "study/BatchSimulation.h"
#include "study/PostProcess.h"

#include "model/Distribution.h"
#include "model/SimSequence.h"
#include "model/WellGeometry.h"

#include <QList>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <memory>

namespace morvellattice {

class ParamMaterial {
public:
    bool active = false;
    QString name; // rock name in the material table
    Distribution youngs;
    Distribution ucs;
    Distribution tensStrength;
    Distribution fracToughness;
};

class ParamFluid {
public:
    bool active = false;
    QString name; // fluid name in the fluid table
    Distribution flowBehaviorIndex;
    Distribution viscosity;
    Distribution flowConsistencyIndex;
};

class ParamStress {
public:
    // How an orientation angle is given; the file's code, kept as read.
    enum ComponentType : int32_t {};

    ParamStress() { reset(); }

    // Inactive, no layer, all magnitudes, spreads, gradients and angles 0.
    void reset() {
        active = false;
        layerName.clear();
        distribution.clear();
        sigma1.reset();
        sigma2.reset();
        sigma3.reset();
        gradient = {0.0, 0.0, 0.0};
        orientationType = ComponentType(0);
        orientationDip.reset();
        orientationDipDir.reset();
        rollType = ComponentType(0);
        roll.reset();
    }

    bool active;
    QString layerName;
    QString distribution; // name shared by all components
    Distribution sigma1;
    Distribution sigma2;
    Distribution sigma3;
    std::array<double, 3> gradient; // of sigma1, sigma2, sigma3
    ComponentType orientationType;
    Distribution orientationDip;
    Distribution orientationDipDir;
    ComponentType rollType;
    Distribution roll;
};

class ParamDfn {
public:
    bool active = false;
    QString filename;
    QString label;
    QString description;
    double aperture = 0.0;
    double tensileStrength = 0.0;
    double cohesion = 0.0;
    double friction = 0.0;
    double normalStiffness = 0.0;
    double shearStiffness = 0.0;
    double dilationAngle = 0.0;
    double zeroDilationSlip = 0.0;
    bool impermeable = false;
    bool excludeFromSubLatticeCreation = false;
    std::array<double, 3> translation{{0.0, 0.0, 0.0}};
    double rotation = 0.0;
    bool overrideKn = false;
    bool overrideKs = false;
    bool overrideApert = false;
};

// One stage of a well placed by a stage-design merge file.
class Param0BoreholeStageDesign {
public:
    QString boreholeName;
    StageMeasureDepth stageMeasureDepth;
};

class Param0StageDesign {
public:
    QString fileId;
    QVector<Param0BoreholeStageDesign> boreholeStageDesign; // in file order
};

class Param0SimSequence {
public:
    QString fileId;
    QVector<SimSequence> simSequenceVect; // in file order
};

class ParametricStudySetup {
public:
    QList<ParamMaterial> materials;
    QVector<ParamFluid> fluids;
    QVector<ParamStress> stress;
    QVector<ParamDfn> dfn;
    QVector<Param0StageDesign> param0StageDesigns;
    QVector<Param0SimSequence> param0SimSequences;

    void reset() {
        materials.clear();
        fluids.clear();
        stress.clear();
        dfn.clear();
        param0StageDesigns.clear();
        param0SimSequences.clear();
    }
};

// Cluster-job settings. Names (job, project, parallel environment, connect
// symbol) are kept as read; the job-script writer quotes or refuses them.
class ParametricStudyRun {
public:
    ParametricStudyRun() { reset(); }

    void reset() {
        jobName.clear();
        projectName.clear();
        fileConnectSymbol = QStringLiteral("_");
        paralellEnvironment.clear();
        maxHoursRun = 200.0;
        noRealizations = 15;
        noProcesses = 24;
        noProcsPerNode = 1;
        statusRefreshInterval = 120;
        useExistingFiles = false;
        useSlurmScript = true;
        useMpi = false;
        doms = {20, 2, 2};
        accMode_ = 0;
    }

    // The accumulation mode passed on to the jobs' command line, unchecked.
    void setAccMode(int mode) { accMode_ = mode; }
    int accMode() const { return accMode_; }

    QString jobName;
    QString projectName;
    QString fileConnectSymbol;
    QString paralellEnvironment;
    double maxHoursRun;
    int32_t noRealizations;
    int32_t noProcesses;
    int32_t noProcsPerNode;
    int32_t statusRefreshInterval; // s
    bool useExistingFiles;
    bool useSlurmScript;
    bool useMpi;
    std::array<int32_t, 3> doms; // domain partitioning

private:
    int accMode_;
};

class ParametricStudyOutput {
public:
    PostProcess postProcess;

    void reset() { postProcess = PostProcess(); }
};

class ParametricStudyData {
public:
    // batch: the dataset's batch the realisations run (not owned, may be
    // null).
    explicit ParametricStudyData(BatchSimulation* batch = nullptr)
        : batch_(batch), run_(std::make_unique<ParametricStudyRun>()) {}
    ParametricStudyData(const ParametricStudyData& o)
        : batch_(o.batch_), setup_(o.setup_), run_(std::make_unique<ParametricStudyRun>(*o.run_)), output_(o.output_) {}
    ParametricStudyData& operator=(const ParametricStudyData& o) {
        if (this != &o) {
            batch_ = o.batch_;
            setup_ = o.setup_;
            *run_ = *o.run_;
            output_ = o.output_;
        }
        return *this;
    }

    BatchSimulation* batch() const { return batch_; }
    ParametricStudySetup& ppSetup() { return setup_; }
    const ParametricStudySetup& ppSetup() const { return setup_; }
    ParametricStudyRun& ppRun() { return *run_; }
    const ParametricStudyRun& ppRun() const { return *run_; }
    ParametricStudyOutput& ppOutput() { return output_; }
    const ParametricStudyOutput& ppOutput() const { return output_; }

private:
    BatchSimulation* batch_;
    ParametricStudySetup setup_;
    std::unique_ptr<ParametricStudyRun> run_;
    ParametricStudyOutput output_;
};

} // namespace morvellattice
