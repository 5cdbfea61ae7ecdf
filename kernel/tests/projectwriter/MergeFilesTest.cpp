// Merge files of a parametric study: the one group under the project root,
// its byte form (golden file), file ids that must stay plain file names, the
// error texts of cut templates and a read back through the merge readers.

#include "StudyPagesSupport.h"

#include "project/DbWriter.h"
#include "project/XmlReader.h"

#include <QDir>

using morvellattice::DataBase;
using morvellattice::HfData2File;
using morvellattice::ModelData;
using morvellattice::Param0SimSequence;
using morvellattice::Param0StageDesign;
using namespace studytest;

namespace {

// Writer, model and folder for one test. The order of the members matters: the writer is given the
// address of the model, so the model has to be constructed before it and destroyed after it.
struct MergeWorkspace {
    writertest::Workspace ws;
    ModelData model;
    HfData2File writer{&model};

    // The template is stored in the same folder as the results, so hfconfig.xml turns up in
    // files() too.
    explicit MergeWorkspace(const QByteArray& templ = studyTemplate()) {
        const QString path = ws.path(QStringLiteral("hfconfig.xml"));
        EXPECT_TRUE(writertest::writeText(path, templ));
        writer.setTemplatePath(path);
    }
    QString path(const QString& name) const { return ws.path(name); }
    // Sorted by name, so an expected list has to be in that order. Temporary files left behind by
    // a write would appear here.
    QStringList files() const { return QDir(ws.dir.path()).entryList(QDir::Files, QDir::Name); }
};

// Copies the first stage design of the full study, so tests may change it freely. The resize cuts
// the rows or adds default ones; 0 leaves a set without rows that still has its file id.
Param0StageDesign stageSet(int rows) {
    Param0StageDesign set = fullStudy().ppSetup().param0StageDesigns.front();
    set.boreholeStageDesign.resize(rows);
    return set;
}

// Reads a merge file into db's tree.
::testing::AssertionResult parseMerge(DataBase& db, const QByteArray& text) {
    // The reader passes what it parses to tree, which builds the nodes under db.root. Returning an
    // AssertionResult brings the reader's error text into the failing test's message.
    morvellattice::DbWriter tree(&db.root);
    morvellattice::XmlReader reader(tree);
    if (!reader.parse(text)) return ::testing::AssertionFailure() << reader.errorText().toStdString();
    return ::testing::AssertionSuccess();
}

// templ whose setup page lacks the prototypes of stage rows and sequences.
QByteArray withoutNestedPrototypes(QByteArray templ) {
    const QByteArray sequence("\"simulation sequence\" prototype");
    // The search begins at the setup page, so a prototype of the same name earlier in the template
    // is left alone. Replacing by position changes just this one occurrence.
    const int at = templ.indexOf(sequence, templ.indexOf("\"parametric study setup\""));
    EXPECT_GT(at, 0);
    return templ.replace(at, sequence.size(), "\"sequences\" prototype")
        .replace("\"stage design group\" prototype", "\"rows\" prototype");
}

} // namespace

TEST(MergeFiles, stageDesignFileGolden) {
    MergeWorkspace m;
    Param0StageDesign set = stageSet(2);
    // Set in the second row alone, so that rows mixed up or written twice are noticed when the
    // file is read back.
    set.boreholeStageDesign[1].stageMeasureDepth.measuredDepth = 1250.5;
    const QString path = m.path(QStringLiteral("sd_stages-A.xml"));
    ASSERT_TRUE(m.writer.createCompletionDesignMergeFile(path, set)) << m.writer.errorString().toStdString();
    const QByteArray text = writertest::readAll(path);
    EXPECT_TRUE(writertest::matchesGolden(QStringLiteral("stage-merge.golden.xml"), text));
    // Nothing but the merge file is left in the folder.
    EXPECT_EQ(QStringList({QStringLiteral("hfconfig.xml"), QStringLiteral("sd_stages-A.xml")}), m.files());

    DataBase db;
    ASSERT_TRUE(parseMerge(db, text));
    Param0StageDesign back;
    // The merge readers return an error text, and an empty one means success.
    ASSERT_EQ(QString(), db.populateStageDesignData(&back));
    ASSERT_EQ(2, back.boreholeStageDesign.size());
    EXPECT_EQ(1250.5, back.boreholeStageDesign[1].stageMeasureDepth.measuredDepth);
    EXPECT_EQ(set.boreholeStageDesign[0].stageMeasureDepth.stageName,
              back.boreholeStageDesign[0].stageMeasureDepth.stageName);
}

