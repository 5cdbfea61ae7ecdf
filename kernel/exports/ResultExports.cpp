#include "exports/ResultExports.h"

#include "exports/AcousticEmissionExport.h"
#include "exports/FluidElementTableExport.h"
#include "exports/HistoryExport.h"
#include "exports/JointDisplacementExport.h"
#include "exports/MatrixFlowExport.h"
#include "exports/MicrocrackGridTableExport.h"
#include "exports/MicrocrackTableExport.h"

#include "model/History.h"
#include "study/PostProcess.h"

namespace morvellattice {

namespace {

double apertureCap(const PostProcess& p) { return p.useThisApertureForConductivity ? p.apertureForConductivity : -1.0; }

// In the order of ResultKind.
const ResultExport kExports[] = {
    {ResultKind::History, "_history.csv", "history", -1,
     [](Kernel& k, const QString& file, const ResultRequest& r, bool* cancel) {
         HistoryExport(k).writeTable("Export History", file.toUtf8().constData(), 0.0, r.post.useGlobalCoordinates,
                                     cancel);
     }},
    // The table of a run's result step is over the main lattice.
    {ResultKind::Microcracks, "_mc.csv", "microcrack", -1,
     [](Kernel& k, const QString& file, const ResultRequest& r, bool* cancel) {
         MicrocrackTableSettings s = microcrackTableSettings(r.post);
         s.subLattice = false;
         MicrocrackTableExport(k, s).write(file, cancel);
     }},
    {ResultKind::ClusterFractureArea, "_cfrac.csv", "cluster fracture area", History::FractureArea,
     [](Kernel& k, const QString& file, const ResultRequest&, bool*) { k.exportClusterFractureAreaHistory(file); }},
    {ResultKind::ClusterPressure, "_pres.csv", "cluster pressure", History::ClusterPressure,
     [](Kernel& k, const QString& file, const ResultRequest&, bool*) { k.exportClusterPressureHistory(file); }},
    {ResultKind::ClusterFlowRate, "_inj.csv", "cluster flow rate", History::ClusterFlowRate,
     [](Kernel& k, const QString& file, const ResultRequest&, bool*) { k.exportClusterInjectionRateHistory(file); }},
    // Named by the step (outputFluidElemFileName), not by a suffix.
    {ResultKind::FluidElements, "", "fluid-element", -1,
     [](Kernel& k, const QString& file, const ResultRequest& r, bool* cancel) {
         FluidElementTableExport(k, fluidElementTableSettings(r.post)).write(file, cancel);
     }},
    {ResultKind::MicrocrackGrid, "_mc-grid.csv", "microcrack grid", -1,
     [](Kernel& k, const QString& file, const ResultRequest& r, bool* cancel) {
         if (r.cells) MicrocrackGridTableExport(k, microcrackGridSettings(r.post)).write(file, *r.cells, cancel);
     }},
    {ResultKind::JointNormalDisplacement, "_JointNormDisp.csv", "joint normal displacement", -1,
     [](Kernel& k, const QString& file, const ResultRequest&, bool*) {
         JointDisplacementExport(k).write(file.toUtf8().constData());
     }},
    {ResultKind::Matrix, "_matrix.csv", "matrix", -1,
     [](Kernel& k, const QString& file, const ResultRequest&, bool* cancel) {
         MatrixFlowExport(k).writeSprings(file, cancel);
     }},
    {ResultKind::Microseismicity, "_mseis.csv", "microseismicity", -1,
     [](Kernel& k, const QString& file, const ResultRequest& r, bool* cancel) {
         AcousticEmissionExport(k).writeEvents(file.toUtf8().constData(), r.post.useGlobalCoordinates, cancel);
     }},
};

} // namespace

const ResultExport& resultExport(ResultKind kind) { return kExports[static_cast<int>(kind)]; }

MicrocrackTableSettings microcrackTableSettings(const PostProcess& p) {
    MicrocrackTableSettings s;
    s.connectedOnly = p.outputMcConnected;
    s.proppedOnly = p.outputMcPropped;
    s.apertureCap = apertureCap(p);
    s.subLattice = p.outputMcUseSubGrid;
    s.connectivityThreshold = p.outputConnectivityThreshold;
    return s;
}

FluidElementTableSettings fluidElementTableSettings(const PostProcess& p) {
    FluidElementTableSettings s;
    s.apertureCap = apertureCap(p);
    s.initialTime = p.outputFilterFluidElemMinCreationTime;
    s.finalTime = p.outputFilterFluidElemMaxCreationTime;
    s.connectedOnly = p.outputFilterFluidElemConnectedOnly;
    return s;
}

MicrocrackGridSettings microcrackGridSettings(const PostProcess& p) {
    MicrocrackGridSettings s;
    s.includeNaturalFractures = p.outputMcIncludeNaturalFractures;
    s.apertureCap = apertureCap(p);
    s.subLattice = p.outputMcUseSubGrid;
    s.connectivityThreshold = p.outputConnectivityThreshold;
    s.includeOpenFractures = p.outputMcIncludeOpenFractures;
    return s;
}

} // namespace morvellattice
