// The pages "Solution", "fluids" and "proppant page": item forms, template
// texts that no model changes, the value tables with their prototypes, the
// error texts of a cut template, a golden file and a round trip through the
// page readers.

#include "FullModel.h"
#include "WriterTestSupport.h"

#include "project/DataBase.h"
#include "project/DbWriter.h"
#include "project/XmlReader.h"
#include "projectwriter/ProjectXmlFormat.h"

#include <QDomDocument>

using morvellattice::DataBase;
using morvellattice::HfData2File;
using morvellattice::ModelData;
using writertest::fixturePath;
using writertest::readAll;

namespace {

// The fixture template with its three empty pages replaced by the pages as
// the shipped template holds them.
QByteArray pagesTemplate() {
    // The span to replace runs from the indentation of the Solution page to the end of the empty
    // proppant page, so the fixture must hold Solution first and the proppant page last, with just
    // this spacing. The checks are EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    QByteArray templ = writertest::fixtureTemplate();
    const int from = templ.indexOf("        <page name=\"Solution\">");
    const QByteArray last("<page name=\"proppant page\">\n            <properties/>\n        </page>\n");
    const int to = templ.indexOf(last, from);
    EXPECT_TRUE(from > 0 && to > from);
    templ.replace(from, to + last.size() - from, readAll(fixturePath(QStringLiteral("solution-fluid-pages.xml"))));
    return templ;
}

// Result of one write. ok stays false when the full write fails as well as when a page writer
// does; error and text are filled in either case, so a test can look at them after a failure.
struct PageWrite {
    bool ok = false;
    QString error;
    QByteArray text;
};

// Numbered copies after the prototypes of the value tables.
void dropTableCopies(const QDomDocument& doc) {
    // The node list is live and the copies stand behind their prototype in document order.
    // Removing them shifts only later indexes, so i stays valid and size() has to be asked again
    // on each turn. The document is const, but its nodes are shared handles, so the caller's
    // document does change.
    const QDomNodeList groups = doc.elementsByTagName(QStringLiteral("group"));
    for (int i = 0; i < groups.size(); ++i) {
        QDomElement proto = groups.at(i).toElement();
        if (proto.attribute(QStringLiteral("prototype")) != QLatin1String("yes")) continue;
        // The added space keeps the match to numbered copies: "settling velocity vs concentration
        // group " fits "settling velocity vs concentration group 1" but neither the prototype
        // itself nor a name that goes on without a space.
        const QString prefix = proto.attribute(QStringLiteral("name")) + QLatin1Char(' ');
        QDomNode parent = proto.parentNode();
        for (QDomElement e = proto.nextSiblingElement(); !e.isNull();) {
            // The next sibling is fetched before the removal, because a removed node no longer has
            // siblings to continue from.
            const QDomElement next = e.nextSiblingElement();
            if (e.attribute(QStringLiteral("name")).startsWith(prefix)) parent.removeChild(e);
            e = next;
        }
    }
}

// A write through templ, then the three page writers on its document (a
// table written before is first cut back to its prototype, so the result is
// the same whether or not writeBd already ran them).
PageWrite writePages(ModelData& model, const QByteArray& templ = pagesTemplate()) {
    // The workspace has to live as long as the writer works, since both the template and the
    // output path lie in it.
    writertest::Workspace ws;
    const QString templatePath = ws.path(QStringLiteral("hfconfig.xml"));
    EXPECT_TRUE(writertest::writeText(templatePath, templ));
    morvellattice::BatchSimulation batch;
    HfData2File writer(&model);
    writer.setTemplatePath(templatePath);
    QFile file(ws.path(QStringLiteral("out.xml")));
    PageWrite w;
    // If the full write fails, the page writers are not run and the error is the one it left.
    // Otherwise the && chain stops at the first page that fails, so the error belongs to that page
    // and is not replaced by a later one.
    if (writer.writeBd(&file, batch, nullptr)) {
        dropTableCopies(writer.document());
        w.ok = writer.writeSolutionPage() && writer.writeFluidsPage() && writer.writeProppantPage();
    }
    w.error = writer.errorString();
    // The text comes from the document in memory, not from out.xml, because the page writers run
    // after the file was written.
    w.text = morvellattice::projectXmlBytes(writer.document());
    return w;
}

// The text of the first item line of that name in the page.
QByteArray itemLine(const QByteArray& text, const char* page, const char* name) {
    // The closing quote is part of both searches, so a longer name with the same beginning does
    // not match. The item search does not stop at the end of the page, so a caller must ask for an
    // item the page holds; otherwise an item of that name on a later page would be returned. Of
    // two equal names the first wins.
    const int at = text.indexOf(QByteArray("<page name=\"") + page + "\"");
    if (at < 0) return QByteArray();
    const int from = text.indexOf(QByteArray("<item name=\"") + name + "\"", at);
    if (from < 0) return QByteArray();
    return text.mid(from, text.indexOf('\n', from) - from);
}

// Returns what stands between the first '>' and the last "</item>" of the line, for example 17 for
// the seed value. A missing or self-closed item gives "(none)", which keeps it apart from an item
// with empty text. The first '>' must end the opening tag, so attributes may not contain a raw
// one.
QByteArray itemText(const QByteArray& text, const char* page, const char* name) {
    const QByteArray line = itemLine(text, page, name);
    const int open = line.indexOf('>');
    const int close = line.lastIndexOf("</item>");
    if (line.endsWith("/>") || open < 0 || close < open) return QByteArray("(none)");
    return line.mid(open + 1, close - open - 1);
}

// Only the resolution and the unit flag are set here. The other numbers the tests expect, such as
// seed 17 or the subgrid corners, are not assigned in these tests, so a change to addSolution must
// be checked against the expectations below and the golden file.
ModelData solutionModel() {
    ModelData m;
    m.modelResolution = 2.5; // feet in a field-unit model
    m.useFieldUnits = true;
    writertest::fullmodel::addSolution(m);
    return m;
}

} // namespace

