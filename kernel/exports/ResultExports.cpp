/*
 * Binds each kind of result table to the exporter that writes it, and turns a step's
 * post-processing into the settings those exporters take. A caller looks a table up with
 * resultExport and calls its write, which builds a short-lived exporter on the given kernel and
 * passes on the parts of the request it needs. The table objects are constant, hold no state from
 * one write to the next and are shared by all callers. The settings functions are also callable on
 * their own, so a change to one reaches both the tables here and its other callers.
 */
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

// Gives -1.0 when the step sets no aperture of its own: with the switch on and 2e-4 entered the
// cap is 2e-4, with it off the entered value is ignored. The three settings records that carry a
// cap take it from here, so they agree.
double apertureCap(const PostProcess& p) { return p.useThisApertureForConductivity ? p.apertureForConductivity : -1.0; }

class HistoryTable final : public ResultExport {
public:
    HistoryTable() : ResultExport(ResultKind::History, "_history.csv", "history", -1) {}
    void write(IExportKernel& k, const QString& file, const ResultRequest& r, bool* cancel) const override {
        // The temporary made by toUtf8 lives until the whole statement ends, so the pointer is
        // good for the call but must not be kept.
        HistoryExport(k).writeTable("Export History", file.toUtf8().constData(), 0.0, r.post.useGlobalCoordinates,
                                    cancel);
    }
};

// The table of a run's result step is over the main lattice.
class MicrocrackTable final : public ResultExport {
public:
    MicrocrackTable() : ResultExport(ResultKind::Microcracks, "_mc.csv", "microcrack", -1) {}
    void write(IExportKernel& k, const QString& file, const ResultRequest& r, bool* cancel) const override {
        MicrocrackTableSettings s = microcrackTableSettings(r.post);
        // Has to follow the call above, which fills subLattice from outputMcUseSubGrid; the step's
        // choice still counts for the microcrack grid table.
        s.subLattice = false;
        MicrocrackTableExport(k, s).write(file, cancel);
    }
};

// A cluster history table: one column per cluster history of its kind.
class ClusterHistoryTable final : public ResultExport {
public:
    ClusterHistoryTable(ResultKind kind, const char* suffix, const char* what, int historyKind, const char* title)
        : ResultExport(kind, suffix, what, historyKind), title_(title) {}
    void write(IExportKernel& k, const QString& file, const ResultRequest&, bool*) const override {
        // historyKind is the base class's field, so the number that tells callers which history is
        // needed also selects the columns. The cancel flag is not passed on.
        HistoryExport(k).writeKind(file, QLatin1String(title_), historyKind);
    }

private:
    // Just the pointer is kept, so the title must outlive the object; the string literals given
    // below do.
    const char* title_;
};

// Named by the step (outputFluidElemFileName), not by a suffix.
class FluidElementTable final : public ResultExport {
public:
    FluidElementTable() : ResultExport(ResultKind::FluidElements, "", "fluid-element", -1) {}
    void write(IExportKernel& k, const QString& file, const ResultRequest& r, bool* cancel) const override {
        FluidElementTableExport(k, fluidElementTableSettings(r.post)).write(file, cancel);
    }
};

// Written only with the cells of its grid.
class MicrocrackGridTable final : public ResultExport {
public:
    MicrocrackGridTable() : ResultExport(ResultKind::MicrocrackGrid, "_mc-grid.csv", "microcrack grid", -1) {}
    void write(IExportKernel& k, const QString& file, const ResultRequest& r, bool* cancel) const override {
        // With null cells the call returns without creating a file or reporting anything, so a
        // caller that wants the table must fill request.cells first.
        if (r.cells) MicrocrackGridTableExport(k, microcrackGridSettings(r.post)).write(file, *r.cells, cancel);
    }
};

class JointNormalDisplacementTable final : public ResultExport {
public:
    JointNormalDisplacementTable()
        : ResultExport(ResultKind::JointNormalDisplacement, "_JointNormDisp.csv", "joint normal displacement", -1) {}
    // Neither the request nor the cancel flag is used: the table does not depend on the step's
    // settings, and setting the flag does not stop it.
    void write(IExportKernel& k, const QString& file, const ResultRequest&, bool*) const override {
        JointDisplacementExport(k).write(file.toUtf8().constData());
    }
};

