// The import readers against small files: the joint sets, zones and DFN
// sets they give, and a table of malformed inputs with their messages.

#include "imports/BlockModelReader.h"
#include "imports/DfnXmlReader.h"
#include "imports/ImportLines.h"
#include "imports/JointTextReader.h"

#include "support/MessageBoxNotices.h"

#include "ModalAnswer.h"

#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using morvellattice::JointSetDFN;
using morvellattice::JointSetRect;
using morvellattice::JointSetStat;
using morvellattice::ModelData;

namespace {

// Feeds either joint reader from memory. Both return the same result type: on success a set and
// its joint count, on failure a null set and an error that may quote values.fileName.
JointReadResult readJoints(bool rectangular, const QByteArray& text, const JointImportValues& values = {}) {
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return rectangular ? readRectangularJointFile(buffer, values) : readStatisticalJointFile(buffer, values);
}

// The name is passed separately because a buffer has none; it turns up in the reader's messages.
BlockModelRead readBlocks(const QByteArray& text, const BlockModelUnits& units = {}) {
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return readBlockModel(buffer, QStringLiteral("blocks.txt"), units);
}

QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& text) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    // EXPECT and not ASSERT, because a fatal assertion can be used only in functions that return
    // void.
    EXPECT_TRUE(f.open(QFile::WriteOnly));
    f.write(text);
    return path;
}

// Compares component by component with a small tolerance, since scaled values need not be exact;
// the index is printed to show which one is off.
void expectNear(const DVect3& a, const DVect3& b) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-12) << i;
}

} // namespace

// A rectangular joint is a line of 13 fields: four corners of three coordinates, then the
// aperture. The corners stay as in the file, and the reference point is kept beside them as the
// set's translation.
TEST(JointTextReader, rectangularLinesBecomeFracturesWithTheReferenceAsTranslation) {
    JointImportValues values;
    values.fileName = QStringLiteral("rect.csv");
    values.referencePoint = DVect3(100, 200, 300);
    values.tensileStrength = 2;
    values.friction = 30;
    values.impermeable = true;
    // The heading may have any number of fields. The joint lines mix commas, semicolons, a tab,
    // blanks and a CRLF ending. Adjacent separators count as one, so "5,,5,5" is the corner (5, 5,
    // 5) and the second line still has 13 fields.
    const JointReadResult r = readJoints(true,
                                         "x1 y1 z1 any number of header fields\n"
                                         "0,0,0, 1,0,0;1,1,0\t0 1 0 0.001\r\n"
                                         "5,,5,5 6 5 5 6 6 5 5 6 5 abc\n",
                                         values);
    ASSERT_TRUE(r.set) << r.error.toStdString();
    EXPECT_EQ(2, r.count);
    auto* set = dynamic_cast<JointSetRect*>(r.set.get());
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(QStringLiteral("Imported 2 rectangular joints"), set->label);
    EXPECT_EQ("Imported 2 rectangular joints", set->description);
    EXPECT_EQ(QStringLiteral("rect.csv"), set->filename);
    expectNear(DVect3(100, 200, 300), set->translation);
    EXPECT_EQ(2.0, set->tensileStrength);
    EXPECT_EQ(30.0, set->friction);
    EXPECT_TRUE(set->impermeable);
    ASSERT_EQ(2, set->fractures.size());
    // Fractures are numbered from 1 in file order.
    EXPECT_EQ(1, set->fractures[0].id);
    EXPECT_EQ(2, set->fractures[1].id);
    ASSERT_EQ(4, set->fractures[0].vertexes.size());
    // The third corner, still without the reference point added.
    expectNear(DVect3(1, 1, 0), set->fractures[0].vertexes[2]);
    EXPECT_EQ(0.001, set->fractures[0].aperture);
    expectNear(DVect3(5, 5, 5), set->fractures[1].vertexes[0]);
    EXPECT_EQ(0.0, set->fractures[1].aperture); // not a number
    EXPECT_EQ(0.0, set->fractures[1].normalStiffness);
}