TEST(SolutionPage, itemForms) {
    ModelData model = solutionModel();
    const PageWrite w = writePages(model);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    // Texts are compared exactly, so the number form counts: an integer is written plainly, a
    // double with nine decimals and an exponent. Both step limits are one thousand, yet one reads
    // 1000 and the other 1.000000000e+03. Vectors are three such doubles joined by commas without
    // spaces. The resolution of 2.5 feet is written unconverted although the item name says cm.
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"model resolution (cm)", "2.500000000e+00"},
        {"seed value", "17"}, // type "integer": an int, not "17.0"
        {"cluster average update interval", "25"},
        {"pressure drop update interval", "30"},
        {"apply aperture cap", "2"},
        {"aperture cap effect", "1"},
        {"Max. number of advection steps per conduction step", "1000"},
        {"Max. number of fluid flow steps per conduction step", "1.000000000e+03"},
        {"microseismicity event type", "2"},
        {"stimulated area history conductivity threshold", "1.250000000e-01"}, // empty in the template
        {"64-bit integer nodal forces accumulator limit", "2.500000000e+18"},
        {"64-bit integer moment accumulator limit", "3.000000000e+19"},
        {"use field units", "yes"},
        {"calibration mode", "yes"},
        {"spin", "no"},
        {"gravity", "9.806650000e+00"},
        {"fix Top temperature", "yes"},
        {"temperature BC T", "8.500000000e+01"},
        {"subgrid active", "yes"},
        {"subgrid extent lower", "-1.000000000e+01,-5.000000000e+00,-8.000000000e+00"},
        {"subgrid extent upper", "1.000000000e+00,5.000000000e+00,5.000000000e-01"},
        {"limit range vector from", "1.000000000e+00,2.000000000e+00,3.000000000e+00"},
        {"limit range vector to", "4.000000000e+00,5.000000000e+00,6.000000000e+00"},
        {"limit range vector bool", "no"},
        // Left to the template whatever the model holds.
        {"j-i mode active", "no"},
        {"acoustic emission active", "no"},
        {"remove top values", "5"},
        {"implicit convergence factor active", "no"},
        {"loosenode aperture limit factor", "5.0"},
    };
    // EXPECT with the item name in the message lets one run report each wrong item instead of
    // stopping at the first.
    for (const auto& c : cases)
        EXPECT_EQ(QByteArray(c.text), itemText(w.text, "Solution", c.name)) << c.name;

    // Attributes stay as the template spells them, the odd ones included.
    EXPECT_EQ(QByteArray("<item name=\"aperture cap effect\" type=\"int \" hint=\"Possible values are: "
                         "LimitFlowRate=0,NoPressureDrop=1\">1</item>"),
              itemLine(w.text, "Solution", "aperture cap effect"));
    EXPECT_EQ(QByteArray("<item name=\"seed value\" type=\"integer\" hint=\"Seed value used create random "
                         "numbers\">17</item>"),
              itemLine(w.text, "Solution", "seed value"));
    // Comments pass unchanged; the iteration counts are absent from this
    // template and so from the file.
    EXPECT_NE(-1, w.text.indexOf("<!--end of changes-->"));
    EXPECT_EQ(2, w.text.count("<!--Accumulators-->"));
    // An item that the template lacks must not be created by the writer. The next test adds the
    // two iteration counts to the template and then finds them filled.
    EXPECT_EQ(-1, w.text.indexOf("number of iterations"));
}

