#pragma once
// The parsed tree of one project file with the cursor the readers share.
// The caller builds the tree into root (DbWriter on &root, XmlReader), sets
// version from the reader and runs the readers; the cursor's pointers stay
// valid because nothing adds nodes while the readers walk the tree.
// Texts pass through the cursor unchanged (UTF-8 end to end).
// Used on its caller's thread; one reading at a time.

#include "project/Data.h"
#include "project/IDataBase.h"

#include "gorsk/Vector.h"

#include <QHash>
#include <QObject>
#include <QVector>

namespace morvellattice {

class BatchSimulation;
class Distribution;
class ModelData;
class Param0SimSequence;
class Param0StageDesign;
class ParametricStudyData;
class ParametricStudyOutput;
class ParametricStudyRun;
class ParametricStudySetup;
struct ResolutionSpecification;
struct Segment;
struct SimSequence;
struct StageDesign;
struct PostProcess;

namespace item {
class ValueError;
}

class DataBase : public QObject, public IDataBase {
    Q_OBJECT

public:
    explicit DataBase(QObject* parent = nullptr);
    ~DataBase() override;

    Data root;
    QString version;

    void reset() override;
    bool enter(const QString& name) override;
    bool leave() override;
    bool next() override;
    bool find(const QString& name, QString& value, QString& type) override;
    void value(QString& out) override;
    void name(QString& out) override;
    void type(QString& out) override;

    // ---- Model pages and page order (DataBaseModelPage.cpp, DataBasePageOrder.cpp) ----
    // Reads every page of the model node "data" after the static tables:
    // "mainrock" and "stress", then the other page readers in their fixed
    // order, their messages appended in that order (the study may be null).
    // A missing model node, mainrock or stress page ends the call with its
    // message alone. With useFieldUnits set at the end the tables are
    // converted to field units. A thrown failure ends the call with its
    // text appended; a value that is not of its item's kind ends it too,
    // its text kept as refusedValue() instead, and so does a model without
    // the page "boreholes" (a model without wells, named with the model
    // node's line).
    QStringList populateModelData(ModelData* model, BatchSimulation& batch, ParametricStudyData* study);
    // The mainrock page: from the root into "data", "mainrock" and its
    // "properties"; empty on success (cursor back on "data"), else the
    // failure text. Empty MPI class names take their defaults.
    QString populateMainrockPage(ModelData* model);
    // The stress page's group "Stress" below "data"; empty on success, the
    // cursor then left on the sibling after "Stress" (three levels below
    // "data", where the statistical joint-set reader climbs back from).
    QString populateStressPage(ModelData* model);

    // ---- Static tables (DataBaseStaticTables.cpp) ----
    // Reads the library tables under the root into the model description,
    // in this order: "distribution", "rock", "fluid", "flow calibration
    // factor", "history", "joint condition" (each required: the first one
    // missing ends the reading with "Unable to obtain '<table>' static data
    // from XML data", the rock table named 'material'), then the optional
    // "conductivity curves" and the design libraries (readDesignTables).
    // Empty when all required tables were found; a failure thrown while
    // reading gives its text. Tables read before a failure keep the file's
    // content, later ones are left as they were.
    // Leaves the cursor on the root.
    QString populateStaticModelData(ModelData* model);
    // Replaces the model's conductivity curves by those of the table
    // "conductivity curves" when it exists; always returns an empty text.
    QString readConductivityCurves(ModelData* model);
    // The optional design libraries, read after the conductivity curves in
    // this order: "pumping schedule", "stage design", "cluster design",
    // "simulation sequence table" and "cluster color". A missing table
    // leaves its member as it was, except the cluster colours, which are
    // always emptied first. Of two groups of one name the first schedule
    // and cluster design stay, the later stage design (keyed by its item
    // "name"), library sequence and colour (keyed by "cluster name") win.
    // Leaves the cursor on the root.
    void readDesignTables(ModelData* model);
    // Applies one item of a stage-design group by its name (the box items
    // fill resolutionDomain); false and no change for any other item.
    static bool readStageDesignItem(const Data& item, StageDesign& design);

    // A principal-direction group: (magnitude, dip direction, dip angle)
    // from its items "magnitude", "dip direction" and "dip angle" (0 when
    // missing); "gradient" and "std deviation" are written to the outputs,
    // which stay untouched when their item is missing. Of several items of
    // one name the last wins.
    static Vector3<double> readPrincipalStress(const Data* item, double& gradient, double& deviation);