// The second line gives the number of joints, and that many lines are read after it. Unlike the
// rectangular reader, this one adds the reference point and the rotations to each joint, though
// the set keeps them as well.
TEST(JointTextReader, statisticalLinesBecomeSingleJointsMovedAndTurned) {
    JointImportValues values;
    values.fileName = QStringLiteral("stat.txt");
    values.description = QStringLiteral("Smooth (0.6)");
    values.aperture = morvellattice::Distribution(0.0002, 0.0, QString());
    values.referencePoint = DVect3(100, 200, 300);
    values.dipRotation = 20;
    values.dipDirectionRotation = 20;
    values.cohesion = 1.5;
    // From "2 more fields" the leading number counts, so the third line after it is not read.
    // After the eight required fields comes one that is passed over, then normal stiffness, shear
    // stiffness, dilation angle and zero dilation slip; the 99 beyond them is ignored.
    const JointReadResult r = readJoints(false,
                                         "label id x y z dip dipdir radius\n"
                                         "2 more fields\n"
                                         "first 7 1 2 3 80 350 5 - 11 12 13 14 99\n"
                                         "second 8 0 0 0 10 20 3 -\n"
                                         "ignored line\n",
                                         values);
    ASSERT_TRUE(r.set) << r.error.toStdString();
    EXPECT_EQ(2, r.count);
    auto* set = dynamic_cast<JointSetStat*>(r.set.get());
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(QStringLiteral("first"), set->label);
    EXPECT_EQ(20.0, set->dipRotation);
    expectNear(DVect3(100, 200, 300), set->translation);
    ASSERT_EQ(2u, set->singleJoints.size());
    const JointSetStat& a = set->singleJoints[0];
    EXPECT_EQ(QStringLiteral("first"), a.label);
    EXPECT_EQ("Smooth (0.6)", a.description);
    // (1, 2, 3) from the file plus the reference (100, 200, 300).
    expectNear(DVect3(101, 202, 303), a.referencePoint);
    // The rotations are plain sums that are not brought back into a range: 80 + 20 = 100 and 350 +
    // 20 = 370.
    EXPECT_EQ(100.0, a.dipAngle.val());
    EXPECT_EQ(370.0, a.dipDirection.val());
    EXPECT_EQ(5.0, a.radius.val());
    EXPECT_EQ(QString(), a.radius.distribution());
    // Aperture and cohesion come from the import values, as the file has no column for them.
    EXPECT_EQ(0.0002, a.aperture.val());
    EXPECT_EQ(1.5, a.cohesion);
    EXPECT_EQ(11.0, a.normalStiffness);
    EXPECT_EQ(12.0, a.shearStiffness);
    EXPECT_EQ(13.0, a.dilationAngle);
    EXPECT_EQ(14.0, a.zeroDilationSlip);
    const JointSetStat& b = set->singleJoints[1];
    EXPECT_EQ(QStringLiteral("second"), b.label);
    // The second line ends before the optional numbers, which then count as 0.
    EXPECT_EQ(0.0, b.normalStiffness);
    EXPECT_EQ(0.0, b.zeroDilationSlip);
}