TEST(SolutionPage, siUnitsAndTemplateIterationCounts) {
    ModelData model = solutionModel();
    model.useFieldUnits = false;
    model.modelResolution = 20.0; // centimetres in an SI model
    QByteArray templ = pagesTemplate();
    // The replacement ends with the text it searched for, so the two new items are inserted in
    // front of the resolution item and nothing is lost. All three share one line here; itemLine
    // later needs them on separate lines, which the written document has to provide.
    templ.replace("<item name=\"model resolution (cm)\"",
                  "<item name=\"Min. number of iterations\" type=\"int\">3</item>"
                  "<item name=\"Max. number of iterations\" type=\"int\">100</item>"
                  "<item name=\"model resolution (cm)\"");
    const PageWrite w = writePages(model, templ);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    EXPECT_EQ(QByteArray("no"), itemText(w.text, "Solution", "use field units"));
    // The resolution goes out as the model holds it, here 20 centimetres, just as the 2.5 feet did
    // in the field-unit model.
    EXPECT_EQ(QByteArray("2.000000000e+01"), itemText(w.text, "Solution", "model resolution (cm)"));
    // The template was given 3 and 100, so finding 4 and 250 shows that the model's counts replace
    // the template's texts.
    EXPECT_EQ(QByteArray("4"), itemText(w.text, "Solution", "Min. number of iterations"));
    EXPECT_EQ(QByteArray("250"), itemText(w.text, "Solution", "Max. number of iterations"));
}

TEST(FluidsPage, itemsAndTemplateTexts) {
    ModelData model;
    // A reference into the model, so these assignments are what writePages sees.
    auto& f = model.fluid;
    f.fluidType = QStringLiteral("Slickwater");
    f.applyPressureGradient = true;
    f.pressureGradient = 0.0098;
    f.pressureBoundaryWest = true;
    f.boundaryPressureWest = 12.5;
    f.resetPressureType = 2;
    f.sinkActive = true;
    f.sinkLength = 3.5;
    f.sinkPressureGradientZ = -120.0;
    f.sinkCoordinate = DVect3(1.0, -2.0, 3.0);
    const PageWrite w = writePages(model);
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    EXPECT_EQ(QByteArray("Slickwater"), itemText(w.text, "fluids", "Fluid Type"));
    // Both "apply pressure gradient" items carry the flag.
    const int page = w.text.indexOf("<page name=\"fluids\"");
    // The count is limited to the text between the page's start and its first "</page>". itemText
    // could not check this, since it returns only the first of two items with the same name.
    EXPECT_EQ(2, w.text.mid(page, w.text.indexOf("</page>", page) - page)
                     .count("<item name=\"apply pressure gradient\" type=\"bool\">yes</item>"));
    EXPECT_EQ(QByteArray("9.800000000e-03"), itemText(w.text, "fluids", "gradient pressure")); // empty before
    EXPECT_EQ(QByteArray("yes"), itemText(w.text, "fluids", "west checkbox"));
    EXPECT_EQ(QByteArray("1.250000000e+01"), itemText(w.text, "fluids", "west dsb"));
    // The east boundary is not set above, so this shows that a false flag is written out as "no".
    EXPECT_EQ(QByteArray("no"), itemText(w.text, "fluids", "east checkbox"));
    EXPECT_EQ(QByteArray("2"), itemText(w.text, "fluids", "reset pressure type"));
    EXPECT_EQ(QByteArray("1.000000000e+00,-2.000000000e+00,3.000000000e+00"),
              itemText(w.text, "fluids", "sink coordinate"));
    // A double into an item typed "bool" keeps the type.
    EXPECT_EQ(QByteArray("<item name=\"sink length\" type=\"bool\">3.500000000e+00</item>"),
              itemLine(w.text, "fluids", "sink length"));
    EXPECT_EQ(QByteArray("<item name=\"sink pressure gradient Z coordinate\" type=\"bool\">-1.200000000e+02</item>"),
              itemLine(w.text, "fluids", "sink pressure gradient Z coordinate"));
    // Not written by this page.
    EXPECT_EQ(QByteArray("yes"), itemText(w.text, "fluids", "uniform pressure checkbox"));
    EXPECT_EQ(QByteArray("no"), itemText(w.text, "fluids", "initialize matrix flow"));
}

