// The files of a study written through the kernel: run files of the CI
// sample (one seed, the same bytes), and the merge files written, read and
// merged into projects of their own.

#include "core/KernelTestSupport.h"

#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"
#include "study/RunFileWriter.h"

#include "model/ModelData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace morvellattice;

namespace {

// Writes, reads and merges study files through the kernel in temporary folders and checks the
// files, the messages and the reloaded data. A Sample loads the model, batch and study from one
// sample project; writeRuns varies its main rock and hands it to RunFileWriter, and bytes reads
// the results back for comparison. It returns an empty array for a file it cannot open, so a
// caller has to rule out emptiness before it takes two equal results as proof. Load a Sample
// before changing its settings, since loading fills the same objects.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A loaded copy of the sample project. The study keeps a pointer to batch, so batch is declared
// before it and the three objects have to live together.
struct Sample {
    ModelData model;
    BatchSimulation batch;
    ParametricStudyData study{&batch};

    explicit Sample(kerneltest::KernelScope& s) {
        // The loader returns a list of messages, and an empty first entry means success. An empty
        // list is therefore a failure too, and front() may not be called on it, hence the guard
        // after the EXPECT.
        const QStringList read =
            s.kernel->loadXmlFile(QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml"), &model, &batch, &study);
        EXPECT_FALSE(read.isEmpty());
        if (!read.isEmpty()) {
            EXPECT_EQ(QString(), read.front());
        }
    }
};

// The sample's study varying the main rock's Young's modulus and UCS.
QStringList writeRuns(kerneltest::KernelScope& s, const QString& folder, int seed) {
    Sample sample(s);
    sample.model.seedValue = seed;
    ParametricStudySetup& setup = sample.study.ppSetup();
    // Creates the entries of setup.materials from the model, so it must come before materials[0]
    // is used. The first entry is the main rock.
    setup.fillMaterialsProps(&sample.model);
    // Filled entries start inactive; the variation has to be switched on for the material.
    setup.materials[0].active = true;
    setup.materials[0].youngs.setStdDev(1e9);
    setup.materials[0].ucs.setStdDev(5.0);
    setup.materials[0].ucs.setDistribution("Uniform");
    sample.study.ppRun().workingDir = folder;
    sample.study.ppRun().noRealizations = 3;
    // Set on the study here and looked for in the last batch item of each run file after
    // reloading.
    sample.study.ppOutput().postProcess.outputHistories = true;
    QStringList messages;
    // The function returns a value, so a fatal ASSERT cannot be used; on failure the messages are
    // printed and still returned.
    EXPECT_TRUE(RunFileWriter::write(&sample.model, &sample.batch, &sample.study, messages))
        << messages.join('\n').toStdString();
    return messages;
}

} // namespace

// Folders a and b get seed 5 and c gets seed 6. Equal bytes for a and b show that a file depends
// on the seed and the settings, not on the folder or the moment of writing; c shows that the seed
// has an effect.
TEST(StudyFiles, oneSeedGivesTheSameRunFilesByteForByte) {
    kerneltest::KernelScope s;
    QTemporaryDir a, b, c;
    const QStringList messages = writeRuns(s, a.path(), 5);
    writeRuns(s, b.path(), 5);
    writeRuns(s, c.path(), 6);
    // One message for each of the three run files.
    EXPECT_EQ(3, messages.size());
    const QStringList names{"sample_1.xml", "sample_2.xml", "sample_3.xml"};
    EXPECT_EQ(names, QDir(a.path()).entryList(QDir::Files, QDir::Name)); // no temporary left
    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        const QByteArray first = bytes(a.filePath(n));
        // Two missing files would both read as empty and compare equal, so this check comes first.
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(first, bytes(b.filePath(n)));
        EXPECT_NE(first, bytes(c.filePath(n)));
    }

    // Each run carries its own draw in its report and its model.
    std::vector<double> youngs;
    for (const QString& n : names) {
        ModelData run;
        BatchSimulation batch;
        ParametricStudyData study(&batch);
        // Reloads the run into objects of its own, so nothing from the run before can stand in for
        // a missing value.
        ASSERT_EQ(QString(), s.kernel->loadXmlFile(a.filePath(n), &run, &batch, &study).value(0));
        const MaterialProperty& rock = run.materials.at(run.material);
        youngs.push_back(rock.youngsModulus);
        EXPECT_TRUE(run.fileInformation.startsWith(QStringLiteral("Material Properties:\n  ")))
            << run.fileInformation.toStdString();
        // The report prints the value with five decimals in exponent form: 2.5e10 would read
        // 2.50000e+10. The number is taken from the reloaded model, so report and model must
        // agree.
        EXPECT_TRUE(
            run.fileInformation.contains(QStringLiteral("    Youngs Modulus %1\n").arg(rock.youngsModulus, 0, 'e', 5)));
        ASSERT_FALSE(batch.items.empty());
        EXPECT_TRUE(batch.items.back().postProcess.outputHistories);
    }
    EXPECT_NE(youngs[0], youngs[1]);
    EXPECT_NE(youngs[1], youngs[2]);
}