TEST(JointTextReader, malformedFilesAreRefusedWithTheirMessage) {
    struct Case {
        bool rectangular;
        const char* text;
        const char* message;
    };
    const QString line = QStringLiteral("0 0 0 1 0 0 1 1 0 0 1 0 0.001\n");
    const Case cases[] = {
        {true, "header only\n", "The number of lines read from the file is 0. The file mist read at least 2 lines"},
        {true, "h\n0 0 0 1 0 0 1 1 0 0 1 0 1\n\n0 0 0 1 0 0 1 1 0 0 1 0 1\n",
         "The number of joints informed (3) does not match the number of joints read (2)"},
        {true, "h\n0 0 0 1 0 0 1 1 0 0 1 0\n",
         "File may be corrupted: Read 12 columns from file. Expecting 13 columns\nFile f.csv, line 2"},
        {true, "h\n0 0 0 1 0 0 1 1 0 0 1 0 1\n0 0 0 1 0 0 1 1 0 0 1 0 1 1\n",
         "File may be corrupted: Read 14 columns from file. Expecting 13 columns\nFile f.csv, line 3"},
        {false, "h\n", "File may be corrupted, expecting second line"},
        {false, "h\n3.0\n", "The number of joints read from the file is zero"},
        {false, "h\n-2\n", "The number of joints informed (-2) does not match the number of joints read (0)"},
        {false, "h\n5\na 1 0 0 0 1 2 3\nb 2 0 0 0 1 2 3\nc 3 0 0 0 1 2 3\n",
         "Line 6 has only 0 columns. Expecting at least 8 columns per line. File may be corrupted"},
        {false, "h\n2\na 1 0 0 0 1 2 3\nb x 0 0 0 1 2 3\n", "ID of Joint 4 is invalid (zero). File may be corrupted"},
        {false, "h\n3\na 1 0 0 0 1 2 3\n\nc 3 0 0 0 1 2 3\n",
         "Line 4 has only 0 columns. Expecting at least 8 columns per line. File may be corrupted"},
    };
    JointImportValues values;
    values.fileName = QStringLiteral("f.csv");
    for (const Case& c : cases) {
        const JointReadResult r = readJoints(c.rectangular, c.text, values);
        // A refused file gives no partial set, even when good joints came before the bad line.
        EXPECT_EQ(nullptr, r.set) << c.text;
        EXPECT_EQ(0, r.count);
        EXPECT_EQ(QString::fromUtf8(c.message), r.error) << c.text;
    }
    // A line past the cap (a wrong pick, such as a binary file) is refused by its number.
    const QByteArray longLine = "h\n" + QByteArray(int(imports::maxLineBytes) + 1, '0');
    for (bool rectangular : {true, false})
        EXPECT_EQ(QStringLiteral("Line 2 of file f.csv is too long."), readJoints(rectangular, longLine, values).error);
}

// Centroids are multiplied by the coordinate factor, so 10 becomes 3.048. Stresses are multiplied
// by the stress factor, and the reference stress is then taken off the three normal components:
// 100 * 6894.757 - 1e6 = -310524.3. Shear stresses are scaled but not reduced.
TEST(BlockModelReader, zonesAreConvertedToSiWithTheReferenceStressTakenOff) {
    BlockModelUnits units;
    units.coordinate = 0.3048;
    units.stress = 6894.757;
    units.referenceStress = 1e6;
    // Lines ahead of the heading are skipped; the heading is recognised by its sxx column, in
    // capitals or not. A zone has 11 fields: number, three coordinates, six stresses and the
    // material.
    const BlockModelRead r = readBlocks("Tarqa3D export\nzones of the run\n\n"
                                        "ID, X, Y, Z, SXX, SYY, SZZ, SXY, SXZ, SYZ, GROUP\r\n"
                                        "7, 10,20 ;30 100 200 300 1 2 3 Sandstone\r\n"
                                        "8 0 0 0 x 0 0 y 0 0 sandstone\n"
                                        "9 -10 5 1 0 0 0 0 0 0 Sandstone extra\n",
                                        units);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(3u, r.zones.size());
    const morvellattice::BlockModelZone& z = r.zones[0];
    EXPECT_EQ(7, z.zoneNumber);
    expectNear(DVect3(3.048, 6.096, 9.144), z.centroid);
    EXPECT_NEAR(100 * 6894.757 - 1e6, z.normalStress.x(), 1e-9);
    EXPECT_NEAR(300 * 6894.757 - 1e6, z.normalStress.z(), 1e-9);
    expectNear(DVect3(6894.757, 2 * 6894.757, 3 * 6894.757), z.shearStress);
    EXPECT_EQ(QStringLiteral("Sandstone"), z.lithology);
    EXPECT_EQ(-1e6, r.zones[1].normalStress.x()); // letters count 0
    EXPECT_EQ(0.0, r.zones[1].shearStress.x());
    EXPECT_EQ(9, r.zones[2].zoneNumber); // the last line keeps its first 11 fields
    // Materials are listed once each and told apart by case, so the third zone's Sandstone adds
    // nothing.
    EXPECT_EQ((QStringList{QStringLiteral("Sandstone"), QStringLiteral("sandstone")}), r.materials);
    // The extent spans the converted centroids. The third zone gives the lower x with -10 *
    // 0.3048, the second the zeros, and the first the whole upper corner.
    expectNear(DVect3(-3.048, 0, 0), r.extent.lower());
    expectNear(DVect3(3.048, 6.096, 9.144), r.extent.upper());
}

