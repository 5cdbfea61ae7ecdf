// One realisation drawn into a model: the rock, fluid and stress values
// with their report, and the fracture network picked from the DFN list.

#include "StudyModel.h"

#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include "model/ImportedJointSets.h"

#include "gorsk/Exception.h"
#include "gorsk/Random.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace morvellattice;

namespace {

// A FracMan file of one triangle per entry of apertures, with the given
// property names ("Aperture" and "Thickness" columns hold a and 10 a).
QString writeFab(const QTemporaryDir& dir, const QString& name, const QStringList& properties, int fractures) {
    // The count in the header is the number of triangles written below, so the two agree for any
    // value of fractures.
    QByteArray text = "BEGIN FORMAT\nNo_Fractures = " + QByteArray::number(fractures) + "\nEND FORMAT\n";
    text += "BEGIN PROPERTIES\n";
    for (int i = 0; i < properties.size(); ++i)
        text += "Prop" + QByteArray::number(i + 1) + " = (Real*4) \"" + properties[i].toUtf8() + "\"\n";
    text += "END PROPERTIES\nBEGIN FRACTURE\n";
    for (int f = 0; f < fractures; ++f) {
        // Fracture numbers start at 1. The 3 is the number of vertex rows that follow, and the
        // property values come after these leading numbers in the order of the declared names.
        text += QByteArray::number(f + 1) + " 3 1";
        // The value is the fracture number times the column number, so each column of a fracture
        // differs: fracture 1 holds 1, 2, 3, 4 and the second column of fracture 3 holds 6.
        for (int i = 0; i < properties.size(); ++i)
            text += " " + QByteArray::number((f + 1) * (i + 1));
        // The vertices are the unit points on the x, y and z axes. The translation and rotation
        // tests count on the first one being (1, 0, 0).
        text += "\n1 1 0 0\n2 0 1 0\n3 0 0 1\n0 0 0 1\n";
    }
    text += "END FRACTURE\n";
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when it goes out of scope on return, so the text is on disk before a
    // caller passes the path on to be read.
    file.write(text);
    return path;
}

// The using-declaration makes applyChangedDFN public here, so that a test can hand it the number u
// itself instead of depending on the random draw made in applyChanges.
struct NetworkStep : ParametricStudySetup {
    using ParametricStudySetup::applyChangedDFN;
};

// The result is null when the set is of another type, and an index outside the list throws from
// at().
const JointSetFracman* fracmanSet(const ModelData& model, int index) {
    return dynamic_cast<const JointSetFracman*>(model.jointSets.at(std::size_t(index)));
}

} // namespace

TEST(StudyVariation, nothingActiveLeavesAnEmptyReportAndDrawsOneNumber) {
    ModelData model;
    studytest::describe(model, {"Shale"});
    model.fileInformation = QStringLiteral("earlier");
    ParametricStudySetup setup;
    setup.fillMaterialsProps(&model);
    setup.fillStressProps(&model);
    // The same seed is used twice. After the first seeding applyChanges runs and one number is
    // taken; after the second, one number is thrown away and the next is compared. They agree only
    // if applyChanges took exactly one number, even with no active entry and an empty DFN list.
    Random::Seed(7);
    setup.applyChanges(QString(), &model, nullptr);
    const double next = Random::Uniform();
    Random::Seed(7);
    Random::Uniform();
    EXPECT_EQ(Random::Uniform(), next);
    // The earlier text is gone, so the report replaces the model's information and is not appended
    // to it.
    EXPECT_EQ(QString(), model.fileInformation);
    EXPECT_EQ(10e9, model.materials["Sand"].youngsModulus);
}