TEST(ProppantPage, valueTables) {
    ModelData model;
    auto& p = model.proppant;
    p.particleDiameter = 0.45;
    p.allowScreenOut = false;
    // The enumerator is written as its number; the check below expects 2 for it.
    p.slurryViscosityEffect = morvellattice::ProppantSettings::Keck;
    p.conductivityTableName = QStringLiteral("40/70 white");
    // In a row x is the settling velocity and y the concentration. The z values 7 and 8 are there
    // only to be looked for later: they must not turn up on the page.
    p.settlingVelocityVsConcentration = {DVect3(0.02, 100.0, 7.0), DVect3(0.01, 400.0, 8.0)};
    const PageWrite w = writePages(model);
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    EXPECT_EQ(QByteArray("4.500000000e-01"), itemText(w.text, "proppant page", "particle diameter"));
    EXPECT_EQ(QByteArray("no"), itemText(w.text, "proppant page", "allow screen out"));
    EXPECT_EQ(QByteArray("2"), itemText(w.text, "proppant page", "effect of prop on slurry viscosity"));
    EXPECT_EQ(QByteArray("40/70 white"),
              itemText(w.text, "proppant page", "conductivity function of stress and concentration table name"));

    // Empty conductivity table: the prototype alone; two settling rows: two
    // numbered copies after the prototype, the third value nowhere.
    EXPECT_EQ(-1, w.text.indexOf("conductivity versus stress table group 1"));
    const int proto = w.text.indexOf("<group name=\"settling velocity vs concentration group\" prototype=\"yes\">");
    const int first = w.text.indexOf("<group name=\"settling velocity vs concentration group 1\">");
    const int second = w.text.indexOf("<group name=\"settling velocity vs concentration group 2\">");
    // indexOf gives -1 for a missing group. These three asserts establish that prototype and
    // copies exist and stand in order, which the mid calls below rely on for their positions and
    // lengths.
    ASSERT_GE(proto, 0);
    ASSERT_GT(first, proto);
    ASSERT_GT(second, first);
    // The tables are written twice in writePages, once by the full write and once by the page
    // writer. A single match shows that the second run left no doubled copy. Because the search
    // text has no closing quote, it would count a "group 10" too.
    EXPECT_EQ(1, w.text.count("settling velocity vs concentration group 1"));
    // Cutting the text at the start of the second copy keeps a value of row 2 from satisfying a
    // check on row 1.
    const QByteArray one = w.text.mid(first, second - first);
    EXPECT_NE(-1, one.indexOf("<item name=\"settling velocity\" type=\"double\">2.000000000e-02</item>"));
    EXPECT_NE(-1, one.indexOf("<item name=\"concentration\" type=\"double\">1.000000000e+02</item>"));
    // The second copy is taken up to the next "</group>", which is its own end as long as a copy
    // holds no nested group.
    const QByteArray two = w.text.mid(second, w.text.indexOf("</group>", second) - second);
    EXPECT_NE(-1, two.indexOf("<item name=\"settling velocity\" type=\"double\">1.000000000e-02</item>"));
    EXPECT_NE(-1, two.indexOf("<item name=\"concentration\" type=\"double\">4.000000000e+02</item>"));
    const int page = w.text.indexOf("<page name=\"proppant page\"");
    const QByteArray proppant = w.text.mid(page, w.text.indexOf("</page>", page) - page);
    // The search covers the whole page, so no other proppant value in this test may be 7 or 8.
    EXPECT_EQ(-1, proppant.indexOf("7.000000000e+00"));
    EXPECT_EQ(-1, proppant.indexOf("8.000000000e+00"));
}

