#pragma once
// The tables of the project pages whose items fill one record, a history
// definition and these settings records:
// "Solution" (the solver and run settings of ModelData), "fluids"
// (FluidSettings), "proppant page" (ProppantSettings), the domains of the
// resolution and depletion pages, the boreholes of the page "boreholes" and
// the trajectories of the well trajectory page. Each
// lists the items of the page's properties in the template's order; the
// page reader reads a properties child through it, the page writer sets
// the text of each template item it names, and an item it names as Kept
// keeps the template's text. Page values are held in the model's own unit
// system: no item carries a unit.

#include "project/RecordSchema.h"

#include <QSet>
#include <QString>

namespace morvellattice {

class History;
class ModelData;
class Seam;
class SeamDXF;
class WellGeometry;
struct ClusterSpecification;
struct DepletionSpecification;
struct HfBorehole;
struct InjectionRate;
struct Segment;
struct FluidSettings;
struct ProppantSettings;
struct ResolutionSpecification;
struct StageMeasureDepth;
struct StageDesign;
struct SurveyStation;

// A principal-stress group ("Sigma1" to "Sigma3") of the seam pages and of a
// varied stress of the parametric setup page.
struct PrincipalStress {
    DVect3 stress; // magnitude, dip direction, dip angle
    double gradient = 0.0;
    double deviation = 0.0;
};

namespace schema {

// The pages "mainrock" (model kind, MPI classes, reference point, rock,
// dimensions) and "file information page", and the groups of the page
// "stress" ("Stress": the stress profile and the principal stresses
// "Sigma1" to "Sigma3", Groups of their own tables; "Boundaries").
const Schema<ModelData>& mainrockPageItems();
const Schema<ModelData>& stressGroupItems();
const Schema<ModelData>& fileInformationPageItems();
// A history definition of the page "histories" (one group per history;
// "type" names its kind).
const Schema<History>& historyItems();
// A history of a page of one kind ("<kind> history", 1.0.0 files).
const Schema<History>& kindPageHistoryItems();
// "aperture change" (older) and the two "subgrid extent" items carry page
// rules the page reader applies (DataBaseSolutionPage.cpp).
const Schema<ModelData>& solutionPageItems();
const Schema<FluidSettings>& fluidsPageItems();
// The two value tables are Groups the page reads and writes (rows of two
// numbers); "conductivity curves", the older in-page curves, is read only.
const Schema<ProppantSettings>& proppantPageItems();
// A domain of the page "resolution specification page" (also the domains
// of a simulation sequence and of a batch step's lattice reset): a shape
// whose name is none of "Retangular", "Cylinder", "Triangular" reads as a
// box and a shape code without a name is written as an empty text.
const Schema<ResolutionSpecification>& resolutionDomainItems();
// A domain of the page "depletion specification page".
const Schema<DepletionSpecification>& depletionDomainItems();
// A seam of the pages "seams" and "dxf seams" (Seam's items are read and
// written through its accessors); "uses flat joint model" is written for a
// DXF seam only. The principal stresses "Sigma1" to "Sigma3" and the
// resolution items (read into a resolution domain of the seam's geometry)
// are the page's; so are a DXF seam's "triangles".
const Schema<Seam>& seamItems();
const Schema<SeamDXF>& dxfSeamItems();
// A borehole of the page "boreholes"; its groups "segments" (one group per
// segment, each with its group "clusters" of one group per cluster) and
// "injection rates" (one group per row) are the page's. A segment's
// "stage name", the stage of the clusters that follow it and name none,
// is the page's too. A cluster's "joint set include list" reads the ids
// other than 0 once each and writes them ascending, comma-separated; an
// empty list keeps the template's text.
const Schema<HfBorehole>& boreholeItems();
const Schema<Segment>& boreholeSegmentItems();
const Schema<ClusterSpecification>& clusterItems();
const Schema<InjectionRate>& injectionRateItems();
// A trajectory of the page "well trajectory page"; its groups "segments"
// (one group per survey station) and "stages" (one group per stage) are
// the page's. A stage is written by its own table: "name" is the stage
// design it names, which the page reads into that design
// (isStageDesignItemOfAStage) together with the design's other items a
// stage may carry.
const Schema<WellGeometry>& trajectoryItems();
const Schema<SurveyStation>& surveyStationItems();
const Schema<StageMeasureDepth>& trajectoryStageItems();
// True for the items of the stage-design table (TableSchemas.h) a stage of
// a trajectory may carry: all but "resolution width", "override width" and
// the cluster items, which a stage holds in its group "clusters".
bool isStageDesignItemOfAStage(const QString& name);

// The items of a principal-stress group: "magnitude", "dip angle", "dip
// direction", "gradient" and "std deviation" (DataBase::readPrincipalStress
// and HfData2File::writeSigmaGroup).
const Schema<PrincipalStress>& principalStressItems();

// Adds the item names of every page table above (older names included).
void addPageItemNames(QSet<QString>& names);

} // namespace schema
} // namespace morvellattice
