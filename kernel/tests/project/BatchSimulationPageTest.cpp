// The batch simulation page: steps, their reset and post-processing items,
// the defaults a step takes from the model description and the items of
// older files.

#include "ProjectTestSupport.h"

#include "project/DataBase.h"

#include "study/BatchSimulation.h"

#include "model/ModelData.h"

#include <cfloat>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using morvellattice::BatchSimulation;
using morvellattice::BatchSimulationData;
using morvellattice::Data;
using morvellattice::DataBase;
using morvellattice::ModelData;
using morvellattice::PostProcess;
using morvellattice::ResetLattice;
using morvellattice::ResolutionSpecification;

namespace {

// The newline at the start belongs to the message. The page test expects the text once, although
// two of its steps take over the model's domains.
const QString resolutionWarning =
    QStringLiteral("\nMake sure that variable resolution option on Batch items have the correct resolution");

// Parses document into db and puts the cursor on the model node "data".
void load(DataBase& db, const QByteArray& document) {
    projecttest::Parsed p = projecttest::parse(document);
    // ASSERT_TRUE returns from the function it stands in, which is why load returns void. After a
    // failure the calling test goes on, with the failure recorded.
    ASSERT_TRUE(p.ok) << p.error.toStdString();
    // The root has to be in place before the cursor is reset and moved to "data". The page reader
    // starts from that node, and the tests check that it comes back to it.
    db.root = p.root;
    db.reset();
    ASSERT_TRUE(db.enter(QStringLiteral("data")));
}

using Items = std::vector<std::pair<const char*, const char*>>;

// A page with one step group "batch 1" holding items in this order.
QByteArray oneStep(const Items& items) {
    // Puts each item on a line of its own, which the refusal test relies on for its line numbers.
    // Names and values go in unescaped, so a case must not use characters such as & or <.
    QByteArray body;
    for (const auto& i : items)
        body += QByteArray("<item name=\"") + i.first + "\">" + i.second + "</item>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DUVoduruded version=\"2.0.0\"><model name=\"data\">"
           "<page name=\"batch simulation\"><properties><group name=\"batch 1\">\n" +
           body + "</group></properties></page></model></DUVoduruded>\n";
}

// Field units, aperture change forbidden and one resolution domain: the
// defaults a step takes from its model are told apart from the record's.
ModelData fieldModel() {
    // Each value differs from what a step gets without a model: minutes instead of seconds, no
    // aperture change instead of allowed, and one domain instead of none.
    ModelData m;
    m.useFieldUnits = true;
    m.allowApertureChange = false;
    ResolutionSpecification spec;
    spec.resolutionName = QStringLiteral("model domain");
    spec.localResolution = 3.0;
    m.resolutionSpecifications.push_back(spec);
    return m;
}

// What one reading gives: the batch it filled and the messages it returned.
struct Read {
    BatchSimulation batch;
    QStringList messages;
};

// Reads a page of one step. The database ends with this function, so the checks made afterwards
// see only what the batch holds itself. The model may be null.
Read readOneStep(const Items& items, ModelData* model) {
    Read r;
    DataBase db;
    load(db, oneStep(items));
    r.messages = db.populateBatchSimulationPage(model, r.batch);
    return r;
}

// An empty box has its corners the wrong way round, so the first point put in sets both:
// min(DBL_MAX, 5) and max(-DBL_MAX, 5) are both 5. It can thus be told from a box that is a single
// point at the origin.
bool isEmptyBox(const DCube& c) { return c.lower() == DVect3(DBL_MAX) && c.upper() == DVect3(-DBL_MAX); }

} // namespace

// The parameter chooses the line ends: false reads the fixture as stored, true with CR LF.
class BatchSimulationPageLineEnds : public ::testing::TestWithParam<bool> {};

