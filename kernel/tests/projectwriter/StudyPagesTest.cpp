// The histories, simulation sequence, batch simulation and parametric study
// pages: numbered copies of their prototypes, item texts, the error texts of
// cut templates and a round trip through the page readers.

#include "StudyPagesSupport.h"

#include "projectwriter/ProjectXmlFormat.h"

#include <QDomDocument>

#include <string>
#include <utility>
#include <vector>

using morvellattice::BatchSimulation;
using morvellattice::BatchSimulationData;
using morvellattice::DataBase;
using morvellattice::HfData2File;
using morvellattice::History;
using morvellattice::InjectionSequence;
using morvellattice::ModelData;
using morvellattice::ParametricStudyData;
using morvellattice::PostProcess;
using morvellattice::ResolutionSpecification;
using morvellattice::SimSequence;
using namespace studytest;

namespace {

// templ with the first from inside the named page replaced by to.
QByteArray inPage(QByteArray templ, const char* page, const QByteArray& from, const QByteArray& to) {
    // The search starts at the tag of the named page, because texts such as "batch resolution
    // specification" stand in both the sequence page and the batch page. A plain search from the
    // top would cut whichever page comes first, and the case would then report the error of the
    // wrong page.
    const int at = templ.indexOf(from, templ.indexOf(QByteArray("<page name=\"") + page + "\""));
    // A failed expectation is recorded but does not leave the function; gtest's ASSERT macros
    // can't be used here because the helper returns a value.
    EXPECT_GT(at, 0) << page;
    return templ.replace(at, from.size(), to);
}

// One record with nearly all its fields set, so that a golden comparison covers them together.
// Type and name are left to the caller because they are what the tests vary. The three coordinates
// differ in size and sign, so a swapped or dropped component shows in the text.
History history(History::HistType type, const char* name) {
    History h;
    h.type = type;
    h.name = QString::fromUtf8(name);
    h.location = DVect3(12.5, -3.25, -1500.0);
    h.clusterIndex = QStringLiteral("1-2-3");
    h.stageName = QStringLiteral("stage 4");
    h.stimulatedAreaType = 2;
    h.stimulatedAreaLayer = -1;
    h.accumulateByLayer = true;
    h.includePreexistingJoints = true;
    // Off while the flags around it are on, so an item filled from a neighbouring flag would read
    // "yes" instead of "no".
    h.macrocrackAreaMethod = false;
    h.usesGlobalCoordinate = true;
    h.fromWellTrajectoryBuild = true;
    return h;
}

} // namespace

TEST(HistoriesPage, typeCodesAsNamesAndGroupsNumberedInListOrder) {
    const struct {
        // Kept as a plain int and cast when the record is built, so the table can also hold codes
        // the writer has no name for.
        int code;
        // Codes 1 and 77 have names while 0 and 78, just outside them, give the invalid text. Code
        // 14 lies inside that span and gives it too, so a range check alone could not replace the
        // look-up. An unknown code is no error: the write still succeeds.
        const char* name;
    } cases[] = {{9, "total fracture outflow"},
                 {1, "x-velocity"},
                 {77, "zz-stress"},
                 {63, "Number of Iterations(implicit solver)"},
                 {14, "Invalid History type"},
                 {0, "Invalid History type"},
                 {78, "Invalid History type"}};
    ModelData model;
    // All records share the name "h", so the group names below can come from nothing but the
    // position in the list.
    for (const auto& c : cases)
        model.histories.push_back(history(History::HistType(c.code), "h"));
    const Written w = writeStudy(model);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QByteArray page = writertest::pageText(w.text, "histories");
    // The prototype stays on the page ahead of its copies, hence the bare "history" before the
    // numbered names.
    QList<QByteArray> expected{"history"};
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        // Group numbers start at 1 while the list index starts at 0: the record at index 0, with
        // code 9, is found in "history 1".
        const QByteArray group = groupText(page, "history " + QByteArray::number(int(n) + 1));
        EXPECT_EQ(cases[n].name, itemText(group, "type")) << cases[n].code;
        // Holds for all the copies although the records carry the cluster index "1-2-3".
        EXPECT_EQ("no", itemText(group, "by cluster"));
        expected << "history " + QByteArray::number(int(n) + 1);
    }
    EXPECT_EQ(expected, writertest::groupNames(page));
    // Code 45 lies between named codes and is tried on the name function directly, without writing
    // a project.
    EXPECT_EQ(HfData2File::historyTypeName(history(History::HistType(45), "")), std::string("Invalid History type"));
}