// A heading that ends the file is a valid file without zones, and its extent is empty rather than
// a point at the origin.
TEST(BlockModelReader, aHeaderAsLastLineGivesNoZoneAndATrailingEmptyLineChangesNothing) {
    const BlockModelRead none = readBlocks("id x y z sxx");
    EXPECT_TRUE(none.ok);
    EXPECT_TRUE(none.zones.empty());
    EXPECT_TRUE(none.extent.isEmpty());
    // An empty line is harmless at the end of the file, whereas one between two zones is refused
    // for having 0 columns.
    const BlockModelRead ended = readBlocks("sxx\n1 0 0 0 0 0 0 0 0 0 Rock\n\n");
    EXPECT_TRUE(ended.ok);
    EXPECT_EQ(1u, ended.zones.size());
}

TEST(BlockModelReader, malformedFilesAreRefusedWithTheirMessage) {
    struct Case {
        const char* text;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "Error", "Unable to read from file blocks.txt."},
        {"title\nid x y z\n1 2 3\n", "Error reading BlockModel file",
         "There is no sxx column in the header of the file"},
        {"t\nSxx\n1 0 0 0 0 0 0 0 0 0 Rock\n\n2 0 0 0 0 0 0 0 0 0 Rock\n", "Error reading BlockModel file",
         "Invalid file format. File blocks.txt has 0 columns on line 4. Expecting 11 columns"},
        {"sxx\n1 0 0 0 0 0 0 0 0 0 Rock 12\n2 0 0 0 0 0 0 0 0 0 Rock\n", "Error reading BlockModel file",
         "Invalid file format. File blocks.txt has 12 columns on line 2. Expecting 11 columns"},
    };
    for (const Case& c : cases) {
        const BlockModelRead r = readBlocks(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        // The third row has a good zone before the empty line, and that zone is dropped as well.
        EXPECT_TRUE(r.zones.empty());
        EXPECT_EQ(QString::fromUtf8(c.title), r.title) << c.text;
        EXPECT_EQ(QString::fromUtf8(c.message), r.error) << c.text;
    }
    const BlockModelRead tooLong = readBlocks("sxx\n" + QByteArray(int(imports::maxLineBytes) + 1, '1'));
    EXPECT_FALSE(tooLong.ok);
    EXPECT_EQ(QStringLiteral("Line 2 of file blocks.txt is too long."), tooLong.error);
}