TEST(StudyFiles, aRunWhoseVariationFailsIsNotWritten) {
    kerneltest::KernelScope s;
    QTemporaryDir dir;
    Sample sample(s);
    // Adds a variation that needs a file which is not there, so applying the changes to the first
    // run must fail.
    sample.study.ppSetup().dfn.append(ParamDfn(dir.filePath(QStringLiteral("missing.fab"))));
    sample.study.ppRun().workingDir = dir.path();
    sample.study.ppRun().noRealizations = 2;
    // a run file of that name from before does not stay among the new ones
    {
        // The inner block closes the file before the writer runs, so its text is on disk and the
        // handle is released.
        QFile stale(dir.filePath(QStringLiteral("sample_1.xml")));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("an earlier study's run");
    }
    QStringList messages;
    QList<int> started;
    // The callback receives the number of each run as it starts. The failure in run 1 ends the
    // loop, so run 2 is not started and the list holds just 1.
    EXPECT_FALSE(
        RunFileWriter::write(&sample.model, &sample.batch, &sample.study, messages, [&](int n) { started << n; }));
    ASSERT_EQ(1, messages.size());
    EXPECT_EQ(QStringLiteral("Failed applying changes to file %1. Error: Error opening file '%2'.")
                  .arg(dir.filePath(QStringLiteral("sample_1.xml")), dir.filePath(QStringLiteral("missing.fab"))),
              messages[0]);
    EXPECT_EQ(QList<int>{1}, started);
    // Empty means that the old sample_1.xml is gone as well, not merely left unreplaced.
    EXPECT_EQ(QStringList(), QDir(dir.path()).entryList(QDir::Files));

    // A missing working folder is a failure of its own, reported with one message before the
    // faulty variation is reached.
    sample.study.ppRun().workingDir = dir.filePath(QStringLiteral("nowhere"));
    messages.clear();
    EXPECT_FALSE(RunFileWriter::write(&sample.model, &sample.batch, &sample.study, messages));
    EXPECT_EQ(QStringList(QStringLiteral("The working directory '%1' does not exist").arg(dir.filePath("nowhere"))),
              messages);
}

// Every run file's name is checked before the first is written: a
// connector that is a folder separator, a drive mark or a line feed writes
// nothing and names the run file.
TEST(StudyFiles, runFileNamesAreCheckedBeforeAnyIsWritten) {
    kerneltest::KernelScope s;
    // An empty refusal marks the connector that must work. The run file name is the base name, the
    // connector and the number: "sample", "_" and 1 give sample_1.xml.
    const struct {
        const char* connector;
        const char* refusal;
    } cases[] = {
        {"/", "holds a character a file name cannot contain"},
        {":", "holds a character a file name cannot contain"},
        {"\n", "holds a character a file name cannot contain"},
        {"_", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connector);
        QTemporaryDir dir;
        Sample sample(s);
        sample.study.ppRun().workingDir = dir.path();
        sample.study.ppRun().noRealizations = 2;
        sample.study.ppRun().fileConnectSymbol = QString::fromLatin1(c.connector);
        QStringList messages;
        const bool written = RunFileWriter::write(&sample.model, &sample.batch, &sample.study, messages);
        if (!*c.refusal) {
            EXPECT_TRUE(written) << messages.join('\n').toStdString();
            EXPECT_EQ((QStringList{"sample_1.xml", "sample_2.xml"}), QDir(dir.path()).entryList(QDir::Files));
            continue;
        }
        EXPECT_FALSE(written);
        ASSERT_EQ(1, messages.size());
        EXPECT_TRUE(messages[0].contains(QLatin1String(c.refusal))) << messages[0].toStdString();
        // The message quotes the name as built, for example 'sample/1.xml', so the user can see
        // which character was refused.
        EXPECT_TRUE(
            messages[0].contains(QLatin1String("'sample") + QLatin1String(c.connector) + QLatin1String("1.xml'")))
            << messages[0].toStdString();
        // Folders are listed too, because a "/" connector could otherwise leave a folder named
        // sample behind. NoDotAndDotDot keeps the "." and ".." entries out of the list.
        EXPECT_EQ(QStringList(), QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot));
    }
}