TEST(MergeFiles, simSequenceFileReadBackAndEmptySets) {
    MergeWorkspace m;
    Param0SimSequence set = fullStudy().ppSetup().param0SimSequences.front();
    // A letter outside Latin-1 shows that the id survives the encoding of the file in both
    // directions.
    set.fileId = QStringLiteral("Stufe-Ω");
    set.simSequenceVect.append(sequence("second"));
    const QString path = m.path(QStringLiteral("ss_x.xml"));
    ASSERT_TRUE(m.writer.createSimSequenceMergeFile(path, set)) << m.writer.errorString().toStdString();
    const QByteArray text = writertest::readAll(path);
    // Fixes the start of the file byte for byte: the group comes directly under the root, with no
    // model or page element between them.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\"?>\n<DUVoduruded version=\"2.0.0\">\n <group "
                                "name=\"pumping schedule properties for merging files\">\n"));
    // The prototype of the sequences is removed from a merge file, but each of the two sequences
    // keeps the prototype of its injection phases, hence the count of 2.
    EXPECT_FALSE(text.contains("<group name=\"simulation sequence\" prototype"));
    EXPECT_EQ(2, text.count("<group name=\"injection phase\" prototype=\"yes\">"));

    DataBase db;
    ASSERT_TRUE(parseMerge(db, text));
    Param0SimSequence back;
    ASSERT_EQ(QString(), db.populateSimSequenceData(&back));
    EXPECT_EQ(set.fileId, back.fileId);
    expectSameSequences(set.simSequenceVect, back.simSequenceVect);

    // Sets without records hold only their file id; a second write on the
    // same writer is independent of the first.
    Param0SimSequence emptySequences;
    emptySequences.fileId = QStringLiteral("e");
    // Writes to the path used above, so a shorter file also has to replace a longer one
    // completely.
    ASSERT_TRUE(m.writer.createSimSequenceMergeFile(path, emptySequences));
    EXPECT_EQ(QList<QByteArray>({"pumping schedule properties for merging files"}),
              writertest::groupNames(writertest::readAll(path)));
    EXPECT_EQ("e", itemText(writertest::readAll(path), "file id"));
    const QString stages = m.path(QStringLiteral("sd_e.xml"));
    // A set with 0 rows is valid: the file is written and holds its outer group without a stage
    // group in it.
    ASSERT_TRUE(m.writer.createCompletionDesignMergeFile(stages, stageSet(0)));
    EXPECT_EQ(QList<QByteArray>({"stage design properties for merging files"}),
              writertest::groupNames(writertest::readAll(stages)));
}