    // ---- Batch simulation page (DataBaseBatchSimulationPage.cpp) ----
    // Reads the page "batch simulation" below the model node "data" (the
    // cursor's node, where it stands again on return) into batch: the saved
    // files' folder and base name and one step per group of "properties"
    // whose name contains "batch" (case-sensitive); a group holding a
    // "prototype" child is the template row and is dropped. Items a step
    // leaves out take the defaults of BatchSimulationData, with a mechanical
    // flag on and, from model (null: the description's defaults), the time
    // unit, the aperture-change switch and the resolution domains. Returns
    // one message when the page or its "properties" is missing (the batch
    // is then left as it was), one warning when a step switches resolution
    // domains on without domains of its own, else nothing.
    QStringList populateBatchSimulationPage(ModelData* model, BatchSimulation& batch);
    // Applies item to target when its name is a post-processing item and
    // returns true; false leaves everything unchanged. The lower and upper
    // extent items go into extent, which the caller stores into
    // outputMcGridExtent after the last item (start it as DCube(): empty).
    static bool readPostProcessItem(PostProcess& target, const Data& item, DCube& extent);

    // ---- Resolution and depletion pages (DataBaseResolutionDomainPages.cpp) ----
    // Applies one item of a resolution domain by its name: "origin east",
    // "origin north" and "origin up" go into origin, "point1 X/Y/Z" into
    // point1, "point2 X/Y/Z" into point2, the other items of the record into
    // spec; an item of another name changes nothing. The page passes the
    // record's own vectors; other callers may pass vectors of their own.
    static void readResolutionSpecItem(const Data& item, ResolutionSpecification& spec, DVect3& origin, DVect3& point1,
                                       DVect3& point2);
    // Read the pages "resolution specification page" and "depletion
    // specification page" below the model node "data" (the cursor's node,
    // where it stands again on return) and append one domain per group of
    // "properties" to the model's lists; a group holding "prototype" is
    // dropped, an unnamed domain is named after its 1-based place in the
    // list. Return the missing-page message, or for resolution domains the
    // one notice that the flat-joint model is not supported (the flag is
    // cleared on every domain of the page).
    QStringList populateResolutionSpecPage(ModelData* model);
    QStringList populateDepletionSpecPage(ModelData* model);

    // ---- Simulation sequence page (DataBaseSimSequencePage.cpp) ----
    // Reads the items [first, end) of one sequence group into sequence, its
    // phase-1 resolution domains and phase-3 injection phases included.
    // False as soon as an item "prototype" is met (the template's sample),
    // true otherwise, an empty range included.
    static bool readSimSequence(SimSequence& sequence, const Data* first, const Data* end);
    // Reads "simulation sequence page" below "data" (cursor restored): one
    // sequence per group of "properties" appended to simSequences, and a
    // copy inserted into simSequenceTable under a name it does not hold yet.
    QStringList populateSimSequencePage(ModelData* model);

    // ---- History pages (DataBaseHistoryPages.cpp) ----
    // Reads the page "histories" below "data" (cursor restored): one
    // definition per group of "properties", its kind by name
    // (historyTypeFromName), appended to the model's histories.
    QStringList populateHistoriesPage(ModelData* model);
    // The one-kind pages of version 1.0.0 files: the page named kind, whose
    // groups hold a name and a reference point, each a history of that kind
    // (code 0 for a kind name outside the table).
    QStringList populateNamedHistoryPage(const char* kind, ModelData* model);

    // ---- Fluids and proppant pages (DataBaseFluidsPages.cpp) ----
    // Read the pages "fluids" and "proppant page" below "data" (cursor
    // restored) into the model's fluid and proppant settings; items a page
    // lacks keep their values. A sink with a radius but no length (below
    // 1e-6) gets its radius as length. Proppant rows are appended to the
    // tables; the old in-page "conductivity curves" are stored under "For
    // backwards compatility" and become the proppant's table. Return the
    // missing-page message only.
    QStringList populateFluidsPage(ModelData* model);
    QStringList populateProppantPage(ModelData* model);

    // ---- Solution and file-information pages (DataBaseSolutionPage.cpp) ----
    // Reads the page "Solution" below "data" (cursor restored) into the
    // solver settings: gravity 0 unless given, accumulator limits of 0 take
    // their defaults, the sub-lattice extent defaults to the model box, and
    // an older file's "aperture change" with a positive cap turns the fixed
    // cap on. Returns the missing-page message only.
    QStringList populateSolutionPage(ModelData* model);
    // Reads "user notes" and "file information" of "file information page".
    QStringList populateFileInformationPage(ModelData* model);

    // ---- Parametric-study pages and merge files (DataBaseParametricStudy.cpp) ----
    // Read the pages "parametric study setup", "parametric study run" and
    // "parametric study output" below "data" (cursor restored) into study,
    // in that order, and return their missing-page messages in that order.
    // A null study (or record) reads nothing and gives no message.
    QStringList populateParametricStudy(ParametricStudyData* study);
    // Setup: one record per group of "properties" whose name contains (case
    // sensitive) "rock properties", "fluid properties", "dfn properties",
    // "stage design properties for merging files", "pumping schedule
    // properties for merging files" or "stress properties", the first one
    // that matches; a group holding "prototype" appends nothing.
    QStringList populateParametricStudySetup(ParametricStudySetup* setup);
    // Run settings from their defaults; the status refresh interval is held
    // to 15..300 s and the domain partitioning truncated to ints.
    QStringList populateParametricStudyRun(ParametricStudyRun* run);
    // Post-processing settings from their defaults, by the batch page's
    // post-processing items.
    QStringList populateParametricStudyOutput(ParametricStudyOutput* output);
    // Merge files: from the root, the node "pumping schedule properties for
    // merging files" (its "file id" and one sequence per child whose name
    // contains "simulation sequence", any case) or "stage design properties
    // for merging files" (one placement per child whose name contains
    // "stage design group", any case), appended to target. Empty on
    // success, else the missing-node text. The cursor ends on the root.
    QString populateSimSequenceData(Param0SimSequence* target);
    QString populateStageDesignData(Param0StageDesign* target);

