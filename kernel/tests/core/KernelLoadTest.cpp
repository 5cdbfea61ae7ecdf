// Project loading through the kernel: the cube with its well read from a
// project file gives the description the lattice tests build in code, and
// it initialises and cycles; CR LF files read alike; a refused version, a
// damaged file, a file cut at any byte, a value not of its item's kind or a
// file larger than any project fails in the first entry and loads nothing;
// an unknown item name is a warning.

#include "KernelTestSupport.h"

#include "model/ImportedJointSets.h"
#include "study/BatchSimulation.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <sstream>

using morvellattice::BatchSimulation;
using morvellattice::ModelData;

namespace {

QString fixturePath(const char* name) { return QStringLiteral(DRAVO_PROJECT_FIXTURES "/loader/") + name; }

QByteArray fixture(const char* name) {
    QFile f(fixturePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QStringList load(morvellattice::Kernel& k, const QByteArray& bytes, ModelData& m, BatchSimulation& b) {
    QBuffer buffer;
    buffer.setData(bytes);
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    return k.loadXmlFile(buffer, &m, &b, nullptr);
}

// What the cube description holds, as text, for comparing two loads.
std::string summary(const ModelData& m) {
    std::ostringstream o;
    o << m.modelType << ' ' << m.length << ' ' << m.width << ' ' << m.height << ' ' << m.modelResolution << ' '
      << m.useVoronoi << ' ' << m.material << ' ' << m.materials.size() << ' ' << m.fluidFlowOption << ' '
      << m.fluid.fluidType.toStdString() << ' ' << m.proppant.particleDensity << ' ' << m.thermalActive << ' '
      << m.initialRockTemperature << ' ' << m.initialInjectedFluidTemperature << ' ' << m.jointSets.size() << ' '
      << m.boreholes.size() << ' ' << m.histories.size() << ' ' << m.gravity;
    for (const auto& w : m.boreholes)
        o << ' ' << w.name.toStdString() << ' ' << w.segments.size() << ' ' << w.injectionRates.size();
    return o.str();
}

TEST(KernelLoad, CubeWithWellLoadsInitialisesAndCycles) {
    kerneltest::KernelScope s;
    ModelData loaded;
    BatchSimulation batch;
    const QStringList messages = s.kernel->loadXmlFile(fixturePath("cube-well.xml"), &loaded, &batch, nullptr);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(QStringList{QString()}, messages) << messages.join('\n').toStdString();

    ModelData expected;
    facadetest::describeCubeWithWell(expected);
    EXPECT_EQ(summary(expected), summary(loaded));
    const morvellattice::MaterialProperty& rock = loaded.materials.at("rock");
    EXPECT_EQ(2650.0, rock.density);
    EXPECT_EQ(2e10, rock.youngsModulus);
    EXPECT_EQ(0.25, rock.poissonsRatio);
    EXPECT_EQ(0.001, loaded.fluids.at("Water").viscosity);

    const auto* joint = dynamic_cast<const morvellattice::JointSetDFN*>(loaded.jointSets.at(0));
    ASSERT_NE(nullptr, joint);
    const auto* want = dynamic_cast<const morvellattice::JointSetDFN*>(expected.jointSets.at(0));
    EXPECT_EQ(want->referencePoint, joint->referencePoint);
    ASSERT_EQ(1u, joint->triangles.size());
    EXPECT_EQ(want->triangles[0].point1, joint->triangles[0].point1);
    EXPECT_EQ(want->triangles[0].point2, joint->triangles[0].point2);

    const auto& well = loaded.boreholes.at(0);
    const auto& wantWell = expected.boreholes.at(0);
    EXPECT_EQ(wantWell.radius, well.radius);
    const auto& seg = well.segments.at(0);
    EXPECT_EQ(wantWell.segments[0].type, seg.type);
    EXPECT_EQ(wantWell.segments[0].start, seg.start);
    EXPECT_EQ(wantWell.segments[0].end, seg.end);
    ASSERT_EQ(1u, seg.clusters.size());
    const auto& c = seg.clusters[0];
    EXPECT_EQ(DVect3(-0.5, 0.0, -0.5), DVect3(c.originEast, c.originNorth, c.originUp));
    EXPECT_EQ(0.35, c.radius);
    EXPECT_EQ(QStringLiteral("Stage 1"), c.stageName);
    const auto& row = well.injectionRates.at(0);
    const auto& wantRow = wantWell.injectionRates[0];
    EXPECT_EQ(wantRow.startTime, row.startTime);
    EXPECT_EQ(wantRow.finishTime, row.finishTime);
    EXPECT_EQ(wantRow.boundaryConditionType, row.boundaryConditionType);
    EXPECT_EQ(wantRow.initialValue, row.initialValue);
    EXPECT_EQ(wantRow.finalValue, row.finalValue);
    EXPECT_EQ(wantRow.fluidType, row.fluidType);
    EXPECT_EQ(wantRow.stageName, row.stageName);
    EXPECT_EQ(expected.histories.at(0).type, loaded.histories.at(0).type);
    EXPECT_EQ(expected.histories[0].location, loaded.histories.at(0).location);

    // The sub-lattice covers the model box when the file gives no extent.
    EXPECT_EQ(DVect3(-1.0, -0.5, -1.0), loaded.subgridExtent.lower());
    EXPECT_EQ(DVect3(0.0, 0.5, 0.0), loaded.subgridExtent.upper());
    EXPECT_EQ(QStringLiteral("runs"), batch.savedFilesDirectory);
    ASSERT_EQ(1u, batch.items.size());

    EXPECT_EQ(QString(), s.kernel->run(&loaded, s.mechanical(1e-4), {}));
    EXPECT_GT(s.kernel->stepCount(), 0u);
    EXPECT_GT(s.kernel->getNNodes(), 0);
}

TEST(KernelLoad, CrLfLineEndsReadAsLf) {
    kerneltest::KernelScope s;
    const QByteArray lf = fixture("cube-well.xml");
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    ModelData a, b;
    BatchSimulation ba, bb;
    const QStringList ma = load(*s.kernel, lf, a, ba);
    const QStringList mb = load(*s.kernel, crlf, b, bb);
    EXPECT_EQ(ma, mb);
    EXPECT_EQ(summary(a), summary(b));
    EXPECT_EQ(ba.items.size(), bb.items.size());
    EXPECT_EQ(ba.savedFilesBaseName, bb.savedFilesBaseName);

    // A second project loaded into the same description replaces the first
    // (the readers append to the lists of a cleared description).
    const QStringList again = load(*s.kernel, crlf, a, ba);
    EXPECT_EQ(ma, again);
    EXPECT_EQ(summary(b), summary(a));
    EXPECT_EQ(1u, ba.items.size());
    EXPECT_EQ(QString::fromLatin1(ModelData::defaultSpringModel), a.springModel);
}

// Nothing of a failed load reaches the description or the batch steps.
void expectNothingLoaded(const ModelData& m, const BatchSimulation& b) {
    EXPECT_TRUE(m.boreholes.empty());
    EXPECT_TRUE(m.materials.empty());
    EXPECT_TRUE(m.jointSets.empty());
    EXPECT_EQ(0, m.modelType);
    EXPECT_EQ(QStringLiteral("kept"), b.savedFilesDirectory);
}

TEST(KernelLoad, RefusedAndDamagedFiles) {
    kerneltest::KernelScope s;
    const QByteArray whole = fixture("cube-well.xml");
    QByteArray noVersion = whole, legacy = whole, badVersion = whole, entity = whole, tagMismatch = whole;
    noVersion.replace("<DUVoduruded version=\"2.0.0\">", "<DUVoduruded>");
    badVersion.replace("version=\"2.0.0\"", "version=\"3.0.0\"");
    legacy = "<?xml version=\"1.0\"?>\n<Veltaconfig><mainrock>1</mainrock></Veltaconfig>\n";
    entity.replace("<DUVoduruded", "<!DOCTYPE d [<!ENTITY e \"x\">]>\n<DUVoduruded");
    tagMismatch.replace("</page>\n    <page name=\"proppant page\">", "</pages>\n    <page name=\"proppant page\">");
    const QString version = QStringLiteral("XML Configuration file has an incorrect version.");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString first; // empty: a parse error text is expected
    } cases[] = {
        {"no version", noVersion, version},
        {"legacy root", legacy, version},
        {"version 3.0.0", badVersion, QString()},
        {"empty file", QByteArray(), QString()},
        {"entity declaration", entity, QString()},
        {"mismatched tag", tagMismatch, QString()},
        {"not XML", "this is no project file", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData m;
        BatchSimulation b;
        b.savedFilesDirectory = QStringLiteral("kept");
        const QStringList messages = load(*s.kernel, c.bytes, m, b);
        ASSERT_EQ(1, messages.size()) << messages.join('\n').toStdString();
        if (c.first.isEmpty())
            EXPECT_TRUE(messages[0].contains(QLatin1String(": parse error at line "))) << messages[0].toStdString();
        else
            EXPECT_EQ(c.first, messages[0]);
        expectNothingLoaded(m, b);
    }
    // The parse errors are the loader's result only: shown once, by its caller.
    EXPECT_TRUE(s.output.errors.isEmpty()) << s.output.errors.join('\n').toStdString();
    ModelData m;
    BatchSimulation b;
    const QStringList missing = s.kernel->loadXmlFile(s.path("absent.xml"), &m, &b, nullptr);
    ASSERT_EQ(1, missing.size());
    EXPECT_TRUE(missing[0].startsWith(QLatin1String("Unable to open the project file"))) << missing[0].toStdString();
}

// A value that is not of its item's kind fails the load with that one text,
// shown by no one else; so do the item names the template does not know,
// each with its line, page and record.
TEST(KernelLoad, ValuesNotOfTheirKindAndUnknownNames) {
    kerneltest::KernelScope s;
    const QByteArray whole = fixture("cube-well.xml");
    struct Case {
        const char* item;
        const char* edited;
        const char* first; // the one entry of a failed load; empty: loaded
    } const cases[] = {
        {"<item name=\"youngs modulus\" type=\"double\">2e10</item>",
         "<item name=\"youngs modulus\" type=\"double\">2.0OOe+10</item>",
         "Line 12, page 'rock', record 'rock': the item 'youngs modulus' has the value '2.0OOe+10', which is not a "
         "number."},
        {"<item name=\"fluid flow option\" type=\"bool\">yes</item>",
         "<item name=\"fluid flow option\" type=\"bool\">yess</item>",
         "Line 115, page 'Solution': the item 'fluid flow option' has the value 'yess', which is not a flag word (yes "
         "or no)."},
        {"<item name=\"initial injection rate\" type=\"double\">0.01</item>",
         "<item name=\"initial injection rate\" type=\"double\">0.01x</item>",
         "Line 86, page 'boreholes', record 'interval 1': the item 'initial injection rate' has the value '0.01x', "
         "which is not a number."},
        {"<item name=\"youngs modulus\" type=\"double\">2e10</item>",
         "<item name=\"youngs modulus\" type=\"double\">2e10</item><item name=\"tensile strenght\">1e6</item>",
         "Line 12, page 'rock', record 'rock': the item 'tensile strenght' is not known."},
        {"<item name=\"fluid flow option\" type=\"bool\">yes</item>",
         "<item name=\"fluid flow option\" type=\"bool\">yes</item><item name=\"fluid flow optoin\">no</item>"
         "<item name=\"sink actve\">no</item>",
         "Line 115, page 'Solution': the item 'fluid flow optoin' is not known.\nLine 115, page 'Solution': the item "
         "'sink actve' is not known."},
        {"<item name=\"youngs modulus\" type=\"double\">2e10</item>",
         "<item name=\"youngs modulus\" type=\"double\">2.5e10</item>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edited);
        QByteArray text = whole;
        ASSERT_GE(text.indexOf(c.item), 0);
        text.replace(text.indexOf(c.item), int(qstrlen(c.item)), c.edited);
        ModelData m;
        BatchSimulation b;
        const QStringList messages = load(*s.kernel, text, m, b);
        ASSERT_FALSE(messages.isEmpty());
        if (*c.first) {
            EXPECT_EQ(QStringList{QString::fromUtf8(c.first)}, messages);
        } else {
            EXPECT_EQ(QString(), messages.first());
            EXPECT_EQ(1u, m.boreholes.size());
            EXPECT_EQ(2.5e10, m.smallestYoungsModulusFromRockProps());
        }
    }
    EXPECT_TRUE(s.output.errors.isEmpty()) << s.output.errors.join('\n').toStdString();
}

// A file larger than any project is refused by its size, before a byte of
// it is read (a sparse file: nothing is written to the disk).
TEST(KernelLoad, AFileLargerThanAnyProjectIsRefusedBySize) {
    kerneltest::KernelScope s;
    const QString path = s.path("huge.xml");
    {
        QFile huge(path);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(qint64(1) << 30));
    }
    ModelData m;
    BatchSimulation b;
    b.savedFilesDirectory = QStringLiteral("kept");
    EXPECT_EQ(QStringList{QStringLiteral("The project file holds 1073741824 bytes, more than a project can (256 MiB at "
                                         "most); it is not read")},
              s.kernel->loadXmlFile(path, &m, &b, nullptr));
    expectNothingLoaded(m, b);

    // At the bound it is read (and fails as the file it is).
    QFile::resize(path, morvellattice::Kernel::maxProjectFileBytes);
    const QStringList atBound = s.kernel->loadXmlFile(path, &m, &b, nullptr);
    ASSERT_EQ(1, atBound.size());
    EXPECT_TRUE(atBound[0].contains(QLatin1String(": parse error at line "))) << atBound[0].toStdString();
}

// Read, but incomplete: the first entry names the missing static table, or
// stays empty with the page messages after it.
TEST(KernelLoad, MissingTableStressPageOrGravity) {
    kerneltest::KernelScope s;
    const QByteArray whole = fixture("cube-well.xml");
    QByteArray noFluidTable = whole, noStress = whole;
    const int f = noFluidTable.indexOf("  <table name=\"fluid\">");
    noFluidTable.remove(f, noFluidTable.indexOf("</table>", f) + 9 - f);
    const int p = noStress.indexOf("    <page name=\"stress\">");
    noStress.remove(p, noStress.indexOf("</page>", p) + 8 - p);

    ModelData m;
    BatchSimulation b;
    const QStringList noTable = load(*s.kernel, noFluidTable, m, b);
    ASSERT_FALSE(noTable.isEmpty());
    EXPECT_EQ(QStringLiteral("Unable to obtain 'fluid' static data from XML data"), noTable[0]);

    // Gravity is 0 unless the Solution page gives it.
    QByteArray noGravity = whole;
    noGravity.replace("<item name=\"gravity\" type=\"double\">9.81</item>", "");
    ModelData m1;
    BatchSimulation b1;
    EXPECT_EQ(QStringList{QString()}, load(*s.kernel, noGravity, m1, b1));
    EXPECT_EQ(0.0, m1.gravity);
    EXPECT_EQ(1u, m1.boreholes.size());

    ModelData m2;
    BatchSimulation b2;
    EXPECT_EQ((QStringList{QString(), QStringLiteral("Unable to find 'stress' node in XML data")}),
              load(*s.kernel, noStress, m2, b2));
    EXPECT_TRUE(m2.boreholes.empty());
    EXPECT_TRUE(m2.jointSets.empty());
    EXPECT_TRUE(b2.items.empty());
}

// The project cut after every byte: a parse failure in the first entry and
// nothing loaded, until the root element has closed.
TEST(KernelLoad, FileCutAtEveryByte) {
    kerneltest::KernelScope s;
    const QByteArray whole = fixture("cube-well.xml");
    const QByteArray closing("</DUVoduruded>");
    const int complete = whole.lastIndexOf(closing) + closing.size();
    for (int n = 0; n < whole.size(); ++n) {
        ModelData m;
        BatchSimulation b;
        b.savedFilesDirectory = QStringLiteral("kept");
        const QStringList messages = load(*s.kernel, whole.left(n), m, b);
        ASSERT_FALSE(messages.isEmpty()) << n;
        if (n < complete) {
            ASSERT_EQ(1, messages.size()) << n;
            ASSERT_TRUE(messages[0].contains(QLatin1String(": parse error at line "))) << n;
            expectNothingLoaded(m, b);
            if (HasFailure()) return;
        } else {
            EXPECT_EQ(QStringList{QString()}, messages) << n;
            EXPECT_EQ(1u, m.boreholes.size()) << n;
        }
    }
    s.output.errors.clear();
}

} // namespace