TEST(SolutionFluidPages, cutTemplateGivesThePageText) {
    // Both tables share this text: a missing settling prototype is also reported under the
    // conductivity name. The doubled backslash is a single one in the message.
    const char* const protoError =
        "Invalid config file. Unable to retrieve prototype node from 'proppant\\Conductivity Vs Stress Group'.";
    // what only labels a failure. from is replaced by to in the template, so from must match the
    // template to the character, line breaks and indentation included; error is the complete
    // expected message.
    const struct {
        const char* what;
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"no Solution", "<page name=\"Solution\">", "<page name=\"solution\">",
         "Invalid config file. Unable to retrieve 'Solution' node from model"},
        {"no Solution properties", "<page name=\"Solution\">\n            <properties>",
         "<page name=\"Solution\">\n            <property>",
         "Invalid config file. Unable to retrieve 'Solution/properties' node from model"},
        {"no fluids", "<page name=\"fluids\">", "<page name=\"fluid\">",
         "Invalid config file. Unable to retrieve 'fluids' node from model"},
        {"no proppant page", "<page name=\"proppant page\">", "<page name=\"proppant\">",
         "Invalid config file. Unable to retrieve 'proppant page' node from model"},
        // The prototype test comes before the row count: an empty table fails.
        {"renamed conductivity prototype", "name=\"conductivity versus stress table group\"",
         "name=\"conductivity vs stress table group\"", protoError},
        {"renamed settling prototype", "name=\"settling velocity vs concentration group\"",
         "name=\"settling velocity group\"", protoError},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh template, so the cuts do not add up and the error comes
        // from one change alone.
        QByteArray templ = pagesTemplate();
        templ.replace(c.from, c.to);
        // A replace that finds nothing leaves the template as it was. This assert catches that, so
        // a case cannot run against an uncut template after the fixture's spelling changes.
        ASSERT_NE(pagesTemplate(), templ) << c.what;
        // A renamed properties element is closed under its new name.
        const int renamed = templ.indexOf("<property>");
        // 13 is the length of "</properties>". Renaming the closing tag as well keeps the XML well
        // formed, so the failure is the missing node and not a parse error. The search starts at
        // the renamed tag in order to reach the closing tag of the same page.
        if (renamed >= 0) templ.replace(templ.indexOf("</properties>", renamed), 13, "</property>");
        // A default model has no table rows, so the two prototype cases fail through the template
        // alone.
        ModelData model;
        const PageWrite w = writePages(model, templ);
        EXPECT_FALSE(w.ok) << c.what;
        EXPECT_EQ(QString::fromLatin1(c.error), w.error) << c.what;
    }
}

TEST(SolutionFluidPages, goldenPages) {
    ModelData model = solutionModel();
    model.fluid.sinkActive = true;
    model.fluid.sinkRadius = 2.0;
    model.fluid.sinkCoordinate = DVect3(-5.0, 0.0, -10.0);
    // The very small conductivities put negative two-digit exponents into the golden text, and two
    // rows here against one settling row give the tables different numbers of copies.
    model.proppant.conductivityVsStress = {DVect3(1.5e-12, 10.0, 0.0), DVect3(0.5e-12, 40.0, 0.0)};
    model.proppant.settlingVelocityVsConcentration = {DVect3(0.03, 120.0, 0.0)};
    const PageWrite w = writePages(model);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    // From the Solution page to the end of the proppant page's line.
    const int from = w.text.indexOf("  <page name=\"Solution\">");
    // 8 is the length of "</page>" plus its line break, so the cut ends just after that line and
    // the last line of the golden text is complete.
    const int to = w.text.indexOf("</page>\n", w.text.indexOf("<page name=\"proppant page\">")) + 8;
    ASSERT_GE(from, 0);
    const QByteArray pages = w.text.mid(from, to - from);
    EXPECT_TRUE(writertest::matchesGolden(QStringLiteral("solution-fluid-pages.golden.xml"), pages));
}