namespace {

// Two joints blocks with 2 and 3 joints give 5 sets. The sample covers a nested element to be
// skipped, one joint with its properties filled in, a triangle with coordinates left out, empty
// joints, and "yes" in two spellings. Keep the pair of empty joints and its indentation as they
// are: the test for bad files searches for exactly that text to cut the sample short.
const char versionedDfn[] = R"(<?xml version="1.0"?>
<morvel-dfn>
  <version>1.0.0</version>
  <comment><nested>skipped</nested></comment>
  <joints>
    <joint>
      <set_id>4</set_id>
      <description>Fault A</description>
      <aperture>0.002</aperture>
      <tensile_strength>1.5</tensile_strength>
      <cohesion>2</cohesion>
      <normal_stiffness>30</normal_stiffness>
      <shear_stiffness>10</shear_stiffness>
      <friction>35</friction>
      <dilation_angle>5</dilation_angle>
      <zero_dilation_slip>0.01</zero_dilation_slip>
      <impermeable>yes</impermeable>
      <x>1</x><y>2</y><z>3</z>
      <triangle><x2>4</x2><y2>5</y2><z2>6</z2><x3>7</x3><y3>8</y3><z3>9</z3><joint_id>1</joint_id></triangle>
      <triangle><x1>9</x1><x2>1</x2></triangle>
    </joint>
    <joint/>
  </joints>
  <joints>
    <joint><impermeable>Yes</impermeable></joint>
    <joint/>
    <joint/>
  </joints>
</morvel-dfn>
)";

// Reads path into model and answers the report dialog; the report's text.
bool readDfn(ModelData& model, const QString& path, QStringList* report = nullptr) {
    DfnXmlReader reader(&model);
    // Installed before the read, because a successful read shows its report in a modal dialog and
    // does not return until that is closed.
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("OK")); });
    const bool ok = reader.read(path, nullptr);
    if (report) *report = reader.report();
    return ok;
}

} // namespace

// Ids continue from the model's counter, 10 here, so the five sets become 11 to 15 and the counter
// ends at 15. The set_id 4 in the file does not serve as itemId.
TEST(DfnXmlReader, versionedFileAddsOneSetPerJointWithConsecutiveIds) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "dfn.xml", versionedDfn);
    ModelData model;
    model.lastJointSetId = 10;
    QStringList report;
    ASSERT_TRUE(readDfn(model, path, &report));
    EXPECT_EQ((QStringList{QString(), QStringLiteral("Read 5 DFN joints from file %1").arg(path)}), report);
    ASSERT_EQ(5u, model.jointSets.size());
    EXPECT_EQ(15, model.lastJointSetId);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(int(11 + i), model.jointSets[i]->itemId);
        EXPECT_EQ(QStringLiteral("XML"), model.jointSets[i]->label);
        EXPECT_EQ(path, model.jointSets[i]->filename);
    }
    // The model keeps its sets by base class pointer; the cast gives access to the aperture and
    // triangles of the DFN type.
    auto* a = dynamic_cast<JointSetDFN*>(model.jointSets[0]);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ("Fault A", a->description);
    EXPECT_EQ(0.002, a->aperture.val());
    EXPECT_EQ(QString(), a->aperture.distribution());
    EXPECT_EQ(1.5, a->tensileStrength);
    EXPECT_EQ(2.0, a->cohesion);
    EXPECT_EQ(30.0, a->normalStiffness);
    EXPECT_EQ(10.0, a->shearStiffness);
    EXPECT_EQ(35.0, a->friction);
    EXPECT_EQ(5.0, a->dilationAngle);
    EXPECT_EQ(0.01, a->zeroDilationSlip);
    EXPECT_TRUE(a->impermeable);
    expectNear(DVect3(1, 2, 3), a->referencePoint);
    ASSERT_EQ(2u, a->triangles.size());
    expectNear(DVect3(4, 5, 6), a->triangles[0].point1);
    expectNear(DVect3(7, 8, 9), a->triangles[0].point2);
    // The second triangle has x1 and x2. Its point1 is built from x2, so the 9 in x1 does not show
    // up there, and coordinates that are left out are 0.
    expectNear(DVect3(1, 0, 0), a->triangles[1].point1);
    expectNear(DVect3(0, 0, 0), a->triangles[1].point2);
    auto* empty = dynamic_cast<JointSetDFN*>(model.jointSets[1]);
    // A joint without an aperture element gets 0.0001 with a gauss distribution, whereas the
    // aperture read from the file above carries no such name.
    EXPECT_EQ(0.0001, empty->aperture.val());
    EXPECT_EQ(QStringLiteral("gauss"), empty->aperture.distribution());
    EXPECT_TRUE(empty->triangles.empty());
    // This is the first joint of the second block. Its "Yes" does not count, as the comparison is
    // case-sensitive.
    EXPECT_FALSE(model.jointSets[2]->impermeable);
}