// The same page with LF and with CR LF line ends.
TEST_P(BatchSimulationPageLineEnds, readsStepsInDocumentOrderAndLeavesTheCursorOnData) {
    // The replacement below puts a CR before every LF, so the fixture itself has to be stored with
    // LF alone; otherwise the second run would read doubled CRs.
    QByteArray document = projecttest::fixture(QStringLiteral("pagesC/batch-page.xml"));
    if (GetParam()) document.replace("\n", "\r\n");
    DataBase db;
    load(db, document);
    // Remembered to show that the reader, which moves through the page's nodes, puts the cursor
    // back where it found it.
    Data* data = db.currentNode();
    ModelData model = fieldModel();
    BatchSimulation batch;
    batch.items.emplace_back(); // an earlier batch is replaced
    batch.items.back().description = QStringLiteral("old");

    const QStringList messages = db.populateBatchSimulationPage(&model, batch);

    EXPECT_EQ(QStringList{resolutionWarning}, messages);
    EXPECT_EQ(data, db.currentNode());
    // Umlauts, Greek and Cyrillic letters in the fixture check that texts keep their characters on
    // the way from the file to the records.
    EXPECT_EQ(QStringLiteral("D:/Läufe/Süd"), batch.savedFilesDirectory);
    EXPECT_EQ(QStringLiteral("Stufe-β"), batch.savedFilesBaseName);
    // The template row, "Batch 2" (capital B) and "batch 5" (a prototype
    // item after read items) are no steps; "last batch step" is one.
    ASSERT_EQ(3u, batch.items.size());
    EXPECT_EQ(QStringLiteral("Äquilibrium 1"), batch.items[0].description);
    EXPECT_EQ(QStringLiteral("third"), batch.items[1].description);
    EXPECT_EQ(QStringLiteral("Дренаж"), batch.items[2].description);

    const BatchSimulationData& first = batch.items[0];
    EXPECT_EQ(120.5, first.simulationTime);
    EXPECT_FALSE(first.mechanicalFlag);
    EXPECT_EQ(3, first.reset.resetPressureType);
    // The step's own domains: the prototype domain dropped, names and the
    // flat-joint flag kept as read.
    const std::vector<ResolutionSpecification>& domains = first.reset.resolutionSpecifications;
    // Stops the test when the count is wrong, since the checks below index both domains.
    ASSERT_EQ(2u, domains.size());
    EXPECT_EQ(DVect3(10.0, 20.0, -30.0), domains[0].origin);
    EXPECT_EQ(int32_t(ResolutionSpecification::Cylinder), domains[0].shape);
    EXPECT_EQ(QStringLiteral("near well"), domains[0].resolutionName);
    EXPECT_TRUE(domains[1].usesFlatJointModel);
    EXPECT_EQ(7.5, domains[1].point2.z());
    EXPECT_TRUE(domains[1].resolutionName.isEmpty());

    // Steps with the resolution switch and no domains take the model's.
    for (int i : {1, 2}) {
        // The name shows where the domain came from: "model domain" is set only in fieldModel.
        ASSERT_EQ(1u, batch.items[i].reset.resolutionSpecifications.size());
        EXPECT_EQ(QStringLiteral("model domain"), batch.items[i].reset.resolutionSpecifications[0].resolutionName);
    }
    EXPECT_TRUE(batch.items[1].fluidFlag);
}

INSTANTIATE_TEST_SUITE_P(LfAndCrLf, BatchSimulationPageLineEnds, ::testing::Bool());