TEST(SolutionFluidPages, roundTripThroughThePageReaders) {
    ModelData model = solutionModel();
    model.fluid.fluidType = QStringLiteral("Linear Gel");
    model.fluid.baseFluidType = QStringLiteral("Water");
    model.fluid.cavitationPressure = 2.0e5;
    model.fluid.pressureBoundaryBottom = true;
    model.fluid.boundaryPressureBottom = 30.0;
    model.fluid.sinkFixedBoundary = true;
    model.fluid.sinkRadius = 1.5;
    model.fluid.sinkLength = 4.0;
    model.fluid.sinkDipDirection = 45.0;
    model.fluid.sinkCoordinate = DVect3(1.0, 2.0, 3.0);
    model.proppant.particleDensity = 2650.0;
    model.proppant.permeabilityMethod = 1;
    // The third component is not written to the page, so it has to be 0 here for the vectors read
    // back to compare equal.
    model.proppant.conductivityVsStress = {DVect3(2.0, 10.0, 0.0), DVect3(1.0, 50.0, 0.0)};
    model.proppant.settlingVelocityVsConcentration = {DVect3(0.05, 240.0, 0.0)};
    const PageWrite w = writePages(model);
    ASSERT_TRUE(w.ok) << w.error.toStdString();

    DataBase db;
    ASSERT_TRUE(writertest::parseWritten(db, w.text));
    ModelData back;
    back.length = 1.0;
    // The readers return a text that is empty on success, so isEmpty is the good case, unlike the
    // bool results of the writers. The target is a separate model, not the one that was written.
    ASSERT_TRUE(db.populateSolutionPage(&back).isEmpty());
    ASSERT_TRUE(db.populateFluidsPage(&back).isEmpty());
    ASSERT_TRUE(db.populateProppantPage(&back).isEmpty());

    // Doubles are compared exactly. That holds because the written form keeps ten significant
    // digits and the values chosen need no more: 9.80665 becomes 9.806650000e+00 and reads back as
    // the same double. A value such as one third would not survive this.
    EXPECT_EQ(2.5, back.modelResolution);
    EXPECT_TRUE(back.useFieldUnits);
    EXPECT_EQ(17, back.seedValue);
    EXPECT_EQ(25, back.clusterAverageUpdateInterval);
    EXPECT_EQ(1000, back.maxAdvectionStepsPerConductionStep);
    EXPECT_EQ(2, back.microseismicityEventType);
    EXPECT_EQ(0.125, back.stimulatedAreaConductivityThreshold);
    EXPECT_EQ(2.5e18, back.nodalForcesAccumulatorLimit);
    EXPECT_EQ(DVect3(-10.0, -5.0, -8.0), back.subgridExtent.lower());
    EXPECT_EQ(DVect3(1.0, 5.0, 0.5), back.subgridExtent.upper());
    EXPECT_EQ(DVect3(1.0, 2.0, 3.0), back.limitRangeVectFrom);
    EXPECT_EQ(DVect3(4.0, 5.0, 6.0), back.limitRangeVectTo);
    EXPECT_FALSE(back.limitRangeVectBool);
    EXPECT_EQ(9.80665, back.gravity);
    EXPECT_TRUE(back.calibrationMode);
    EXPECT_FALSE(back.spin);
    EXPECT_EQ(85.0, back.temperatureBcTop);

    const auto& f = back.fluid;
    EXPECT_EQ(QStringLiteral("Linear Gel"), f.fluidType);
    EXPECT_EQ(QStringLiteral("Water"), f.baseFluidType);
    EXPECT_EQ(2.0e5, f.cavitationPressure);
    EXPECT_TRUE(f.pressureBoundaryBottom);
    EXPECT_EQ(30.0, f.boundaryPressureBottom);
    EXPECT_TRUE(f.sinkFixedBoundary);
    EXPECT_EQ(1.5, f.sinkRadius);
    EXPECT_EQ(4.0, f.sinkLength);
    EXPECT_EQ(45.0, f.sinkDipDirection);
    EXPECT_EQ(DVect3(1.0, 2.0, 3.0), f.sinkCoordinate);

    const auto& p = back.proppant;
    EXPECT_EQ(2650.0, p.particleDensity);
    EXPECT_EQ(1, p.permeabilityMethod);
    // Two rows and not three: the prototype group that stays in the page must not be read as a
    // row. The size is asserted first because the next lines index into the vector.
    ASSERT_EQ(2u, p.conductivityVsStress.size());
    EXPECT_EQ(DVect3(2.0, 10.0, 0.0), p.conductivityVsStress[0]);
    EXPECT_EQ(DVect3(1.0, 50.0, 0.0), p.conductivityVsStress[1]);
    // One written row comes back as one, again without the prototype.
    ASSERT_EQ(1u, p.settlingVelocityVsConcentration.size());
    EXPECT_EQ(DVect3(0.05, 240.0, 0.0), p.settlingVelocityVsConcentration[0]);
}