// A file that fails must leave neither sets nor a moved id counter behind, and the user is told
// once, in a message box.
TEST(DfnXmlReader, badFilesAreReportedAndLeaveTheModelAsItWas) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray text;
        // Left empty where the message ends in the XML parser's own words, which are not compared.
        QString tail; // of the parse error, with %1 the path
    };
    QByteArray cut(versionedDfn);
    // The cut falls in the second joints block, after three complete joints. The parser fails
    // there, so the sets already read have to be given up.
    cut.truncate(cut.indexOf("<joint/>\n    <joint/>"));
    // The version must match exactly: neither 1.0 nor 1.0.0 with a leading blank will do. The root
    // element's name is case-sensitive.
    const Case cases[] = {
        {"v10.xml", "<morvel-dfn><v>1.0</v><joints><j/></joints></morvel-dfn>",
         QStringLiteral(":\nThe file %1 is not version 1.0.0 file.")},
        {"blank.xml", "<morvel-dfn><v> 1.0.0</v></morvel-dfn>",
         QStringLiteral(":\nThe file %1 is not version 1.0.0 file.")},
        {"root.xml", "<MORVEL-DFN><v>1.0.0</v></MORVEL-DFN>",
         QStringLiteral(":\nThe namespace 'MORVEL-DFN' found in file %1 is not supported.")},
        {"cut.xml", cut, QString()},
        {"empty.xml", "", QString()},
        {"text.xml", "just some text\n", QString()},
    };
    for (const Case& c : cases) {
        const QString path = writeFile(dir, c.name, c.text);
        ModelData model;
        // Has to exist before the read, which reports a failure through a message box.
        MessageBoxNotices notices;
        DfnXmlReader reader(&model);
        EXPECT_FALSE(reader.read(path, nullptr)) << c.name;
        EXPECT_TRUE(model.jointSets.empty()) << c.name;
        EXPECT_EQ(0, model.lastJointSetId);
        EXPECT_EQ(QStringList{QStringLiteral("Error reading DFN data")}, notices.titles) << c.name;
        EXPECT_TRUE(reader.errorText().startsWith(QStringLiteral("Parse error in file %1 at line ").arg(path)))
            << reader.errorText().toStdString();
        if (!c.tail.isEmpty()) {
            EXPECT_TRUE(reader.errorText().endsWith(c.tail.arg(path))) << reader.errorText().toStdString();
        }
    }
    ModelData model;
    MessageBoxNotices notices;
    DfnXmlReader reader(&model);
    // A file that cannot be opened has a message of its own, without a line number.
    EXPECT_FALSE(reader.read(dir.filePath(QStringLiteral("missing.xml")), nullptr));
    EXPECT_TRUE(
        reader.errorText().startsWith(QStringLiteral("Cannot read file %1:\n").arg(dir.filePath("missing.xml"))));
}