TEST(StudyFiles, mergeFilesAreWrittenReadAndMergedPairByPair) {
    kerneltest::KernelScope s;
    QTemporaryDir dir;
    Sample sample(s);
    // A setup apart from the sample's study, so it holds just the sets added here.
    ParametricStudySetup setup;
    Param0StageDesign design;
    design.fileId = QStringLiteral("A");
    design.boreholeStageDesign.resize(1);
    design.boreholeStageDesign[0].boreholeName = QStringLiteral("No such well");
    setup.param0StageDesigns.append(design);
    // The repeated id is intended: file names are built from the ids, so both sets would go to
    // ss_C.xml.
    for (const char* id : {"B", "C", "C"}) {
        Param0SimSequence sequences;
        sequences.fileId = QString::fromLatin1(id);
        setup.param0SimSequences.append(sequences);
    }
    // The second set with id C would replace the first one's file.
    QStringList messages;
    // A missing folder is refused with a single message and is not created.
    EXPECT_FALSE(setup.createParamMergedFile(&sample.model, dir.filePath(QStringLiteral("none")), messages));
    EXPECT_EQ(QStringList(QStringLiteral("Invalid directory '%1'").arg(dir.filePath("none"))), messages);
    messages.clear();
    const QString m = dir.filePath(QStringLiteral("m"));
    ASSERT_TRUE(QDir().mkpath(m));
    // The result is true although one set is refused; a caller has to read the messages to learn
    // of it.
    EXPECT_TRUE(setup.createParamMergedFile(&sample.model, m, messages));
    EXPECT_EQ((QStringList{"sd_A.xml", "ss_B.xml", "ss_C.xml"}), QDir(m).entryList(QDir::Files, QDir::Name));
    // Messages come in the order of the sets, designs first: sd_A, ss_B, ss_C, then the refused
    // second C at index 3.
    EXPECT_EQ(QStringLiteral("Created ''Competion Design Merge File %1/sd_A.xml'.").arg(m), messages.value(0));
    EXPECT_EQ(QStringLiteral("Created 'Simulation sequence Merge File %1/ss_C.xml'.").arg(m), messages.value(2));
    EXPECT_EQ(QStringLiteral("Fail to create 'Simulation sequence Merge File %1/ss_C.xml'. Error: another set of this "
                             "study has the same file id")
                  .arg(m),
              messages.value(3));

    // Reading: both names are checked before either file is read.
    struct Read {
        // An empty name means that this kind of file is not given. One of the two may be empty, as
        // the row with ss alone shows, but not both.
        QString sd, ss;
        bool ok;
        QString error;
        // How many sets the read adds. The row with a valid sd and a missing ss expects 0 designs,
        // which shows that the good file was not read first.
        int designs, sequences;
    };
    const QString sd = m + "/sd_A.xml", ss = m + "/ss_B.xml", gone = m + "/ss_X.xml";
    const Read reads[] = {
        {"", "", false, "Stage Design file name and Simulation Sequence file name are empty, there are files to merge",
         0, 0},
        {"", ss, true, "", 0, 1},
        {sd, gone, false, QStringLiteral("Simulation sequence file '%1' does not exist.").arg(gone), 0, 0},
        {gone, ss, false, QStringLiteral("Stage design file '%1' does not exist.").arg(gone), 0, 0},
        {sd, ss, true, "", 1, 1},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE((r.sd + " + " + r.ss).toStdString());
        // Starts empty for each row, so the sizes count what this read has added.
        ParametricStudySetup into;
        QString error;
        EXPECT_EQ(r.ok, into.readMergeFiles(r.sd, r.ss, error));
        EXPECT_EQ(r.error, error);
        EXPECT_EQ(r.designs, into.param0StageDesigns.size());
        EXPECT_EQ(r.sequences, into.param0SimSequences.size());
    }

    // Merging: pairs in sorted order, each from the project as it was.
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    // Compared after the merge, to show that the caller's batch has not gained or lost steps.
    const std::size_t steps = sample.batch.items.size();
    // A QSet has no fixed order, so the order of the messages below depends on the merge sorting
    // the pairs. The missing file ends in ss_X.xml and so sorts after sd_A.xml.
    const QSet<QPair<QString, QString>> pairs{{sd, ss}, {sd, QString()}, {gone, ss}};
    QString merged;
    messages.clear();
    // Returns true although one of the three pairs cannot be read; that pair is reported in the
    // messages and the others are still merged.
    EXPECT_TRUE(setup.mergeParamMergeFiles(&sample.model, &sample.batch, &sample.study, QStringLiteral("base.prj.xml"),
                                           pairs, out, merged, false, messages));
    // Names are joined as base, design and sequence. With no sequence the last part is empty,
    // which leaves the trailing underscore in base_sd_A_.xml; base.prj.xml is cut back to "base".
    EXPECT_EQ((QStringList{"base_sd_A_.xml", "base_sd_A_ss_B.xml"}), QDir(out).entryList(QDir::Files, QDir::Name));
    // The output name is that of the last pair merged with success; the failed pair after it does
    // not change it.
    EXPECT_EQ(out + "/base_sd_A_ss_B.xml", merged);
    EXPECT_EQ(steps, sample.batch.items.size());
    const QString all = messages.join('\n');
    // (sd, "") sorts first, the pair of the missing file last.
    EXPECT_TRUE(all.startsWith(QStringLiteral("No simulation sequence defined for file \n"))) << all.toStdString();
    EXPECT_TRUE(all.endsWith(
        QStringLiteral("Unable to process files %1 and %2: Stage design file '%1' does not exist.").arg(gone, ss)));
    EXPECT_TRUE(all.contains(QStringLiteral("Files 'sd_A' and 'ss_B' were successfully merge into file '%1'")
                                 .arg(out + "/base_sd_A_ss_B.xml")));

    messages.clear();
    // No pairs at all counts as success and gives no message.
    EXPECT_TRUE(setup.mergeParamMergeFiles(&sample.model, &sample.batch, &sample.study, QStringLiteral("base.xml"), {},
                                           out, merged, false, messages));
    EXPECT_EQ(QStringList(), messages);
}