TEST(HistoriesPage, goldenGroup) {
    ModelData model;
    model.histories.push_back(history(History::ClusterPressure, "cluster p"));
    const Written w = writeStudy(model);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    // Compares the whole page, prototype included, so a change to the template's histories page
    // needs a new golden text as well. The page text gets a newline before the comparison, and the
    // golden text has to end the same way.
    EXPECT_TRUE(writertest::matchesGolden(QStringLiteral("histories-page.golden.xml"),
                                          writertest::pageText(w.text, "histories") + "\n"));
}

// The study is passed as a real but empty object here, which is a different path from the null
// pointer used in runAndOutputItems. Both have to leave the setup page alone.
TEST(StudyPages, emptyRecordsLeaveThePagesAsTheTemplateHasThem) {
    ModelData model;
    BatchSimulation batch;
    ParametricStudyData study;
    const QByteArray templ = studyTemplate();
    // Without a history or a sequence the pages are not even looked at.
    for (const QByteArray& t : {templ, withoutPage(withoutPage(templ, "histories"), "simulation sequence page")}) {
        // In the second pass the template lacks two pages whose absence is an error as soon as the
        // model holds a history or a sequence, as errorTextsOfCutTemplates shows. An empty model
        // must get through without them.
        const Written w = writeStudy(model, batch, &study, t);
        ASSERT_TRUE(w.ok) << w.error.toStdString();
        for (const char* page : {"histories", "simulation sequence page", "parametric study setup"})
            EXPECT_EQ(templatePage(t, page), writertest::pageText(w.text, page)) << page;
        // The batch page is checked by its group names and not by its full text: with no steps it
        // must hold the prototype and its nested domain groups, and no "batch 1". Its items
        // outside the groups are not compared here.
        const QByteArray batchPage = writertest::pageText(w.text, "batch simulation");
        EXPECT_EQ(QList<QByteArray>({"batch", "batch resolution specification", "resolution specification"}),
                  writertest::groupNames(batchPage));
    }
}