// Truncated files leave out the joint properties, so a dialog asks for them. Its tick carries the
// answer over to the joints that follow.
TEST(DfnXmlReader, truncatedJointsAskOnceWhenTheAnswerAppliesToTheNext) {
    QTemporaryDir dir;
    // Four joint_triangles elements, of which three count: the one inside <other> is skipped
    // together with its parent.
    const QString path = writeFile(dir, "trunc.xml", R"(<joints_truncated>
  <joint_triangles><aperture>0.003</aperture><x>1</x><triangle><x2>1</x2></triangle></joint_triangles>
  <other><joint_triangles/></other>
  <joint_triangles/>
  <joint_triangles><description>not read</description></joint_triangles>
</joints_truncated>)");
    ModelData model;
    int asked = 0;
    QString title;
    QTimer answers;
    // Two kinds of dialog come up during a single read, so a repeating timer tells them apart by
    // title. The report's title ends in a blank, which the comparison needs.
    QObject::connect(&answers, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (w->windowTitle() == QStringLiteral("Import DFN issues ")) {
            modal::press(w, QStringLiteral("OK"));
            return;
        }
        ++asked;
        title = w->windowTitle();
        EXPECT_EQ(1, w->findChild<QComboBox*>(QStringLiteral("descriptionCb"))->count()); // "User Defined" only
        w->findChild<QDoubleSpinBox*>(QStringLiteral("frictionDsb"))->setValue(30);
        w->findChild<QDoubleSpinBox*>(QStringLiteral("tensileStrengthDsb"))->setValue(2);
        w->findChild<QDoubleSpinBox*>(QStringLiteral("dilationAngleDsb"))->setValue(4);
        // This tick spares the remaining joints the question; without it the dialog would come up
        // again for the next one.
        w->findChild<QCheckBox*>(QStringLiteral("getJointInfoChkBox"))->setChecked(true);
        w->findChild<QPushButton*>(QStringLiteral("okBt"))->click();
    });
    answers.start(10);
    DfnXmlReader reader(&model);
    ASSERT_TRUE(reader.read(path, nullptr));
    EXPECT_EQ(1, asked);
    EXPECT_EQ(QStringLiteral("JointStats Data - Joint Number 1"), title);
    ASSERT_EQ(3u, model.jointSets.size());
    // All three sets carry the values typed once. The last one shows "User Defined" too, so the
    // description in its element is not used.
    for (const auto* set : model.jointSets) {
        EXPECT_EQ("User Defined", set->description);
        EXPECT_EQ(30.0, set->friction);
        EXPECT_EQ(2.0, set->tensileStrength);
        EXPECT_EQ(4.0, set->dilationAngle);
        EXPECT_EQ(0.0, set->normalStiffness);
        EXPECT_FALSE(set->impermeable);
    }
    // What the file does provide, the aperture and the reference point, is kept beside the values
    // from the dialog.
    EXPECT_EQ(0.003, model.jointSets[0]->aperture.val());
    expectNear(DVect3(1, 0, 0), model.jointSets[0]->referencePoint);
}

// Counterpart of the test before: the box is ticked, but the dialog is left by escape. An answer
// counts only when confirmed with OK, so the second joint asks again.
TEST(DfnXmlReader, aClosedPropertiesDialogAsksAgainForTheNextJoint) {
    QTemporaryDir dir;
    const QString path =
        writeFile(dir, "trunc2.xml", "<joints_truncated><joint_triangles/><joint_triangles/></joints_truncated>");
    ModelData model;
    int asked = 0;
    QTimer answers;
    QObject::connect(&answers, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (w->windowTitle() == QStringLiteral("Import DFN issues ")) {
            modal::press(w, QStringLiteral("OK"));
            return;
        }
        ++asked;
        w->findChild<QCheckBox*>(QStringLiteral("getJointInfoChkBox"))->setChecked(true);
        modal::escape(w); // closed without OK: the tick does not count
    });
    answers.start(10);
    DfnXmlReader reader(&model);
    ASSERT_TRUE(reader.read(path, nullptr));
    EXPECT_EQ(2, asked);
    // Closing the dialog does not stop the import. Both joints are added, with an empty
    // description and zero friction.
    ASSERT_EQ(2u, model.jointSets.size());
    EXPECT_EQ("", model.jointSets[1]->description);
    EXPECT_EQ(0.0, model.jointSets[1]->friction);
}