TEST(StudyVariation, reportLinesOfMaterialsAndFluids) {
    ModelData model;
    studytest::describe(model, {"Shale"});
    ParametricStudySetup setup;
    setup.fillMaterialsProps(&model);
    setup.fillFluidsProps(model.fluids);
    // Both rocks are switched on. The spreads filled in from the model must be cleared, or the
    // numbers in the expected text would change with the random state.
    for (ParamMaterial& m : setup.materials) {
        m.active = true;
        for (Distribution* d : {&m.youngs, &m.ucs, &m.tensStrength, &m.fracToughness})
            d->setStdDev(0.0); // the means come back unchanged
    }
    // The entries follow the names in sorted order and not the order of insertion, so Gel is at
    // index 0 although Water was added first. Water stays inactive and must not appear in the
    // report.
    setup.fluids[0].active = true; // Gel
    setup.fluids[0].viscosity.setStdDev(0.0);
    setup.fluids[0].flowBehaviorIndex.setStdDev(0.0);
    setup.applyChanges(QString(), &model, nullptr);
    // Values are printed with five decimals in exponent form, so 10e9 reads 1.00000e+10. The last
    // line has no line break. Gel's flow consistency index is left as it was filled in and still
    // has to come out as exactly 0.
    EXPECT_EQ(QStringLiteral("Material Properties:\n"
                             "  Sand\n"
                             "    Youngs Modulus 1.00000e+10\n"
                             "    UCS 5.00000e+01\n"
                             "    Tensile Strength 4.00000e+06\n"
                             "    Fracture Toughness 1.00000e+06\n"
                             "  Shale\n"
                             "    Youngs Modulus 2.00000e+10\n"
                             "    UCS 5.00000e+01\n"
                             "    Tensile Strength 4.00000e+06\n"
                             "    Fracture Toughness 1.00000e+06\n"
                             "Fluid Properties:\n"
                             "  Gel\n"
                             "    Viscosity 1.00000e-01\n"
                             "    Flow Behavior Index 1.00000e+00\n"
                             "    Flow Consistency Index 0.00000e+00"),
              model.fileInformation);
}

TEST(StudyVariation, drawnValuesFollowTheSeed) {
    ModelData a, b;
    studytest::describe(a, {});
    studytest::describe(b, {});
    ParametricStudySetup setup;
    // The entries are filled from the first model only. They fit the second as well because both
    // tables hold "Sand", and an entry finds its material by name.
    setup.fillMaterialsProps(&a);
    setup.materials[0].active = true;
    Random::Seed(11);
    setup.applyChanges(QString(), &a, nullptr);
    Random::Seed(11);
    // The same setup is applied a second time, so the first pass must not write its drawn values
    // back into the entries: a shifted mean would give the second model another modulus under the
    // same seed.
    setup.applyChanges(QString(), &b, nullptr);
    EXPECT_NE(10e9, a.materials["Sand"].youngsModulus);
    EXPECT_EQ(a.materials["Sand"].youngsModulus, b.materials["Sand"].youngsModulus);
    EXPECT_EQ(a.fileInformation, b.fileInformation);
    // Gauss about 10 GPa with 1 GPa spread.
    EXPECT_NEAR(10e9, a.materials["Sand"].youngsModulus, 6e9);
}