TEST(StudyPages, errorTextsOfCutTemplates) {
    const QByteArray templ = studyTemplate();
    // A comment node is enough to make the look-up fail, although the prototype itself is still
    // there. The writer therefore depends on the prototype's position among its sibling nodes, so
    // a template must not have a comment directly ahead of one.
    auto comment = [&](const char* before) { return withCommentBefore(templ, before); };
    const QString noProto = QStringLiteral("Invalid config file. Unable to retrieve prototype node from ");
    // Each row damages one place in a fresh copy of the template, so the expected message can be
    // traced to a single cause. Rows that need a text occurring on several pages go through inPage
    // or start from a found position.
    const struct {
        const char* what;
        // Cuts are made by dropping a page, putting a comment ahead of a prototype, or renaming a
        // group or tag. In the output row both ends of the properties element are renamed so that
        // the XML stays well formed: 12 is the length of "<properties>", and the search for it
        // starts at the name of the output page.
        QByteArray templ;
        // The message names the place that was looked up, not the kind of damage. Losing the
        // domain prototype and renaming the group around it, for example, both end in the message
        // for 'Batch\Resolution Spec'.
        QString error;
    } cases[] = {
        {"histories page", withoutPage(templ, "histories"),
         QStringLiteral("Invalid config file. Unable to retrieve 'histories' node from model")},
        {"history prototype", comment("<group name=\"history\" prototype"), noProto + "'History'."},
        {"sequence page", withoutPage(templ, "simulation sequence page"),
         QStringLiteral("Invalid config file. Unable to retrieve 'simulation sequence page' node from model")},
        {"sequence prototype", comment("<group name=\"simulation sequence\" prototype"),
         noProto + "'Simulation Sequence Page'."},
        {"injection phase prototype", comment("<group name=\"injection phase\" prototype"),
         noProto + "'Simulation Sequence\\injection Phase'."},
        {"sequence domain prototype",
         QByteArray(templ).replace(templ.indexOf("<group name=\"resolution specification\" prototype"),
                                   QByteArray("<group name=\"resolution specification\"").size(),
                                   "<group name=\"domain\""),
         noProto + "'Simulation Sequence\\Resloution Spec'."},
        {"well-stage prototype",
         QByteArray(templ).replace("<group name=\"well-stage group\" prototype=\"yes\">",
                                   "<group name=\"pairs\" prototype=\"yes\">"),
         noProto + "'Simulation Sequence\\injection Phase\\well-stage group'."},
        {"batch page", withoutPage(templ, "batch simulation"),
         QStringLiteral("Invalid config file. Unable to retrieve 'batch simulation' node from model")},
        {"batch prototype",
         QByteArray(templ).replace("<group name=\"batch\" prototype", "<group name=\"step\" prototype"),
         noProto + "'Batch Simulation'."},
        {"batch domain prototype", withCommentBefore(templ, "<group name=\"resolution specification\" prototype", 1),
         noProto + "'Batch\\Resolution Spec'."},
        {"batch domain group", inPage(templ, "batch simulation", "\"batch resolution specification\"", "\"kept\""),
         noProto + "'Batch\\Resolution Spec'."},
        {"sequence domain group",
         inPage(templ, "simulation sequence page", "\"batch resolution specification\"", "\"kept\""),
         noProto + "'Simulation Sequence\\Resloution Spec'."},
        {"injection phase group", inPage(templ, "simulation sequence page", "\"injection phase group\"", "\"kept\""),
         noProto + "'Simulation Sequence\\injection Phase'."},
        {"setup rock prototype", QByteArray(templ).replace("\"rock properties\"", "\"rocks\""),
         noProto + "'Parametric Study Setup/Rock properties'."},
        {"setup fluid prototype", QByteArray(templ).replace("\"fluid properties\"", "\"fluids\""),
         noProto + "'Parametric Study Setup/Fluid properties'."},
        {"setup stress prototype", QByteArray(templ).replace("\"stress properties\"", "\"stress\""),
         noProto + "'Parametric Study Setup/Stress properties'."},
        {"setup DFN prototype", QByteArray(templ).replace("\"dfn properties\"", "\"dfn\""),
         noProto + "'Parametric Study Setup/DFN properties'."},
        {"setup stage design prototype",
         QByteArray(templ).replace("\"stage design properties for merging files\"", "\"stages\""),
         noProto + "'Parametric Study Setup/Stage design properties'."},
        {"setup pumping schedule prototype",
         QByteArray(templ).replace("\"pumping schedule properties for merging files\"", "\"schedules\""),
         noProto + "'Parametric Study Setup/Pumping Schedule properties'."},
        {"setup stage row prototype",
         QByteArray(templ).replace("\"stage design group\" prototype", "\"rows\" prototype"),
         noProto + "'Parametric Study Setup/Stage design properties/stage design group'."},
        {"setup sequence prototype",
         inPage(templ, "parametric study setup", "\"simulation sequence\" prototype", "\"sequences\" prototype"),
         noProto + "'Parametric Study Setup/Pumping Schedule properties/simulation sequence'."},
        {"run page", withoutPage(templ, "parametric study run"),
         QStringLiteral("Invalid config file. Unable to retrieve 'parametric study run' node from model")},
        {"output properties",
         QByteArray(templ)
             .replace(templ.indexOf("<properties>", templ.indexOf("\"parametric study output\"")), 12, "<items>")
             .replace("</properties>\n        </page>\n    </model>", "</items>\n        </page>\n    </model>"),
         QStringLiteral(
             "Invalid config file. Unable to retrieve 'parametric study output/properties' node from model")},
    };
    for (const auto& c : cases) {
        // Adds the row's name to the failures reported in this pass of the loop; without it they
        // would all point at the same lines.
        SCOPED_TRACE(c.what);
        // All three records are the full ones: a part without records skips its page, and a cut
        // there would go unnoticed.
        ModelData model = studyModel();
        BatchSimulation batch = fullBatch();
        ParametricStudyData study = fullStudy();
        const Written w = writeStudy(model, batch, &study, c.templ);
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(c.error, w.error);
        // A failed write must leave no partial project behind, even when the damage is on a late
        // page and earlier pages have already been filled.
        EXPECT_TRUE(w.text.isEmpty()) << "nothing is saved";
    }
}