    // The text of a refused value with the page (or table) and the record
    // it stands in, found in this tree (ItemValue.h).
    QString refusalText(const item::ValueError& error) const;
    // The refusal that ended the last populateModelData, empty when none;
    // the loader fails with it.
    const QString& refusedValue() const { return refused_; }

    // The node the cursor stands on; the page readers walk its children.
    Data* currentNode() const { return cursor.last(); }

    Data* addChild(const QString& name, KW::Type type, const QString& value) {
        return root.addChild(name, type, value);
    }
    Data* findChild(const QString& name) { return root.child(name); }
    // Empties the tree (root cleared as Data::clear does) and puts the
    // cursor back on the root.
    void resetDataBase();
    // Adds to node a distribution item from flat name -> text entries: a
    // KW::Double child named name valued entries[key], a child "std
    // deviation" valued entries[key + "_stddev"] and a KW::List child
    // "distribution" valued entries[key + "_distrib"] carrying the attribute
    // child "table" = "distribution". Absent entries give empty values.
    static void addDistribution(Data* node, const QString& name, const QString& key,
                                const QHash<QString, QString>& entries);

    // ---- Joint-set pages (DataBaseJointSetPages.cpp) ----
    // Read the pages "jointsets" (statistical), "DFN Joint Sets", "fracman
    // joint sets", "rectangular joint sets" and "DXF Joint Sets" and append
    // one joint set per entry of "properties" to jointSets, in file order;
    // an entry holding "prototype" is dropped. An "item id" of 0 takes the
    // next value of lastJointSetId. The statistical reader starts inside
    // the stress page's group and first climbs to the model node "data";
    // the others start on "data". Each leaves the cursor on "data" and
    // returns the missing-page message, or for the statistical page the
    // messages of its distribution items.
    QStringList populateJointSetsPage(ModelData* model);
    QStringList populateDfnJointSetsPage(ModelData* model);
    QStringList populateFracmanJointSetsPage(ModelData* model);
    QStringList populateRectangularJointSetsPage(ModelData* model);
    QStringList populateDxfJointSetsPage(ModelData* model);
    // A distribution item: the value from the item, the deviation from its
    // child "std deviation", the name from its child "distribution". Stops
    // at the first missing child with its message (context names the item);
    // what was set before stays. Empty on success.
    static QString readDistribution(const Data& item, Distribution& distribution, const QString& context);

    // ---- Seam page (DataBaseSeamPage.cpp) ----
    // Reads the seam page pageName below "data" (cursor restored): one seam
    // per entry of "properties" appended to seams, SeamDXF records when the
    // name contains "dxf" in any case. A seam whose entry does not say
    // "uses default resolution" "yes" also appends a resolution domain of
    // its geometry and its "seam resolution (cm)" to
    // resolutionSpecifications. Returns the missing-page message only.
    QStringList populateSeamPage(ModelData* model, const QString& pageName);

    // ---- Well pages (DataBaseBoreholesPage.cpp, DataBaseWellTrajectoryPage.cpp) ----
    // Reads the page "boreholes" below "data" (cursor restored): one
    // borehole per entry of "properties" appended to boreholes, with its
    // segments, their clusters and its injection intervals; an entry,
    // segment, interval or cluster holding "prototype" is dropped, an
    // unnamed borehole is named "-N" after its 1-based place in the list.
    // Returns the missing-page message or the clusters' notices.
    QStringList populateBoreholesPage(ModelData* model);
    static constexpr const char* noBoreholesPageText = "Unable to find 'boreholes' node in XML data";
    // Appends one cluster per child of clusters to segment's clusters. A
    // cluster without a stage name takes defaultStageName (when not empty)
    // with one "Please verify" notice, which is returned.
    static QStringList readClusters(const Data& clusters, Segment& segment, const QString& defaultStageName);
    // Reads "well trajectory page" below "data" (cursor restored) into
    // wellGeometries (the first trajectory of a name stays); a stage naming
    // a design the table lacks adds that design, built from the stage's own
    // design items. Returns the missing-page message only.
    QStringList populateWellTrajectoryPage(ModelData* model);

private:
    // Path from root (always first) to the current node (last).
    QVector<Data*> cursor;
    QString refused_;
};

} // namespace morvellattice