TEST(StudyVariation, entriesTheTablesLackAreRefusedByName) {
    struct Case {
        const char* what;
        bool material;
        const char* expected;
    };
    const Case cases[] = {
        {"rock", true, "Unable to apply changes to rock properties: Invalid material property name: Basalt"},
        {"fluid", false, "Unable to apply changes to fluid properties: Invalid fluid property name: Basalt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData model;
        studytest::describe(model, {});
        // The marker text shows when the report is written: a refused entry must leave it alone,
        // so the information may change only after the steps that can throw have passed.
        model.fileInformation = QStringLiteral("kept");
        ParametricStudySetup setup;
        if (c.material) {
            setup.materials.append(ParamMaterial());
            setup.materials[0].name = QStringLiteral("Basalt");
            setup.materials[0].active = true;
        } else {
            setup.fluids.append(ParamFluid());
            setup.fluids[0].name = QStringLiteral("Basalt");
            setup.fluids[0].active = true;
        }
        try {
            setup.applyChanges(QString(), &model, nullptr);
            // FAIL returns from the test at once, so the remaining cases of the table are not run.
            FAIL() << "no exception";
        } catch (const Exception& e) {
            // The message is built from two parts, the step that failed and the cause with the
            // unknown name, and both are compared.
            EXPECT_EQ(QString::fromLatin1(c.expected), e.message());
        }
        EXPECT_EQ(QStringLiteral("kept"), model.fileInformation);
    }
}

TEST(StudyVariation, stressEntriesGoToTheirLayers) {
    ModelData model;
    studytest::describe(model, {"Shale", "Sand"});
    ParametricStudySetup setup;
    setup.fillStressProps(&model);
    // Index 0 is the main rock and the seams follow in model order, so entry 2 belongs to
    // model.seams[1] and is named "Layer 2 - Sand".
    ParamStress& second = setup.stress[2]; // the second seam's
    // The first seam's entry stays inactive but still takes up its place. If inactive entries were
    // not counted, this one would land on seams[0].
    second.active = true;
    second.gradient = {0.5, 0.6, 0.7};
    setup.applyChanges(QString(), &model, nullptr);
    // The first seam keeps its stresses; the second gets the drawn ones
    // (spreads 0: its means) oriented by the zero angles.
    EXPECT_EQ(DVect3(31.0, 90.0, 0.0), model.seams[0]->sigma1());
    const Seam& seam = *model.seams[1];
    // In these vectors x is the magnitude, y the dip direction and z the dip angle. The seam was
    // described with direction 90 for sigma1 and now reads -90, so the angles come from the
    // entry's frame and not from the seam's old values.
    EXPECT_EQ(31.0, seam.sigma1().x());
    // The angles pass through trigonometry and are compared with a margin, while the magnitude has
    // no spread and has to match exactly.
    EXPECT_NEAR(-90.0, seam.sigma1().y(), 1e-12); // vertical: dip 0
    EXPECT_NEAR(0.0, seam.sigma1().z(), 1e-12);
    EXPECT_NEAR(0.0, seam.sigma2().y(), 1e-12); // east: dip 90, dip direction 90 - 90
    EXPECT_NEAR(90.0, seam.sigma2().z(), 1e-12);
    EXPECT_NEAR(-90.0, seam.sigma3().y(), 1e-12); // north: dip 90, dip direction 0 - 90
    EXPECT_NEAR(90.0, seam.sigma3().z(), 1e-12);
    // Entry k of the gradient array goes to stress k + 1: the middle value 0.6 replaces the 0.02
    // the seam was described with.
    EXPECT_EQ(0.6, seam.sigma2Gradient());
    EXPECT_EQ(QStringLiteral("Stress\n"
                             "  Layer Name: Layer 2 - Sand\n"
                             "    Sigma1 Magnitude: 3.1000e+01, Dip Angle: 0.0000e+00, Dip Direction -9.0000e+01\n"
                             "    Sigma2 Magnitude: 2.1000e+01, Dip Angle: 9.0000e+01, Dip Direction 0.0000e+00\n"
                             "    Sigma3 Magnitude: 1.1000e+01, Dip Angle: 9.0000e+01, Dip Direction -9.0000e+01"),
              model.fileInformation);
    EXPECT_EQ(DVect3(30.0, 90.0, 0.0), model.sigma1); // the main rock's entry is inactive
}

TEST(StudyVariation, orientationAndRollAssignTheAxes) {
    // (orientation, roll) -> which frame axis each principal stress takes,
    // seen through the dip angle (e1 vertical: 0, e2 and e3 horizontal: 90)
    // and the dip direction (e2 east: 0, e3 north: -90).
    struct Case {
        int orientation, roll;
        double dip[3], direction[3];
    };
    // The orientation names the stress on e1, the roll names the one on e2, and the remaining
    // stress takes e3. For {2, 0} sigma3 is vertical, sigma1 points east and sigma2 north. With an
    // orientation outside 0 to 2, as in the last row, all three stresses end up on e1.
    const Case cases[] = {
        {0, 1, {0, 90, 90}, {-90, 0, -90}}, {0, 2, {0, 90, 90}, {-90, -90, 0}},  {1, 0, {90, 0, 90}, {0, -90, -90}},
        {1, 2, {90, 0, 90}, {-90, -90, 0}}, {2, 0, {90, 90, 0}, {0, -90, -90}},  {2, 1, {90, 90, 0}, {-90, 0, -90}},
        {3, 1, {0, 0, 0}, {-90, -90, -90}}, {-1, 0, {0, 0, 0}, {-90, -90, -90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation << "/" << c.roll);
        ModelData model;
        studytest::describe(model, {});
        ParametricStudySetup setup;
        // The model has no seams here, so the main rock's entry at index 0 is the one to work on
        // and the results are read from the model itself.
        setup.fillStressProps(&model);
        setup.stress[0].active = true;
        setup.stress[0].setOrientationType(c.orientation);
        setup.stress[0].setRollType(c.roll);
        setup.applyChanges(QString(), &model, nullptr);
        const DVect3* s[] = {&model.sigma1, &model.sigma2, &model.sigma3};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(c.dip[k], s[k]->z(), 1e-9) << "sigma" << k + 1;
            EXPECT_NEAR(c.direction[k], s[k]->y(), 1e-9) << "sigma" << k + 1;
        }
        EXPECT_EQ(0.015, model.sigma3Gradient);
    }
}

TEST(StudyVariation, layerEntriesWithoutASeamAndCaseOfTheMainRockName) {
    ModelData model;
    studytest::describe(model, {"Shale"});
    ParametricStudySetup setup;
    setup.fillStressProps(&model);
    // The main rock is recognised by its exact label "Main Rock"; a change of case makes the entry
    // an ordinary layer.
    setup.stress[0].layerName = QStringLiteral("main rock"); // a layer entry: goes to the first seam
    setup.stress[0].active = true;
    setup.stress[0].sigma1.setValue(99.0);
    setup.applyChanges(QString(), &model, nullptr);
    EXPECT_EQ(99.0, model.seams[0]->sigma1().x());
    // The main rock keeps its 30, so the renamed entry reached the seam only and was not applied
    // twice.
    EXPECT_EQ(30.0, model.sigma1.x());

    // Layer entries are matched to seams by position, and the name serves the message. The renamed
    // entry already holds the first place, so "Layer 1 - Shale" is second in a model with one
    // seam.
    setup.stress[1].active = true; // now the second layer entry: no seam left for it
    try {
        setup.applyChanges(QString(), &model, nullptr);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(QStringLiteral("Unable to apply changes to stress: layer 'Layer 1 - Shale' has no seam in the model"),
                  e.message());
    }
}

TEST(StudyVariation, aDrawPicksOneEntryOfTheNetworkList) {
    QTemporaryDir dir;
    struct Case {
        int entries;
        double u;
        int chosen;
    };
    // The index is u times the number of entries, cut to a whole number and held inside the list:
    // 4 * 0.74 = 2.96 gives 2. For u = 1.0 the product 4 is pulled back to 3, and a negative u
    // gives 0.
    const Case cases[] = {{1, 0.0, 0}, {4, 0.74, 2}, {4, 0.999, 3}, {4, 1.0, 3}, {3, -0.1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, u " << c.u);
        NetworkStep setup;
        for (int i = 0; i < c.entries; ++i) {
            // File i holds i + 1 triangles, so the number of fractures read tells which file was
            // picked.
            ParamDfn entry(writeFab(dir, QStringLiteral("set%1.fab").arg(i), {"Aperture"}, i + 1));
            entry.label = QStringLiteral("L%1").arg(i);
            entry.active = false; // inactive entries are drawn all the same
            setup.dfn.append(entry);
        }
        ModelData model;
        // The new set takes the next id after the last one used, here 5, and the model's counter
        // has to move along with it.
        model.lastJointSetId = 4;
        const QStringList lines = setup.applyChangedDFN(c.u, &model);
        ASSERT_EQ(1u, model.jointSets.size());
        const JointSetFracman* set = fracmanSet(model, 0);
        ASSERT_NE(nullptr, set);
        EXPECT_EQ(c.chosen + 1, set->fractures.size());
        EXPECT_EQ(5, set->itemId);
        EXPECT_EQ(5, model.lastJointSetId);
        EXPECT_EQ(
            QStringList(QStringLiteral("DFN Fracman (L%1): '%2'").arg(c.chosen).arg(setup.dfn[c.chosen].filename)),
            lines);
    }
    NetworkStep none;
    ModelData model;
    // An empty list gives no report line and adds no set, whatever u is.
    EXPECT_EQ(QStringList(), none.applyChangedDFN(0.5, &model));
    EXPECT_TRUE(model.jointSets.empty());
}

TEST(StudyVariation, theDrawnNetworkReplacesTheFirstSetOfItsFile) {
    QTemporaryDir dir;
    NetworkStep setup;
    // Column names are matched as spelled here: the fourth, "Shear Stiffiness", ends up in
    // shearStiffness.
    ParamDfn entry(
        writeFab(dir, QStringLiteral("net.fab"), {"Aperture", "Thickness", "Compressibility", "Shear Stiffiness"}, 2));
    entry.description = QStringLiteral("natural fractures");
    entry.aperture = 1e-4;
    entry.friction = 0.6;
    entry.impermeable = true;
    entry.translation = {1.0, 0.0, 0.0};
    setup.dfn.append(entry);
    ModelData model;
    // Both old sets name the entry's file. Only the first match is removed and the new set goes to
    // the end, so [first, second] becomes [second, new].
    for (int i = 0; i < 2; ++i) {
        auto* old = new JointSetFracman;
        old->filename = entry.filename;
        old->description = i == 0 ? "first" : "second";
        model.jointSets.push_back(old);
    }
    setup.applyChangedDFN(0.0, &model);
    ASSERT_EQ(2u, model.jointSets.size());
    EXPECT_EQ("second", model.jointSets[0]->description);
    const JointSetFracman& set = *fracmanSet(model, 1);
    EXPECT_EQ("natural fractures", set.description);
    EXPECT_EQ(QStringLiteral("FRACMAN"), set.label);
    EXPECT_TRUE(set.usesGlobalCoordinate);
    EXPECT_TRUE(set.impermeable);
    EXPECT_EQ(0.6, set.friction);
    // The set as a whole takes the entry's aperture as an unnamed distribution without spread,
    // while the single fractures keep the values from the file.
    EXPECT_EQ(Distribution(1e-4, 0.0, QString()), set.aperture);
    EXPECT_EQ((QStringList{"Aperture", "Thickness", "Compressibility", "Shear Stiffiness"}), set.jointPropertyNames);
    ASSERT_EQ(2, set.fractures.size());
    // Fracture 2's columns hold 2, 4, 6, 8: the later of "Aperture" and
    // "Thickness" is the aperture.
    EXPECT_EQ(2, set.fractures[1].id);
    EXPECT_EQ(4.0, set.fractures[1].aperture);
    EXPECT_EQ(6.0, set.fractures[1].normalStiffness);
    EXPECT_EQ(8.0, set.fractures[1].shearStiffness);
    EXPECT_EQ(DVect3(0.0, 0.0, 0.0), set.fractures[0].vertexes[0]); // (1, 0, 0) less the translation

    // With every override the entry's values hold whatever the file says.
    setup.dfn[0].overrideApert = setup.dfn[0].overrideKn = setup.dfn[0].overrideKs = true;
    setup.dfn[0].normalStiffness = 7.0;
    setup.dfn[0].shearStiffness = 9.0;
    // The list now holds "second" and the set from the first call, both of the same file. This
    // call removes "second" and appends again, so the newest set is at index 1 once more.
    setup.applyChangedDFN(0.0, &model);
    ASSERT_EQ(2u, model.jointSets.size());
    for (const JointFracture& f : fracmanSet(model, 1)->fractures) {
        // The file gives fracture 2 an aperture of 4, so finding 1e-4 in both fractures shows that
        // the override wins over the columns.
        EXPECT_EQ(1e-4, f.aperture);
        EXPECT_EQ(7.0, f.normalStiffness);
        EXPECT_EQ(9.0, f.shearStiffness);
    }
}

TEST(StudyVariation, negativeRotationsTurnAsPositiveOnesDo) {
    QTemporaryDir dir;
    // One degree in radians.
    const double r = 0.017453292519943295;
    // A positive angle turns clockwise about z when seen from above: 90 degrees takes (1, 0, 0) to
    // (0, -1, 0), and 30 degrees takes it to about (0.866, -0.5, 0).
    const std::pair<double, DVect3> cases[] = {
        {0.0, DVect3(1.0, 0.0, 0.0)},
        {30.0, DVect3(std::cos(30 * r), -std::sin(30 * r), 0.0)},
        {-30.0, DVect3(std::cos(30 * r), std::sin(30 * r), 0.0)},
        {90.0, DVect3(0.0, -1.0, 0.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        NetworkStep setup;
        ParamDfn entry(writeFab(dir, QStringLiteral("turn.fab"), {"Aperture"}, 1));
        entry.rotation = c.first;
        setup.dfn.append(entry);
        ModelData model;
        setup.applyChangedDFN(0.0, &model);
        const DVect3 v = fracmanSet(model, 0)->fractures[0].vertexes[0];
        // The margin covers a few rounding steps near 1, which is needed because the computed
        // cosine of 90 degrees is about 6e-17 and not 0.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c.second[k], v[k], 1e-15);
    }
}

TEST(StudyVariation, aNetworkFileThatDoesNotReadLeavesThePreviousSetAndStopsTheRun) {
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.fab"));
    {
        // The inner block closes the file before the cases run, so the reader finds the whole
        // text.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BEGIN FRACTURE\n1 3 1\n1 0 0 0\nEND FRACTURE\n");
    }
    struct Case {
        QString file, expected;
    };
    const Case cases[] = {
        {broken,
         QStringLiteral("Error parsing FRACMAN file %1: line 4: vertex 2 of fracture 1 is not '2 x y z'").arg(broken)},
        {dir.filePath(QStringLiteral("missing.fab")),
         QStringLiteral("Error opening file '%1'.").arg(dir.filePath(QStringLiteral("missing.fab")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ParametricStudySetup setup;
        // With a single entry the random draw picks this file whatever number comes up, so no seed
        // is needed.
        setup.dfn.append(ParamDfn(c.file));
        ModelData model;
        auto* old = new JointSetFracman;
        old->filename = c.file;
        model.jointSets.push_back(old);
        model.fileInformation = QStringLiteral("kept");
        try {
            setup.applyChanges(QString(), &model, nullptr);
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(c.expected, e.message());
        }
        ASSERT_EQ(1u, model.jointSets.size());
        // The very same object must still be in the list, so the file has to be read completely
        // before the old set is taken out.
        EXPECT_EQ(old, model.jointSets[0]);
        EXPECT_EQ(QStringLiteral("kept"), model.fileInformation);
    }
}

TEST(StudyVariation, theOutputOptionsGoToTheLastBatchStep) {
    BatchSimulation batch;
    ParametricStudyData study(&batch);
    study.ppOutput().postProcess.outputHistories = true;
    ModelData model;
    studytest::describe(model, {});
    // Without steps there is no last one, so the copy has to be skipped, and no step may be added
    // to make room for it.
    study.applyChanges(QString(), &model, &batch); // no steps: nothing to copy into
    EXPECT_TRUE(batch.items.empty());
    batch.items.resize(2);
    study.applyChanges(QString(), &model, &batch);
    EXPECT_FALSE(batch.items[0].postProcess.outputHistories);
    EXPECT_TRUE(batch.items[1].postProcess.outputHistories);
}