TEST(SimSequencePage, nestedCopiesFollowTheirPrototypes) {
    ModelData model;
    SimSequence first;
    first.name = QStringLiteral("first");
    // Three phases with pairs in the middle one alone, so pairs attached to the wrong phase would
    // change the order of the names. The second sequence is the reverse case: no phases, but two
    // domains.
    first.injectionSequences.resize(3);
    first.injectionSequences[1].wellStages = {{QStringLiteral("W1"), QStringLiteral("S1")},
                                              {QStringLiteral("W2"), QStringLiteral("S2")}};
    SimSequence second;
    second.name = QStringLiteral("second");
    second.batchResolutionSpecifications.resize(2);
    model.simSequences = {first, second};
    const Written w = writeStudy(model);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QByteArray page = writertest::pageText(w.text, "simulation sequence page");
    // The prototype with its nested groups in document order. It comes first on the page, and the
    // expected list for the copies repeats this nesting.
    const QList<QByteArray> prototype{
        "simulation sequence", "injection phase group",          "injection phase",
        "well-stage group",    "batch resolution specification", "resolution specification"};
    QList<QByteArray> expected = prototype;
    // A sequence copy brings the nested prototypes along, so the unnumbered "injection phase" and
    // "well-stage group" come before the numbered phases.
    expected << "simulation sequence 1"
             << "injection phase group"
             << "injection phase"
             << "well-stage group";
    // Each phase copy again holds the pair prototype, with or without pairs of its own. That gives
    // the count checked below: 1 in the sequence prototype, 1 + 3 in sequence 1 (its phase
    // prototype and three phases) and 1 in sequence 2, which makes 6.
    for (int m = 1; m <= 3; ++m) {
        expected << "injection phase " + QByteArray::number(m) << "well-stage group";
        if (m == 2)
            expected << "well-stage group 1"
                     << "well-stage group 2";
    }
    expected << "batch resolution specification"
             << "resolution specification";
    // Numbering of nested groups restarts in each parent: the domains of the second sequence are 1
    // and 2, and the first sequence, without domains, keeps just the unnumbered prototype.
    expected << "simulation sequence 2"
             << "injection phase group"
             << "injection phase"
             << "well-stage group"
             << "batch resolution specification"
             << "resolution specification"
             << "resolution specification 1"
             << "resolution specification 2";
    EXPECT_EQ(expected, writertest::groupNames(page));
    // Every phase copy keeps its pair prototype; the items not written keep
    // the template's texts; empty flags get a value.
    EXPECT_EQ(1 + (1 + 3) + 1, page.count("<group name=\"well-stage group\" prototype=\"yes\">"));
    const QByteArray s1 = groupText(page, "simulation sequence 1");
    EXPECT_EQ("no", itemText(s1, "relaxation grid factor active"));
    // Doubles set by the writer appear with nine decimals and an exponent, as in
    // "3.600000000e+03". The short forms "2.0" and "0.25" therefore show that these items were not
    // touched.
    EXPECT_EQ("2.0", itemText(s1, "relaxation grid factor"));
    EXPECT_EQ("0.25", itemText(s1, "fluid nodes search factor"));
    EXPECT_EQ("no", itemText(s1, "reset sub-grid flag phase2"));
    // The sequence's name goes into the item "description".
    EXPECT_EQ("first", itemText(s1, "description"));
    EXPECT_EQ("W2", itemText(groupText(s1, "well-stage group 2"), "well"));
}