class MatrixTable final : public ResultExport {
public:
    MatrixTable() : ResultExport(ResultKind::Matrix, "_matrix.csv", "matrix", -1) {}
    void write(IExportKernel& k, const QString& file, const ResultRequest&, bool* cancel) const override {
        MatrixFlowExport(k).writeSprings(file, cancel);
    }
};

class MicroseismicityTable final : public ResultExport {
public:
    MicroseismicityTable() : ResultExport(ResultKind::Microseismicity, "_mseis.csv", "microseismicity", -1) {}
    void write(IExportKernel& k, const QString& file, const ResultRequest& r, bool* cancel) const override {
        // Shares the global coordinates switch with the history table and the grid file, so one
        // setting of the step governs all three.
        AcousticEmissionExport(k).writeEvents(file.toUtf8().constData(), r.post.useGlobalCoordinates, cancel);
    }
};

// These objects last as long as the program, so references from resultExport stay valid. They are
// meant to be used after static initialization, when their constructors have run.
const HistoryTable kHistory;
const MicrocrackTable kMicrocracks;
// Two separate enums meet here: the ResultKind names the table's place in the registry, the
// History value picks the histories that become its columns.
const ClusterHistoryTable kClusterFractureArea(ResultKind::ClusterFractureArea, "_cfrac.csv", "cluster fracture area",
                                               History::FractureArea, "Cluster Fracture Area History");
const ClusterHistoryTable kClusterPressure(ResultKind::ClusterPressure, "_pres.csv", "cluster pressure",
                                           History::ClusterPressure, "Cluster Pressure History");
const ClusterHistoryTable kClusterFlowRate(ResultKind::ClusterFlowRate, "_inj.csv", "cluster flow rate",
                                           History::ClusterFlowRate, "Cluster Flow Rate History");
const FluidElementTable kFluidElements;
const MicrocrackGridTable kMicrocrackGrid;
const JointNormalDisplacementTable kJointNormalDisplacement;
const MatrixTable kMatrix;
const MicroseismicityTable kMicroseismicity;

// In the order of ResultKind.
const ResultExport* const kExports[] = {
    &kHistory,       &kMicrocracks,    &kClusterFractureArea,     &kClusterPressure, &kClusterFlowRate,
    &kFluidElements, &kMicrocrackGrid, &kJointNormalDisplacement, &kMatrix,          &kMicroseismicity,
};

} // namespace

// The kind's number is the index: ResultKind::Matrix is 8 and kExports[8] is &kMatrix. A new kind
// needs its entry at the same position in both lists, and kind must be one of the enumerators, as
// the index is not checked.
const ResultExport& resultExport(ResultKind kind) { return *kExports[static_cast<int>(kind)]; }

MicrocrackTableSettings microcrackTableSettings(const PostProcess& p) {
    MicrocrackTableSettings s;
    s.connectedOnly = p.outputMcConnected;
    s.proppedOnly = p.outputMcPropped;
    s.apertureCap = apertureCap(p);
    // Follows the step here; MicrocrackTable overrides it for its own file, while other callers
    // get the step's choice.
    s.subLattice = p.outputMcUseSubGrid;
    s.connectivityThreshold = p.outputConnectivityThreshold;
    return s;
}

FluidElementTableSettings fluidElementTableSettings(const PostProcess& p) {
    FluidElementTableSettings s;
    s.apertureCap = apertureCap(p);
    // The step's smallest and largest creation times become the start and end of the table's time
    // window, copied without checking their order.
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
    // Comes from the same field as the microcrack table's threshold, so both tables judge
    // connectivity by one value.
    s.connectivityThreshold = p.outputConnectivityThreshold;
    s.includeOpenFractures = p.outputMcIncludeOpenFractures;
    return s;
}

// Describes the grid itself, while microcrackGridSettings says which cracks count in it; both must
// be formed from the same step for the table to match its grid.
GridFileSettings gridFileSettings(const PostProcess& p) {
    GridFileSettings s;
    s.edge = p.outputMcGridEdge;
    s.divideBySeam = p.outputMcGridDivideBySeam;
    s.globalCoordinates = p.useGlobalCoordinates;
    return s;
}

} // namespace morvellattice