// A page that cannot be read must leave the batch as it was, so the old steps may be dropped only
// after both the page and its properties have been found. Each case gives exactly one message, and
// the cursor is back on "data" on this path too.
TEST(BatchSimulationPage, missingPageOrPropertiesReportsAndKeepsTheBatch) {
    // This document does have a page with properties, but under another name, so the page has to
    // be looked up by name and not taken as the first one.
    const QByteArray noPage = "<DUVoduruded version=\"2.0.0\"><model name=\"data\"><page name=\"mainrock\">"
                              "<properties/></page></model></DUVoduruded>";
    const struct {
        const char* name;
        QByteArray document;
        QString message;
    } cases[] = {
        {"no page", noPage, QStringLiteral("Unable to find 'Batch Simulation' node in XML data")},
        {"no properties", projecttest::fixture(QStringLiteral("pagesC/no-properties.xml")),
         QStringLiteral("Unable to find 'Batch Simulation/properties' node in XML data")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataBase db;
        load(db, c.document);
        Data* data = db.currentNode();
        BatchSimulation batch;
        batch.savedFilesBaseName = QStringLiteral("kept");
        batch.items.emplace_back();
        ModelData model;
        EXPECT_EQ(QStringList{c.message}, db.populateBatchSimulationPage(&model, batch));
        EXPECT_EQ(data, db.currentNode());
        EXPECT_EQ(QStringLiteral("kept"), batch.savedFilesBaseName);
        EXPECT_EQ(1u, batch.items.size());
    }
}

// Each case is a page of one step, read against the field-unit model and handed to its own check.
// Cases are independent, since model, database and batch are made anew for each.
TEST(BatchSimulationPage, stepItemCases) {
    struct Case {
        const char* name;
        Items items;
        std::function<void(const BatchSimulationData&)> check;
        // Whether the resolution warning is expected; the messages are compared as a whole, so an
        // unexpected one fails as well.
        bool warns;
    };
    const Case cases[] = {
        {"no items: the record's defaults and the model's",
         {},
         [](const BatchSimulationData& s) {
             EXPECT_TRUE(s.mechanicalFlag);
             EXPECT_FALSE(s.elasticFlag);
             EXPECT_FALSE(s.fluidFlag);
             // 0 is full flow and 1 the simplified logic, as the cases on older items below show.
             EXPECT_EQ(0, s.fluidFlowType);
             EXPECT_EQ(1.0, s.matrixStiffnessValue);
             EXPECT_EQ(1.0, s.equilibriumFluidTimeStepFactor);
             EXPECT_EQ(1, s.simulationTimeType); // field units: minutes
             EXPECT_TRUE(s.description.isEmpty());
             const ResetLattice& r = s.reset;
             EXPECT_FALSE(r.allowApertureChange); // the model's
             EXPECT_EQ(QStringLiteral("All"), r.jointLabels);
             // 4 is the matrix part alone: with no "reset all fluid nodes" item, neither fractures
             // nor microcracks are added.
             EXPECT_EQ(4, r.resetPressureType); // "initialize matrix flow" missing counts as yes
             // The model's domain is taken even though the step does not switch its resolution
             // group on. Only a step that does so gets the warning, as the last case shows.
             ASSERT_EQ(1u, r.resolutionSpecifications.size());
             EXPECT_EQ(3.0, r.resolutionSpecifications[0].localResolution);
             EXPECT_EQ(-5.0, r.eventMinimumMagnitude);
             EXPECT_EQ(500, r.historySamplingInterval);
             EXPECT_EQ(0.0001, r.simpPressureDropRelaxFactor);
             EXPECT_EQ(5.0, r.simpMaxMechSteps);
             EXPECT_EQ(2.0, r.relaxationGridFactor);
             EXPECT_TRUE(r.importConnectedOnly);
             // Without items the import box is a point at the origin, unlike the grid box checked
             // below, which is empty.
             EXPECT_EQ(DVect3(0.0), r.importExtent.lower());
             EXPECT_EQ(DVect3(0.0), r.importExtent.upper());
             const PostProcess& p = s.postProcess;
             // A PostProcess by itself has this box at zero, as the PostProcessItem test shows.
             // The empty box therefore comes from the extent that the reader gathers apart and
             // stores in the step, even when no item gave a corner.
             EXPECT_TRUE(isEmptyBox(p.outputMcGridExtent)); // no extent item read
             EXPECT_EQ(0.5, p.outputConnectivityThreshold);
             EXPECT_EQ(1e30, p.outputFilterFluidElemMaxCreationTime);
             EXPECT_FALSE(p.outputMicrocracks);
         },
         false},
        {"each conversion: flags, numbers, integers, texts, vectors",
         {{"description", "Schritt Ü"},
          {"simulation time", "2.5e3"},
          {"simulation time type", "2"},
          {"mechanical flag", "no"},
          {"elastic flag", "yes"},
          {"thermal flag", "no"},
          {"prevent MC after elastic equ.", "yes"},
          {"therm. mech equil: time to fluid steady state (sec/sec)", "12"},
          {"status", "done"},
          {"microseismicit on", "2"},
          {"cluster plugging balls number", "3"},
          {"casing temperature", "-12.5"},
          {"cement temperature", "80.25"},
          {"liner material for open-hole completion and perforated tunnel", "Stahl"},
          {"depletion - translation vector", "1,2,3"},
          {"import proppant translation", "4,5"},
          {"import proppant lower extent", "-1,-2,-3"},
          {"import proppant upper extent", "1,2,3"},
          {"% for conversion criteria", "0.25"},
          {"history sampling interval", "250"},
          {"allow aperture change", "yes"},
          {"joint labels", "all"},
          {"relaxation grid factor", "3.5"},
          {"simplified maximum number of mehanical steps", "9"},
          {"output microcracks", "yes"},
          {"output microcracks grid file name", "grid.csv"},
          {"output microcracks grid file lower extent", "-10,-20,-30"},
          {"filter fluid element max creation time", "100"}},
         [](const BatchSimulationData& s) {
             EXPECT_EQ(QStringLiteral("Schritt Ü"), s.description);
             EXPECT_EQ(2500.0, s.simulationTime);
             EXPECT_EQ(2, s.simulationTimeType); // as read, not the model's
             EXPECT_FALSE(s.mechanicalFlag);
             EXPECT_TRUE(s.elasticFlag);
             EXPECT_FALSE(s.thermalFlag);
             EXPECT_TRUE(s.preventMicrocracks);
             EXPECT_EQ(12.0, s.fluidSteadyStateTime);
             EXPECT_EQ(QStringLiteral("done"), s.status);
             const ResetLattice& r = s.reset;
             // Although its name sounds like a switch, this item holds a number, so 2 has to
             // arrive as 2 and not as yes or no.
             EXPECT_EQ(2, r.microseismicityChoice);
             EXPECT_EQ(3, r.pluggingBallCount);
             EXPECT_EQ(-12.5, r.casingTemperature);
             EXPECT_EQ(80.25, r.cementTemperature);
             EXPECT_EQ(QStringLiteral("Stahl"), r.linerMaterial);
             EXPECT_EQ(DVect3(1.0, 2.0, 3.0), r.depletionTranslation);
             // A vector given with two numbers, "4,5", is accepted and its third component is
             // zero.
             EXPECT_EQ(DVect3(4.0, 5.0, 0.0), r.importTranslation);
             EXPECT_EQ(DVect3(-1.0, -2.0, -3.0), r.importExtent.lower());
             EXPECT_EQ(DVect3(1.0, 2.0, 3.0), r.importExtent.upper());
             // Stored as written: the % in the item's name does not make the reader divide 0.25 by
             // 100.
             EXPECT_EQ(0.25, r.implicitConvergenceFactor);
             EXPECT_EQ(250, r.historySamplingInterval);
             EXPECT_TRUE(r.allowApertureChange);
             // The text is kept in its own case; only an empty one is replaced by "All".
             EXPECT_EQ(QStringLiteral("all"), r.jointLabels);
             EXPECT_EQ(3.5, r.relaxationGridFactor);
             // The factor is stored even though nothing switched it on: reading the number does
             // not set the flag.
             EXPECT_FALSE(r.relaxationGridFactorActive);
             EXPECT_EQ(9.0, r.simpMaxMechSteps);
             const PostProcess& p = s.postProcess;
             EXPECT_TRUE(p.outputMicrocracks);
             EXPECT_EQ(QStringLiteral("grid.csv"), p.gridFileName);
             // Only the lower corner was given. It is stored without waiting for the other one,
             // which keeps the value of an empty box.
             EXPECT_EQ(DVect3(-10.0, -20.0, -30.0), p.outputMcGridExtent.lower());
             EXPECT_EQ(DVect3(-DBL_MAX), p.outputMcGridExtent.upper()); // upper item missing
             EXPECT_EQ(100.0, p.outputFilterFluidElemMaxCreationTime);
         },
         false},
        {"fluid flow type 2 then fluid flow type 2.0 0: the later item wins",
         {{"fluid flow type", "2"}, {"fluid flow type 2.0", "0"}},
         [](const BatchSimulationData& s) { EXPECT_EQ(0, s.fluidFlowType); },
         false},
        {"old fluid flow type 2 is the simplified logic",
         {{"fluid flow type", "2"}},
         [](const BatchSimulationData& s) { EXPECT_EQ(1, s.fluidFlowType); },
         false},
        {"old fluid flow type 1 is full flow",
         {{"fluid flow type 2.0", "1"}, {"fluid flow type", "1"}},
         [](const BatchSimulationData& s) { EXPECT_EQ(0, s.fluidFlowType); },
         false},
        {"old fluid flow type 7 leaves the type",
         {{"fluid flow type 2.0", "1"}, {"fluid flow type", "7"}},
         [](const BatchSimulationData& s) { EXPECT_EQ(1, s.fluidFlowType); },
         false},
        {"old simplified regime flag",
         {{"simplified toughness dominated regime flag", "yes"}},
         [](const BatchSimulationData& s) { EXPECT_EQ(1, s.fluidFlowType); },
         false},
        {"segment temperatures: numbers and texts, empty parts dropped",
         {{"reset segment temperature values", "12.5,abc,,7,Süd 2"}},
         [](const BatchSimulationData& s) {
             using T = ResetLattice::SegmentTemperature;
             // The five parts give four entries. "abc" and "Süd 2" are not numbers as a whole and
             // stay texts, while the empty third part is dropped, so 7 moves up from fourth place
             // to third. An entry's index is therefore not its place in the text.
             const std::vector<T> expected = {T(12.5), T(std::string("abc")), T(7.0), T(std::string(u8"Süd 2"))};
             EXPECT_EQ(expected, s.reset.segmentTemperatureValues);
         },
         false},
        {"an empty joint-label text becomes All",
         {{"joint labels", ""}},
         [](const BatchSimulationData& s) { EXPECT_EQ(QStringLiteral("All"), s.reset.jointLabels); },
         false},
        {"resolution switch without domains: the model's, with the warning",
         {{"resolution group active", "yes"}},
         [](const BatchSimulationData& s) {
             // The switch itself stays on as read; only the missing domains are filled in from the
             // model.
             EXPECT_TRUE(s.reset.resolutionGroupActive);
             EXPECT_EQ(1u, s.reset.resolutionSpecifications.size());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData model = fieldModel();
        const Read r = readOneStep(c.items, &model);
        EXPECT_EQ(c.warns ? QStringList{resolutionWarning} : QStringList(), r.messages);
        // Guards the access to items[0] below. A failure here ends the whole test, not just this
        // case, so the cases after it do not run.
        ASSERT_EQ(1u, r.batch.items.size());
        c.check(r.batch.items[0]);
    }
}

// "reset pressure type" 0 or missing is derived from the items of older
// files: "reset all fluid nodes" 1 fractures, 0 fractures and microcracks;
// "initialize matrix flow" yes or missing adds the matrix.
TEST(BatchSimulationPage, resetPressureTypeFromOlderItems) {
    // The type is a sum: 1 for fractures, 2 for microcracks, 4 for the matrix. "Reset all fluid
    // nodes" 0 gives 1 + 2, and a missing matrix item adds 4, hence 7; with an empty matrix item,
    // which counts as no, it stays 3. The value 5 adds neither fractures nor microcracks and
    // leaves 4. A type other than 0 is taken as it stands, whatever the older items say.
    const struct {
        Items items;
        int32_t type;
    } cases[] = {
        {{{"reset all fluid nodes", "0"}}, 7},
        {{{"reset pressure type", "0"}, {"reset all fluid nodes", "0"}}, 7},
        {{{"reset all fluid nodes", "1"}}, 5},
        {{{"reset all fluid nodes", "1"}, {"initialize matrix flow", "no"}}, 1},
        {{{"reset all fluid nodes", "0"}, {"initialize matrix flow", ""}}, 3},
        {{{"reset all fluid nodes", "5"}}, 4},
        {{{"initialize matrix flow", "no"}}, 0},
        {{{"reset all fluid nodes", "1"}, {"reset pressure type", "2"}}, 2},
        {{{"reset pressure type", "6"}, {"initialize matrix flow", "no"}}, 6},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the document itself serves to tell which one failed.
        SCOPED_TRACE(oneStep(c.items).toStdString());
        ModelData model;
        const Read r = readOneStep(c.items, &model);
        ASSERT_EQ(1u, r.batch.items.size());
        EXPECT_EQ(c.type, r.batch.items[0].reset.resetPressureType);
    }
}

// A value not of its item's kind, or none of its item's choices, is refused
// with its line and its step.
TEST(BatchSimulationPage, aValueNotOfItsKindIsRefused) {
    // In each row the refused item stands last, because the expected line is worked out from the
    // number of items. Flag words are matched with their case, so "Yes" is refused, and a vector's
    // refusal names both the whole value and the part at fault.
    const struct {
        Items items;
        const char* refusal;
    } cases[] = {
        {{{"thermal flag", "Yes"}},
         "the item 'thermal flag' has the value 'Yes', which is not a flag word (yes or no)."},
        {{{"description", "s"}, {"cluster plugging balls number", "1.5"}},
         "the item 'cluster plugging balls number' has the value '1.5', which is not a whole number."},
        {{{"casing temperature", "abc"}}, "the item 'casing temperature' has the value 'abc', which is not a number."},
        {{{"import proppant lower extent", "-1,-2,x"}},
         "the item 'import proppant lower extent' has the value '-1,-2,x', in which 'x' is not a number."},
        {{{"output microcracks grid file edge", "5 m"}},
         "the item 'output microcracks grid file edge' has the value '5 m', which is not a number."},
        {{{"simulation time type", "3"}},
         "the item 'simulation time type' has the value '3', which is not 0 (seconds), 1 (minutes) or 2 (days)."},
        {{{"simulation time type", "-1"}},
         "the item 'simulation time type' has the value '-1', which is not 0 (seconds), 1 (minutes) or 2 (days)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        DataBase db;
        load(db, oneStep(c.items));
        BatchSimulation batch;
        ModelData model;
        // The reading runs inside refusalOf, which hands back the text of the refusal for
        // comparison.
        const QString refusal = projecttest::refusalOf(db, [&] { db.populateBatchSimulationPage(&model, batch); });
        const int line = 2 + int(c.items.size()); // the last item
        EXPECT_EQ(QStringLiteral("Line %1, page 'batch simulation', record 'batch 1': %2")
                      .arg(line)
                      .arg(QString::fromUtf8(c.refusal)),
                  refusal);
    }
}

// A null model is allowed. The time type is then 0, seconds, and aperture change is permitted. The
// warning still comes, because the step asks for domains and has none, but there is no model to
// take them from and the list stays empty.
TEST(BatchSimulationPage, withoutModelStepsTakeTheDescriptionDefaults) {
    const Read r = readOneStep({{"resolution group active", "yes"}}, nullptr);
    EXPECT_EQ(QStringList{resolutionWarning}, r.messages);
    ASSERT_EQ(1u, r.batch.items.size());
    const BatchSimulationData& s = r.batch.items[0];
    EXPECT_EQ(0, s.simulationTimeType);
    EXPECT_TRUE(s.reset.allowApertureChange);
    EXPECT_TRUE(s.reset.resolutionSpecifications.empty());
}

TEST(PostProcessItem, appliesOnlyItsOwnItems) {
    // Built by hand from name, kind and text, so the item reader is tried without a document or a
    // cursor.
    Data d(QStringLiteral("output microcracks grid file upper extent"), morvellattice::KW::Vector,
           QStringLiteral("1,2,3"));
    PostProcess p;
    DCube extent;
    // The return value tells whether the name belongs to post-processing. Grid corners go into the
    // separate extent and not into p, so a caller has to store that box itself after the last
    // item.
    EXPECT_TRUE(DataBase::readPostProcessItem(p, d, extent));
    EXPECT_EQ(DVect3(1.0, 2.0, 3.0), extent.upper());
    EXPECT_EQ(DVect3(DBL_MAX), extent.lower());
    EXPECT_EQ(DVect3(0.0), p.outputMcGridExtent.upper()); // the caller stores the extent

    // Items of the step and the reset, and names that differ in case, are
    // not post-processing items.
    for (const char* name : {"reset pressure", "description", "Output Microcracks", "output microcracks "}) {
        SCOPED_TRACE(name);
        // A flag with the value yes, so that a comparison ignoring case or the trailing space
        // would switch outputMicrocracks on and be caught below.
        Data other(QString::fromUtf8(name), morvellattice::KW::Bool, QStringLiteral("yes"));
        EXPECT_FALSE(DataBase::readPostProcessItem(p, other, extent));
        EXPECT_FALSE(p.outputMicrocracks);
        EXPECT_EQ(DVect3(DBL_MAX), extent.lower());
    }
    Data threshold(QStringLiteral("output microcracks microcrack sub-grid connectivity threshold"),
                   morvellattice::KW::Double, QStringLiteral("0.8"));
    // Uses the same record as the refused items, to show that a valid one still takes effect after
    // them; 0.8 differs from the 0.5 a step has by default.
    EXPECT_TRUE(DataBase::readPostProcessItem(p, threshold, extent));
    EXPECT_EQ(0.8, p.outputConnectivityThreshold);
}