TEST(BatchSimulationPage, itemTextsOfOneStep) {
    ModelData model;
    BatchSimulation batch = fullBatch();
    // The single remaining step keeps the other values of fullBatch, such as the proppant extents
    // and the sampling interval; the lines below set the ones this test is about.
    batch.items.resize(1);
    BatchSimulationData& step = batch.items[0];
    step.simulationTime = 3600.0;
    // The list mixes numbers and text and is written in a shorter form than single doubles, with
    // six significant digits: 123456789.0 becomes 1.23457e+08, 0.0000001 becomes 1e-07, and 3600.0
    // becomes 3600. Digits beyond the sixth are lost in the file.
    step.reset.segmentTemperatureValues = {20.5, std::string("T1"), 0.0000001, 123456789.0, 3600.0};
    step.reset.depletionUniformGrid = true;
    // Off between two flags that are on, so the three expected texts can't all come from one flag.
    step.reset.depletionConversion = false;
    step.reset.initialStateConnectedOnly = true;
    // The step has two items with this name. A look-up by name reaches one of them, so the check
    // after the loop counts the full item text and expects it twice.
    step.reset.resetPressureType = 6;
    const Written w = writeStudy(model, batch);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QByteArray page = writertest::pageText(w.text, "batch simulation");
    EXPECT_EQ("/data/runs", itemText(page, "saved files directory"));
    const QByteArray g = groupText(page, "batch 1");
    // Covers the text forms side by side: nine decimals with exponent for doubles, three of them
    // joined by commas without spaces for points, "yes" and "no" for flags, plain digits for
    // integers. The temperature list differs from the points in having a space after the comma.
    const struct {
        const char* item;
        const char* text;
    } cases[] = {
        {"simulation time", "3.600000000e+03"},
        {"reset segment temperature values", "20.5, T1, 1e-07, 1.23457e+08, 3600"},
        {"depletion - rect uniform grid", "yes"},
        {"depletion - conversion", "no"},
        {"import initial state only connected cracks", "yes"},
        {"import proppant lower extent", "-1.000000000e+01,-2.000000000e+01,-3.000000000e+01"},
        {"output microcracks grid file upper extent", "4.000000000e+01,5.000000000e+01,6.000000000e+01"},
        {"output matrix", "yes"},
        {"history sampling interval", "250"},
        {"max proppant stress", "4.500000000e+03"},
        // Not written: the template's texts stay.
        {"trace interval", ""},
        {"initialize matrix flow", ""},
        {"east elevation", "0.0"},
        {"active fluid time step factor", "no"},
        {"resolution name", "none"},
        {"relaxation grid factor active", "no"},
        {"fluid nodes search factor", "0.25"},
        {"reset all fluid nodes", "0"},
        {"joint pressure", "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, itemText(g, c.item)) << c.item;
    // Both items of that name carry the same number.
    EXPECT_EQ(2, g.count("<item name=\"reset pressure type\" type=\"int\">6</item>"));
}

TEST(BatchSimulationPage, stepsAndTheirDomainsNumberedInOrder) {
    ModelData model;
    BatchSimulation batch = fullBatch();
    batch.items.resize(3);
    // The three steps end up with 0, 1 and 2 domains. The middle one keeps what fullBatch gives
    // it, so a change to that fixture would also change the expected names.
    batch.items[0].reset.resolutionSpecifications.clear();
    batch.items[2].reset.resolutionSpecifications.resize(2);
    const Written w = writeStudy(model, batch);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    // These two names occur in every step copy whether or not it has domains: the holding group
    // and the prototype inside it.
    const QList<QByteArray> domains{"batch resolution specification", "resolution specification"};
    QList<QByteArray> expected = QList<QByteArray>{"batch"} + domains;
    expected += QList<QByteArray>{"batch 1"} + domains;
    expected += QList<QByteArray>{"batch 2"} + domains + QList<QByteArray>{"resolution specification 1"};
    expected += QList<QByteArray>{"batch 3"} + domains +
                QList<QByteArray>{"resolution specification 1", "resolution specification 2"};
    EXPECT_EQ(expected, writertest::groupNames(writertest::pageText(w.text, "batch simulation")));

    // A prototype without a domain group is fine while no step has domains.
    const QByteArray templ = studyTemplate();
    // The line break and the indentation are part of the search text, so a change to the
    // template's layout makes this search fail.
    const int from = templ.indexOf("<group name=\"batch resolution specification\">\n                        <group");
    // The offset moves past the matched text, 8 + 1 + 20 + 8 = 37 bytes, and the line break after
    // it, so the whole group disappears without leaving an empty line.
    const int to = templ.indexOf("</group>\n                    </group>", from) + 38;
    // A default step has no domains. With domains, the same cut ends in the prototype error that
    // errorTextsOfCutTemplates expects.
    batch.items = {BatchSimulationData()};
    const Written cut = writeStudy(model, batch, nullptr, QByteArray(templ).remove(from, to - from));
    EXPECT_TRUE(cut.ok) << cut.error.toStdString();
}

TEST(BatchSimulationPage, postProcessItemsKnowTheirNamesOnly) {
    ModelData model;
    // The item function is called directly, without a template or a write, so its return value can
    // be checked for single nodes.
    HfData2File writer(&model);
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray("<p><item name=\"output matrix\">no</item>"
                                          "<item name=\"simulation time\">1</item><!-- c --></p>")));
    PostProcess post;
    post.outputMatrix = true;
    // A QDomNode is a handle to shared data, so the text set through the writer is visible through
    // n afterwards.
    QDomNode n = doc.documentElement().firstChild();
    EXPECT_TRUE(writer.writePostProcessItems(n, post));
    EXPECT_EQ(QStringLiteral("yes"), n.toElement().text());
    n = n.nextSibling();
    // The return value tells whether the name was recognised. An unknown item gives false and
    // keeps its text, which leaves it free for other code to fill.
    EXPECT_FALSE(writer.writePostProcessItems(n, post));
    EXPECT_EQ(QStringLiteral("1"), n.toElement().text());
    // The last sibling is a comment, not an element; it must be turned down like an unknown item.
    EXPECT_FALSE(writer.writePostProcessItems(n.nextSibling(), post));
}