// The id becomes part of a file name, so empty ids, "." and "..", and ids with either kind of
// slash are refused. Blanks and umlauts are allowed.
TEST(MergeFiles, fileIdsMustBePlainFileNames) {
    const struct {
        const char* id;
        bool valid;
    } cases[] = {{"run-7", true}, {"Stufe Ä 2", true}, {"", false},       {".", false},
                 {"..", false},   {"a/b", false},      {"..\\up", false}, {"../up", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromUtf8(c.id);
        QString error;
        // Only the text of the path is built here, so the folder need not exist. "run-7" gives
        // "/data/merge/sd_run-7.xml"; a refused id gives an empty path and sets the error.
        const QString path =
            HfData2File::mergeFilePath(QStringLiteral("/data/merge"), QStringLiteral("sd_"), id, &error);
        EXPECT_EQ(c.valid ? QStringLiteral("/data/merge/sd_") + id + QStringLiteral(".xml") : QString(), path);
        const QString text = QStringLiteral("Invalid merge file id '%1': it must be a plain file name.").arg(id);
        EXPECT_EQ(c.valid ? QString() : text, error);

        MergeWorkspace m;
        Param0StageDesign stages = stageSet(1);
        stages.fileId = id;
        Param0SimSequence sequences;
        sequences.fileId = id;
        // The target itself is a valid path. A refusal below can therefore only come from the file
        // id inside the set, which both create functions check for themselves.
        const QString target = m.path(QStringLiteral("target.xml"));
        EXPECT_EQ(c.valid, m.writer.createCompletionDesignMergeFile(target, stages));
        EXPECT_EQ(c.valid, m.writer.createSimSequenceMergeFile(target, sequences));
        EXPECT_EQ(c.valid ? QString() : text, m.writer.errorString());
        // Both calls use the same target, so for a refused id neither of them may have created it.
        EXPECT_EQ(c.valid, QFile::exists(target));
    }
}

TEST(MergeFiles, errorTextsLeaveAnExistingFileAsItWas) {
    const QByteArray templ = studyTemplate();
    // The blank at the end belongs to the message and is compared with it.
    const QString noSetup =
        QStringLiteral("Invalid configuration file. Unable to retrieve prototype node for 'Parametric Study Setup' ");
    // An empty stageError means that the stage file is still written: stage designs do not need
    // the injection phase prototype. The case "no model" renames the opening and the closing tag,
    // so the template stays well-formed and the error is about the missing node, not about
    // parsing.
    const struct {
        const char* what;
        QByteArray templ;
        QString stageError;
        QString sequenceError;
    } cases[] = {
        {"no setup page", withoutPage(templ, "parametric study setup"), noSetup, noSetup},
        {"no prototypes",
         QByteArray(templ)
             .replace("\"stage design properties for merging files\"", "\"stages\"")
             .replace("\"pumping schedule properties for merging files\"", "\"schedules\""),
         QStringLiteral("Invalid configuration file. Unable to retrieve prototype node for 'Parametric Study "
                        "Setup/Completion Design properties'."),
         QStringLiteral("Invalid configuration file. Unable to retrieve prototype node for 'Parametric Study "
                        "Setup/Pumping Schedule properties'.")},
        {"no nested prototypes", withoutNestedPrototypes(templ),
         QStringLiteral("Invalid configuration file. Unable to retrieve prototype node for 'Parametric Study "
                        "Setup/stage design group'."),
         QStringLiteral("Invalid configuration file. Unable to retrieve prototype node for 'Parametric Study "
                        "Setup/simulation sequence'.")},
        {"no injection phase prototype", withCommentBefore(templ, "<group name=\"injection phase\" prototype", 1),
         QString(),
         QStringLiteral("Invalid config file. Unable to retrieve prototype node from 'Simulation Sequence\\injection "
                        "Phase'.")},
        {"no model",
         QByteArray(templ).replace("<model name=\"data\">", "<models name=\"data\">").replace("</model>", "</models>"),
         QStringLiteral("Invalid config file. Unable to retrieve 'Model' node from XML config file"),
         QStringLiteral("Invalid config file. Unable to retrieve 'Model' node from XML config file")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MergeWorkspace m(c.templ);
        const QString path = m.path(QStringLiteral("merge.xml"));
        ASSERT_TRUE(writertest::writeText(path, "earlier"));
        EXPECT_EQ(c.stageError.isEmpty(), m.writer.createCompletionDesignMergeFile(path, stageSet(2)));
        // After a success both sides are empty; the error text is compared only for cases that
        // must fail.
        EXPECT_EQ(c.stageError, c.stageError.isEmpty() ? QString() : m.writer.errorString());
        // A successful stage write has replaced the file, so the old text is restored before the
        // sequence write is tested against it.
        if (c.stageError.isEmpty()) {
            ASSERT_TRUE(writertest::writeText(path, "earlier"));
        }
        EXPECT_FALSE(m.writer.createSimSequenceMergeFile(path, fullStudy().ppSetup().param0SimSequences.front()));
        EXPECT_EQ(c.sequenceError, m.writer.errorString());
        // The sequence write fails in every case, so the text must still be there, also after the
        // failed stage write before it.
        EXPECT_EQ("earlier", writertest::readAll(path));
    }
}