TEST(ParametricPages, setupGroupsInKindOrder) {
    ModelData model;
    BatchSimulation batch;
    ParametricStudyData study = fullStudy();
    auto& setup = study.ppSetup();
    // The second rock is a copy of the first with another name, so "rock properties 2" can be told
    // apart by its material item.
    setup.materials.append(setup.materials.front());
    setup.materials[1].name = QStringLiteral("Second Rock");
    const Written w = writeStudy(model, batch, &study);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QByteArray page = writertest::pageText(w.text, "parametric study setup");
    QList<QByteArray> names = writertest::groupNames(page);
    // The written groups and their nested groups, after the prototypes.
    const int first = names.indexOf("rock properties 1");
    // Position 0 would mean that no prototype stands ahead of the copies, and -1 that no rock was
    // written. Stopping here matters because mid() with -1 would return the whole list and hide
    // the cause.
    ASSERT_GT(first, 0);
    names = names.mid(first);
    // remove_if keeps the remaining names in their order, and the comparison below rests on that
    // order.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QByteArray& n) {
                                   // Drops the unnumbered prototypes and holders inside the
                                   // copies. A name ending in " 4" would be dropped too, so a
                                   // fixture with more than three records of a kind needs a wider
                                   // filter.
                                   return !n.endsWith(" 1") && !n.endsWith(" 2") && !n.endsWith(" 3") &&
                                          !n.startsWith("Sigma");
                               }),
                names.end());
    // The order is fixed by kind and not by the order in which lists were filled. Stress comes
    // last, after the pumping schedule with its nested sequence, phase, pair and domain.
    const QList<QByteArray> expected{"rock properties 1",
                                     "rock properties 2",
                                     "fluid properties 1",
                                     "dfn properties 1",
                                     "stage design properties for merging files 1",
                                     "stage design group 1",
                                     "stage design group 2",
                                     "stage design group 3",
                                     "pumping schedule properties for merging files 1",
                                     "simulation sequence 1",
                                     "injection phase 1",
                                     "well-stage group 1",
                                     "resolution specification 1",
                                     "stress properties 1",
                                     "Sigma1",
                                     "Sigma2",
                                     "Sigma3"};
    EXPECT_EQ(expected, names);
    // The six prototypes stay; the written stage-design set holds no nested
    // prototype, the sequence copies keep theirs.
    EXPECT_EQ(1, page.count("<group name=\"stage design group\" prototype=\"yes\">"));
    EXPECT_EQ(1, page.count("<group name=\"simulation sequence\" prototype=\"yes\">"));

    const struct {
        const char* group;
        const char* item;
        // The text "<absent>" is what itemText gives when the group has no such item, as opposed
        // to "" for an item that is there but empty.
        const char* text;
    } cases[] = {
        {"rock properties 2", "material", "Second Rock"},
        {"rock properties 1", "UCS standard deviation", "1.500000000e+06"},
        {"rock properties 1", "youngs modulus", "<absent>"},
        {"fluid properties 1", "flow behavior index distribution name", "Log-Normal"},
        {"dfn properties 1", "override normal stiffness", "yes"},
        {"dfn properties 1", "override shear stiffness", "no"},
        {"dfn properties 1", "translation y", "-2.500000000e+00"},
        {"stress properties 1", "mean stress roll", "4.500000000e+01"},
        {"stage design group 2", "top", "1.250500000e+03"},
        {"stage design properties for merging files 1", "file id", "stages-A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, itemText(groupText(page, c.group), c.item)) << c.group << " / " << c.item;
    const QByteArray stress = groupText(page, "stress properties 1");
    EXPECT_EQ(2, stress.count("<item name=\"distribution\" type=\"string\">Uniform</item>"));
    // The three Sigma groups use the same item names, so the text is cut to begin at Sigma2.
    // Sigma3 is still in the rest, and the look-up has to take the first match.
    const QByteArray sigma2 = stress.mid(stress.indexOf("\"Sigma2\""));
    EXPECT_EQ("3.200000000e+07", itemText(sigma2, "magnitude"));
    EXPECT_EQ("2.000000000e+06", itemText(sigma2, "std deviation"));
    EXPECT_EQ("2.200000000e+04", itemText(sigma2, "gradient"));
}

TEST(ParametricPages, setupWrittenWhenAnyListHoldsRecords) {
    ModelData model;
    BatchSimulation batch;
    ParametricStudyData study = fullStudy();
    // With the first kind empty and the others filled, a writer that decided by the rock list
    // alone would skip the whole page.
    study.ppSetup().materials.clear();
    const Written w = writeStudy(model, batch, &study);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QByteArray page = writertest::pageText(w.text, "parametric study setup");
    EXPECT_FALSE(page.contains("rock properties 1"));
    EXPECT_TRUE(page.contains("fluid properties 1"));
    EXPECT_TRUE(page.contains("stress properties 1"));
}

TEST(ParametricPages, runAndOutputItems) {
    ModelData model;
    BatchSimulation batch;
    ParametricStudyData study = fullStudy();
    const Written w = writeStudy(model, batch, &study);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    const QByteArray run = writertest::pageText(w.text, "parametric study run");
    const QByteArray out = writertest::pageText(w.text, "parametric study output");
    const struct {
        // A reference to one of the two page texts above, which outlive the table.
        const QByteArray& page;
        const char* item;
        const char* text;
    } cases[] = {
        {run, "domain partitioning", "1.000000000e+01,2.000000000e+00,2.000000000e+00"},
        {run, "project name", "fracture study"},
        {run, "input file base name", ""},
        {run, "working directory", ""},
        {run, "history sampling interval", "500"},
        {run, "use slurm script", "no"},
        {run, "number of processes per node", "8"},
        {run, "deterministic behavior type", "2"},
        {out, "output aperture for conductivity", "1.250000000e-03"},
        {out, "output microcracks using grid file", "no"},
        {out, "output microcracks grid file name", "grid.dat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, itemText(c.page, c.item)) << c.item;
    // Without a study the three pages keep the template's text.
    const Written none = writeStudy(model, batch, nullptr);
    ASSERT_TRUE(none.ok);
    for (const char* page : {"parametric study setup", "parametric study run", "parametric study output"})
        EXPECT_EQ(templatePage(studyTemplate(), page), writertest::pageText(none.text, page)) << page;
}

// Everything written is read back by the page readers without a message,
// and a second write of what was read gives the same bytes.
TEST(StudyPages, roundTripThroughTheReaders) {
    ModelData model = studyModel();
    BatchSimulation batch = fullBatch();
    ParametricStudyData study = fullStudy();
    const Written w = writeStudy(model, batch, &study);
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    DataBase db;
    ASSERT_TRUE(writertest::parseWritten(db, w.text));
    ModelData back;
    BatchSimulation batchBack;
    ParametricStudyData studyBack;
    // The readers return their messages as a list; an empty list means that all they looked for
    // was found and understood.
    EXPECT_EQ(QStringList(), db.populateHistoriesPage(&back));
    EXPECT_EQ(QStringList(), db.populateSimSequencePage(&back));
    EXPECT_EQ(QStringList(), db.populateBatchSimulationPage(&back, batchBack));
    EXPECT_EQ(QStringList(), db.populateParametricStudy(&studyBack));

    // Compares the records before the second write. Equal bytes alone would not show a value that
    // is dropped by the reader and the writer alike.
    expectSameHistories(model.histories, back.histories);
    expectSameSequences(model.simSequences, back.simSequences);
    expectSameBatch(batch, batchBack);
    expectSameStudy(study, studyBack);

    // Written from what was read and not from the originals, so a value that changes a little on
    // each pass shows up here.
    const Written again = writeStudy(back, batchBack, &studyBack);
    ASSERT_TRUE(again.ok) << again.error.toStdString();
    // The whole project text is compared, not just the study pages.
    EXPECT_EQ(w.text.toStdString(), again.text.toStdString());
}
