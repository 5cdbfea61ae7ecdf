// A dataset's state file: the project file's digest, the companion names,
// saving beside the project file (a failed or interrupted save leaves the
// previous state file as it was), the refusals of a restore, the project
// file written from the template, and a run saved and restored into a fresh
// kernel.

#include "KernelTestSupport.h"

#include "core/Archive.h"
#include "core/Kernel.h"
#include "core/PackedWriter.h"
#include "core/StateFileTrailer.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace morvellattice;
using kerneltest::KernelScope;

namespace {

constexpr double runTime = 2e-4; // s

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QByteArray sha1(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1); }

// The files of a folder other than the brick, by name.
QStringList filesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QStringLiteral("pbrick.bin"));
    return names;
}

// A kernel whose archive writes part of the state and then fails as a save
// killed part-way does.
class FailingArchiveKernel : public kerneltest::ProbeKernel {
public:
    enum Kind { LatticeException, Interrupt, CString };
    unsigned archive(ModelData*, std::fstream& stream, bool store, bool) override {
        if (store) stream.write("partial state", 13);
        switch (kind) {
        case LatticeException:
            throw Exception("disk gone");
        case Interrupt:
            throw InterruptException("stopped");
        case CString:
            throw "write error";
        }
        return 0;
    }
    Kind kind = LatticeException;
};

// A kernel whose archive writes a long state of known bytes: single bytes,
// short runs, runs across the writer's blocks and runs longer than one;
// with packed set, runs streamed between runs handed over as packed
// records, one longer than the writer holds at once.
class PatternArchiveKernel : public kerneltest::ProbeKernel {
public:
    static QByteArray body(qint64 bytes) {
        QByteArray b(int(bytes), Qt::Uninitialized);
        uint32_t x = 12345;
        for (char& c : b) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        return b;
    }
    unsigned archive(ModelData*, std::fstream& stream, bool store, bool) override {
        if (!store) return 0;
        const QByteArray b = body(bytes);
        if (packed) {
            writePacked(stream, b);
            return 0;
        }
        static const int runs[] = {1, 1, 7, 4096, 1 << 20, (1 << 20) - 3, 3 << 20, 1, 65536, 700000, 9 << 20};
        for (int done = 0, i = 0; done < b.size(); ++i) {
            const int n = std::min(runs[i % (sizeof(runs) / sizeof(runs[0]))], b.size() - done);
            if (n == 1)
                stream.put(b[done]);
            else
                stream.write(b.constData() + done, n);
            if (!stream) throw Exception("the state could not be written");
            done += n;
        }
        return 0;
    }
    qint64 bytes = 0;
    bool packed = false;

private:
    static void writePacked(std::fstream& stream, const QByteArray& b) {
        Archive ar(&stream, true, true, false);
        PackedWriter out;
        static const int runs[] = {1, 3, 0, 4096, 1 << 20, 5, (17 << 20) + 3, 7, 700000, 65536, 1, 9 << 20};
        for (int done = 0, i = 0; done < b.size(); ++i) {
            const int n = std::min(runs[i % (sizeof(runs) / sizeof(runs[0]))], b.size() - done);
            if (i % 2 == 0) {
                stream.write(b.constData() + done, n);
                if (!stream) throw Exception("the state could not be written");
            } else {
                out.writeRawData(b.constData() + done, size_t(n));
                ar.archivePacked(out);
                if (out.size() != 0) throw Exception("the packed bytes were left in the writer");
            }
            done += n;
        }
    }
};

// A device that takes capacity bytes, then fails as a full disk does.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 capacity) : capacity_(capacity) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override {
        if (taken_ + n > capacity_) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        taken_ += n;
        return n;
    }

private:
    qint64 capacity_;
    qint64 taken_ = 0;
};

// The little-endian integer of the given width at offset.
uint64_t littleEndian(const QByteArray& bytes, qint64 offset, int width) {
    uint64_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= uint64_t(static_cast<unsigned char>(bytes[int(offset) + i])) << (8 * i);
    return v;
}

// A saved state of the cube with a well, and the project file it pairs with.
struct SavedCube {
    kerneltest::KernelScope s;
    ModelData model;
    QString project;
    QString stateFile;
    QByteArray state;

    explicit SavedCube(const QByteArray& runRecord = QByteArray()) {
        facadetest::describeCubeWithWell(model);
        EXPECT_EQ(QString(), s.kernel->run(&model, kerneltest::KernelScope::mechanical(runTime), {}));
        project = s.path("cube.xml");
        stateFile = s.path("cube.sav");
        writeFile(project, "<DUVoduruded version=\"2.0.0\"/>\n");
        EXPECT_TRUE(s.kernel->saveState(stateFile, stateFile, Kernel::getFileHash(project), &model, runRecord))
            << s.output.errors.join('\n').toStdString();
        state = readAll(stateFile);
    }
    // Bytes of the trailer at the end of state.
    qint64 trailerBytes() const {
        const uint64_t body = littleEndian(state, state.size() - 36, 8);
        return state.size() - 20 - qint64(body);
    }
};

} // namespace

TEST(StateFileHeader, digestReadsLineEndsAsLineFeeds) {
    KernelScope s;
    const QByteArray lf = "<a>\n  <b>1</b>\n</a>\n";
    const QByteArray crlf = "<a>\r\n  <b>1</b>\r\n</a>\r\n";
    writeFile(s.path("lf.xml"), lf);
    writeFile(s.path("crlf.xml"), crlf);
    writeFile(s.path("empty.xml"), QByteArray());
    EXPECT_EQ(sha1(lf), Kernel::getFileHash(s.path("lf.xml")));
    EXPECT_EQ(sha1(lf), Kernel::getFileHash(s.path("crlf.xml")));
    // The empty file has the digest of no bytes.
    EXPECT_EQ(QByteArray::fromHex("da39a3ee5e6b4b0d3255bfef95601890afd80709"),
              Kernel::getFileHash(s.path("empty.xml")));
    EXPECT_TRUE(Kernel::getFileHash(s.path("missing.xml")).isEmpty());

    // More than one read block.
    QByteArray big;
    for (int i = 0; i < 20000; ++i)
        big += "line of the project file\n";
    writeFile(s.path("big.xml"), big);
    ASSERT_GT(big.size(), 3 * 65536);
    EXPECT_EQ(sha1(big), Kernel::getFileHash(s.path("big.xml")));
}

// The digest of content in memory is that of the same bytes read from a
// file: carriage returns, lone or before a line feed, do not count.
TEST(StateFileHeader, contentDigestIsTheFileDigestOfTheSameBytes) {
    KernelScope s;
    const QByteArray texts[] = {"", "<a/>\n", "<a>\r\n<b>1\r2</b>\r\n</a>\r", QByteArray(70000, '\r') + "x"};
    for (const QByteArray& text : texts) {
        writeFile(s.path("p.xml"), text);
        EXPECT_EQ(Kernel::getFileHash(s.path("p.xml")), Kernel::contentHash(text)) << text.left(20).toStdString();
    }
}

TEST(StateFileHeader, companionNamesReplaceTheFinalXmlSuffixOnly) {
    struct Case {
        const char* project;
        const char* suffix;
        const char* expected; // empty: refused
    };
    const Case cases[] = {
        {"/data/Model.xml", ".sav", "/data/Model.sav"},
        {"/data/X.XML", ".sav", "/data/X.sav"},
        {"/data/Run.Xml", ".prj", "/data/Run.prj"},
        {"/data/sets.xml/model.xml", ".sav", "/data/sets.xml/model.sav"},
        {"/data/a.xml.xml", ".sav", "/data/a.xml.sav"},
        {"/data/well_results.xml", ".sav", "/data/well_results.sav"},
        {"relative.xml", ".sav", "relative.sav"},
        {"/data/model.txt", ".sav", ""},
        {"/data/model", ".sav", ""},
        {"/data/model.xml/", ".sav", ""},
        {"/data/model.xmlx", ".sav", ""},
        {"/data/model.xml", ".XML", ""}, // would be the project file itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        EXPECT_EQ(QString::fromUtf8(c.expected), Kernel::companionFileName(c.project, c.suffix));
    }
}

TEST(StateFileSave, writesTheDigestThenTheStateUnderTheCompanionName) {
    KernelScope s;
    Kernel& k = *s.kernel;
    const QByteArray project = "<DUVoduruded/>\r\n";
    writeFile(s.path("X.XML"), project);
    k.setCanceled(true);
    k.logActive(true);
    ASSERT_TRUE(k.saveModel(s.path("X.XML"), nullptr, false));
    EXPECT_TRUE(s.output.errors.isEmpty()) << s.output.errors.join('\n').toStdString();
    EXPECT_EQ((QStringList{"X.XML", "X.sav"}), filesIn(s.dir.path())); // no temporary left
    const QByteArray state = readAll(s.path("X.sav"));
    ASSERT_GT(state.size(), 20);
    EXPECT_EQ(Kernel::getFileHash(s.path("X.XML")), state.left(20));
    EXPECT_EQ(sha1("<DUVoduruded/>\n"), state.left(20));
    EXPECT_TRUE(k.log().contains(QStringLiteral("Saving file...")));
    EXPECT_TRUE(s.output.progressLines.contains(QStringLiteral("Saving file...")));
    EXPECT_FALSE(k.canceled()); // a save clears the cancel flags
    EXPECT_FALSE(s.facade().canceled());

    // An empty project file still has a digest: its state is saved.
    writeFile(s.path("empty.xml"), QByteArray());
    ASSERT_TRUE(k.saveModel(s.path("empty.xml"), nullptr, false));
    EXPECT_EQ(sha1(QByteArray()), readAll(s.path("empty.sav")).left(20));
}

TEST(StateFileSave, refusesWithoutAProjectFileOrACompanionName) {
    KernelScope s;
    Kernel& k = *s.kernel;
    EXPECT_FALSE(k.saveModel(s.path("missing.xml"), nullptr, false));
    EXPECT_EQ(QStringList{"Unable to create XML hash file. Model file (.sav) will not be saved"}, s.output.errors);
    EXPECT_TRUE(filesIn(s.dir.path()).isEmpty());

    // A project file not ending in ".xml" would have its state written over itself.
    s.output.errors.clear();
    writeFile(s.path("model.txt"), "text");
    EXPECT_FALSE(k.saveModel(s.path("model.txt"), nullptr, false));
    ASSERT_EQ(1, s.output.errors.size());
    EXPECT_TRUE(s.output.errors[0].startsWith(
        QStringLiteral("Model will not be saved. Failure creating file '%1'. Error: '").arg(s.path("model.txt"))));
    EXPECT_EQ("text", readAll(s.path("model.txt")));
}

TEST(StateFileSave, aSaveFailedPartWayLeavesThePreviousStateFileByteForByte) {
    struct Case {
        FailingArchiveKernel::Kind kind;
        const char* form;
        const char* reason;
    };
    const Case cases[] = {
        {FailingArchiveKernel::LatticeException, "Model will not be saved. Failure creating file '%1'. Error: '%2'",
         "disk gone"},
        {FailingArchiveKernel::Interrupt, "Model will not be saved. Failure creating file '%1'. Error: '%2'",
         "stopped"},
        {FailingArchiveKernel::CString, "Model will not be saved. Error on file '%1'. Error: '%2'", "write error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        kerneltest::BasicKernelScope<FailingArchiveKernel> s;
        writeFile(s.path("m.xml"), "<DUVoduruded/>\n");
        const QByteArray previous = QByteArray("previous digest.....") + QByteArray(300, '\x5a');
        writeFile(s.path("m.sav"), previous);
        s.kernel->kind = c.kind;
        EXPECT_FALSE(s.kernel->saveModel(s.path("m.xml"), nullptr, false));
        EXPECT_EQ(QStringList{QString::fromLatin1(c.form).arg(s.path("m.sav"), QLatin1String(c.reason))},
                  s.output.errors);
        EXPECT_EQ(previous, readAll(s.path("m.sav")));
        EXPECT_EQ((QStringList{"m.sav", "m.xml"}), filesIn(s.dir.path()));
    }
}

// The lattice section reports its progress between nodes and springs: an
// interruption there stops the save or the restore half-way.
TEST(StateFileSave, anInterruptedSaveOrRestoreLeavesTheFileAndMakesTheKernelUnsafe) {
    KernelScope s;
    kerneltest::ProbeKernel& k = *s.kernel;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    ASSERT_EQ(QString(), k.run(&model, KernelScope::mechanical(runTime), {}));
    const QString projectFile = s.path("cube.xml");
    writeFile(projectFile, "<DUVoduruded/>\n");
    ASSERT_TRUE(k.saveModel(projectFile, &model, false));
    const QByteArray saved = readAll(s.path("cube.sav"));

    s.output.throwOnProgress = [](int percent) {
        if (percent == 20) throw InterruptException("Cancel by user");
    };
    EXPECT_FALSE(k.saveModel(projectFile, &model, false));
    EXPECT_EQ(QStringList{QStringLiteral("Model will not be saved. Failure creating file '%1'. Error: 'Cancel by user'")
                              .arg(s.path("cube.sav"))},
              s.output.errors);
    EXPECT_EQ(saved, readAll(s.path("cube.sav")));
    EXPECT_EQ((QStringList{"cube.sav", "cube.xml"}), filesIn(s.dir.path()));
    EXPECT_FALSE(k.isSafeState());
    EXPECT_TRUE(k.run(&model, KernelScope::mechanical(runTime), {}).startsWith("Model is not in safe state."));

    // A restore stopped half-way leaves no model and an unsafe kernel.
    EXPECT_TRUE(k.restoreState(projectFile, &model).contains(QStringLiteral("Cancel by user")));
    EXPECT_EQ(nullptr, k.getGlobal());
    EXPECT_FALSE(k.isSafeState());

    s.output.throwOnProgress = nullptr;
    k.resetModel();
    EXPECT_TRUE(k.isSafeState());
    EXPECT_EQ(QString(), k.restoreState(projectFile, &model));
    EXPECT_NE(nullptr, k.getGlobal());
}

TEST(StateFileSave, aTargetThatCannotBeReplacedIsAReportedFailure) {
    KernelScope s;
    writeFile(s.path("m.xml"), "<DUVoduruded/>\n");
    ASSERT_TRUE(QDir(s.dir.path()).mkdir("m.sav"));
    writeFile(s.path("m.sav/inside"), "kept");
    EXPECT_FALSE(s.kernel->saveModel(s.path("m.xml"), nullptr, false));
    ASSERT_EQ(1, s.output.errors.size());
    EXPECT_TRUE(s.output.errors[0].startsWith(
        QStringLiteral("Model will not be saved. Failure creating file '%1'. Error: '").arg(s.path("m.sav"))));
    EXPECT_EQ("kept", readAll(s.path("m.sav/inside")));
    EXPECT_EQ((QStringList{"m.sav", "m.xml"}), filesIn(s.dir.path()));

    // A folder that does not exist.
    s.output.errors.clear();
    EXPECT_FALSE(s.kernel->saveModel(s.path("gone/m.xml"), nullptr, false));
    EXPECT_EQ(1, s.output.errors.size());
}

TEST(StateFileSave, aRankOtherThanZeroWritesNoFileAndNoProjectFile) {
    KernelScope s;
    Kernel& k = *s.kernel;
    kerneltest::RankDomain rankOne(1);
    s.facade().setMPIDomain(&rankOne);
    ModelData model;

    // No digest, no file, no message: rank 0 writes.
    EXPECT_TRUE(k.saveModel(s.path("missing.xml"), nullptr, false));
    EXPECT_TRUE(s.output.errors.isEmpty());
    EXPECT_TRUE(filesIn(s.dir.path()).isEmpty());
    QFile project(s.path("p.xml"));
    QString error = QStringLiteral("untouched");
    EXPECT_TRUE(k.saveXmlFile(project, &model, nullptr, nullptr, error));
    EXPECT_EQ(QStringLiteral("untouched"), error);
    EXPECT_FALSE(QFileInfo::exists(s.path("p.xml")));

    // Rank 0 of the same split run writes.
    kerneltest::RankDomain rankZero(0);
    s.facade().setMPIDomain(&rankZero);
    EXPECT_TRUE(k.saveXmlFile(project, &model, nullptr, nullptr, error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(s.path("p.xml")));
    EXPECT_TRUE(k.saveModel(s.path("p.xml"), nullptr, false));
    EXPECT_TRUE(QFileInfo::exists(s.path("p.sav")));
}

TEST(ProjectFileWrite, writesFromTheTemplateAndReportsTheWritersReason) {
    KernelScope s;
    Kernel& k = *s.kernel;
    ModelData model;
    model.fileInformation = QStringLiteral("written by the kernel");
    QFile file(s.path("p.xml"));
    QString error = QStringLiteral("stale");
    ASSERT_TRUE(k.saveXmlFile(file, &model, nullptr, nullptr, error)) << error.toStdString();
    EXPECT_TRUE(error.isNull());
    ModelData back;
    BatchSimulation batch;
    const QStringList messages = k.loadXmlFile(s.path("p.xml"), &back, &batch, nullptr);
    EXPECT_EQ(QStringList{QString()}, messages);
    EXPECT_EQ(model.fileInformation, back.fileInformation);

    error = QStringLiteral("stale");
    EXPECT_FALSE(k.saveXmlFile(file, nullptr, nullptr, nullptr, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_NE(QStringLiteral("stale"), error);

    QFile nowhere(s.path("gone/p.xml"));
    EXPECT_FALSE(k.saveXmlFile(nowhere, &model, nullptr, nullptr, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot open file %1:\n").arg(s.path("gone/p.xml"))))
        << error.toStdString();
}

// The built-in template is a whole project: it loads with no message, as
// the model a new dataset starts from.
TEST(ProjectFileWrite, theBuiltInTemplateLoadsWithoutAMessage) {
    KernelScope s;
    ModelData model;
    BatchSimulation batch;
    const QStringList messages = s.kernel->loadXmlFile(QStringLiteral(":/hf/hfconfig.xml"), &model, &batch, nullptr);
    ASSERT_FALSE(messages.isEmpty());
    for (const QString& m : messages)
        EXPECT_EQ(QString(), m);
    EXPECT_TRUE(s.output.errors.isEmpty());
    EXPECT_EQ(8u, model.materials.size());
    EXPECT_EQ("Test Rock", model.material);
}

// Through the kernel: the cube runs, its dataset is saved, and a fresh
// kernel restores it with the same step count and time and runs on, as
// one run of the summed time would: to the first step at or past twice the
// run's time, the step count going on.
TEST(StateFileRestore, aSavedRunRestoresIntoAFreshKernel) {
    QTemporaryDir data;
    const QString projectFile = data.filePath("cube.xml");
    unsigned long steps = 0;
    double time = 0.0;
    int nodes = 0;
    {
        KernelScope s;
        Kernel& k = *s.kernel;
        ModelData model;
        facadetest::describeCubeWithWell(model);
        ASSERT_EQ(QString(), k.run(&model, KernelScope::mechanical(runTime), {}));
        steps = k.stepCount();
        time = k.simulationTime();
        nodes = k.getNNodes();
        QFile project(projectFile);
        QString error;
        ASSERT_TRUE(k.saveXmlFile(project, &model, nullptr, nullptr, error)) << error.toStdString();
        ASSERT_TRUE(k.saveModel(projectFile, &model, false)) << s.output.errors.join('\n').toStdString();
    }
    EXPECT_EQ((QStringList{"cube.sav", "cube.xml"}), filesIn(data.path()));

    KernelScope s;
    kerneltest::ProbeKernel& k = *s.kernel;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    s.output.progressLines.clear();
    ASSERT_EQ(QString(), k.restoreState(projectFile, &model));
    EXPECT_TRUE(s.output.progressLines.contains(QStringLiteral("Loading file...")));
    ASSERT_NE(nullptr, k.getGlobal());
    EXPECT_EQ(&model, k.modelData());
    EXPECT_EQ(steps, k.stepCount());
    EXPECT_EQ(time, k.simulationTime());
    EXPECT_EQ(nodes, k.getNNodes());
    EXPECT_TRUE(k.isSafeState());

    EXPECT_EQ(QString(), k.run(&model, KernelScope::mechanical(runTime), {}));
    EXPECT_GE(k.simulationTime(), runTime + runTime);
    EXPECT_GE(k.stepCount(), 2 * steps - 1);
}

TEST(StateFileRestore, refusesAStateThatIsNotTheProjectFilesOrIsDamaged) {
    KernelScope s;
    Kernel& k = *s.kernel;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    ASSERT_EQ(QString(), k.run(&model, KernelScope::mechanical(runTime), {}));
    const QString projectFile = s.path("cube.xml");
    writeFile(projectFile, "<DUVoduruded version=\"2.0.0\"/>\n");
    ASSERT_TRUE(k.saveModel(projectFile, &model, false));
    const QByteArray state = readAll(s.path("cube.sav"));

    // The project file was rewritten after the save.
    writeFile(projectFile, "<DUVoduruded version=\"2.0.0\"><changed/></DUVoduruded>\n");
    EXPECT_EQ(QStringLiteral("XML file was altered. Unable to set the model"), k.restoreState(projectFile, &model));
    EXPECT_EQ(nullptr, k.getGlobal());
    writeFile(projectFile, "<DUVoduruded version=\"2.0.0\"/>\n");

    // A header cut short, a body cut short.
    writeFile(s.path("cube.sav"), state.left(11));
    EXPECT_TRUE(k.restoreState(projectFile, &model).contains(QStringLiteral("truncated")));
    EXPECT_EQ(nullptr, k.getGlobal());
    writeFile(s.path("cube.sav"), state.left(state.size() / 2));
    const QString damaged = k.restoreState(projectFile, &model);
    EXPECT_TRUE(damaged.startsWith(QStringLiteral("Unable to restore the model from '%1': ").arg(s.path("cube.sav"))))
        << damaged.toStdString();
    EXPECT_EQ(nullptr, k.getGlobal());
    EXPECT_EQ(nullptr, k.modelData());

    // No state file: nothing to restore, no model, no failure.
    QFile::remove(s.path("cube.sav"));
    EXPECT_EQ(QString(), k.restoreState(projectFile, &model));
    EXPECT_EQ(nullptr, k.getGlobal());
    EXPECT_EQ(QStringLiteral("Unable to create XML file hash. The model will not be recreated"),
              k.restoreState(s.path("missing.xml"), &model));

    // The whole state restores, and the kernel runs on.
    writeFile(s.path("cube.sav"), state);
    EXPECT_EQ(QString(), k.restoreState(projectFile, &model));
    EXPECT_NE(nullptr, k.getGlobal());
    EXPECT_EQ(QString(), k.run(&model, KernelScope::mechanical(runTime), {}));
}

// The project file edited after it was loaded: the state saved from the
// run pairs with the content the run loaded, so a run over the edited file
// does not continue from it.
TEST(StateFileSave, theStatePairsWithTheProjectContentTheRunLoaded) {
    KernelScope s;
    Kernel& k = *s.kernel;
    ModelData model;
    BatchSimulation batch;
    const QString project = s.path("p.xml");
    QFile template_(QStringLiteral(":/hf/hfconfig.xml"));
    ASSERT_TRUE(template_.open(QIODevice::ReadOnly));
    const QByteArray loaded = template_.readAll();
    writeFile(project, loaded);
    ASSERT_EQ(QString(), k.loadXmlFile(project, &model, &batch, nullptr).value(0));
    EXPECT_EQ(sha1(loaded), k.loadedProjectDigest());

    writeFile(project, loaded + "<!-- edited while the run went on -->\n");
    ASSERT_TRUE(k.saveState(s.path("p.sav"), s.path("p.sav"), k.loadedProjectDigest(), nullptr, QByteArray()));
    EXPECT_EQ(sha1(loaded), readAll(s.path("p.sav")).left(20));
    EXPECT_EQ(QStringLiteral("XML file was altered. Unable to set the model"), k.restoreState(project, &model));

    EXPECT_EQ(QStringLiteral("Unable to open the project file '%1'").arg(s.path("gone.xml")),
              k.loadXmlFile(s.path("gone.xml"), &model, &batch, nullptr).value(0));
    EXPECT_TRUE(k.loadedProjectDigest().isEmpty());
}

// A write that fails part-way keeps the device's reason in the text, and the
// quotes of the text pair up.
TEST(StateFileSave, aFullDiskKeepsItsReasonAndBalancedQuotes) {
    SavedCube cube;
    kerneltest::ProbeKernel& k = *cube.s.kernel;
    const QByteArray digest = Kernel::getFileHash(cube.project);
    for (const qint64 capacity :
         {qint64(0), qint64(25), qint64(cube.state.size() / 2), qint64(cube.state.size() - 1)}) {
        SCOPED_TRACE(capacity);
        FullDevice device(capacity);
        try {
            k.writeState(&device, digest, &cube.model, false, QByteArray());
            ADD_FAILURE() << "a full device took the state";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(": No space left on device"))) << e.message().toStdString();
        }
    }
    // A real device that is always full; nothing is left behind at the path.
    cube.s.output.errors.clear();
    EXPECT_FALSE(k.saveState(QStringLiteral("/dev/full"), cube.stateFile, digest, &cube.model, QByteArray()));
    ASSERT_EQ(1, cube.s.output.errors.size());
    const QString text = cube.s.output.errors[0];
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("Model will not be saved. Failure creating file '%1'. Error: '").arg(cube.stateFile)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No space left on device"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char('\''))) << text.toStdString();
    EXPECT_EQ(0, text.count(QLatin1Char('\'')) % 2) << text.toStdString();
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/full")).exists());
    EXPECT_EQ(cube.state, readAll(cube.stateFile));
}

// A state of many blocks, more than the writer holds at once, reaches the
// device byte for byte behind the project digest, with the trailer and the
// digest of the bytes hashed, whether streamed or partly handed over as
// packed records; a device that fails anywhere in it, also after many
// blocks were handed over, keeps its reason.
TEST(StateFileSave, aLongStateIsWrittenInOrderAndAFailureAnywhereKeepsItsReason) {
    kerneltest::BasicKernelScope<PatternArchiveKernel> s;
    PatternArchiveKernel& k = *s.kernel;
    const QByteArray digest = sha1("project");
    const QByteArray record("a run record");
    for (const bool packed : {false, true})
        for (const qint64 bytes : {qint64(0), qint64(1), qint64(1) << 20, (qint64(41) << 20) + 17}) {
            SCOPED_TRACE(testing::Message() << bytes << (packed ? " packed" : " streamed"));
            k.bytes = bytes;
            k.packed = packed;
            const QByteArray body = PatternArchiveKernel::body(bytes);
            const QByteArray hashed = body + StateFileTrailer::hashedPart(record, uint64_t(bytes));
            const QByteArray expected = digest + hashed + StateFileTrailer::closingPart(sha1(hashed));
            QBuffer device;
            ASSERT_TRUE(device.open(QIODevice::WriteOnly));
            ModelData model;
            k.writeState(&device, digest, &model, false, record);
            ASSERT_EQ(expected.size(), device.data().size());
            EXPECT_TRUE(expected == device.data());
        }
    k.bytes = (qint64(41) << 20) + 17;
    for (const bool packed : {false, true})
        for (const qint64 capacity :
             {qint64(20), qint64(21), qint64(5) << 20, (qint64(30) << 20) + 5, k.bytes + 20, k.bytes + 40}) {
            SCOPED_TRACE(testing::Message() << capacity << (packed ? " packed" : " streamed"));
            k.packed = packed;
            FullDevice device(capacity);
            ModelData model;
            try {
                k.writeState(&device, digest, &model, false, record);
                ADD_FAILURE() << "a full device took the state";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.message().endsWith(QStringLiteral(": No space left on device")))
                    << e.message().toStdString();
            }
        }
}

// The trailer's bytes (a golden form: the layout of the state file), and a
// state file made by another writer of the layout (the fuzz seed).
TEST(StateFileTrailerFormat, bytesOfTheLayout) {
    const QByteArray hashed = StateFileTrailer::hashedPart(QByteArray("run"), 0x0102030405060708ull);
    EXPECT_EQ(QByteArray::fromHex("44565354"           // tag "DVST"
                                  "03000000"           // 3 records of 16 bytes follow
                                  "01000000"           // version 1
                                  "03000000"           // 3 bytes of run record
                                  "72756e"             // "run"
                                  "00"                 // padding to whole records
                                  "0807060504030201"), // body length
              hashed);
    const QByteArray digest(20, '\x5a');
    EXPECT_EQ(digest + "DVSTEND1", StateFileTrailer::closingPart(digest));
    EXPECT_EQ(0, (hashed.size() - 8 + 28) % StateFileTrailer::recordBytes);

    QFile seed(QStringLiteral(DRAVO_FUZZ_CORPUS "/fuzz_statetrailer/seed-with-run-record"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const StateFileTrailer::Inspection found = StateFileTrailer::inspect(seed);
    EXPECT_EQ(StateFileTrailer::Kind::Checked, found.kind) << found.reason.toStdString();
    EXPECT_EQ(QByteArray("run record"), found.runRecord);
}

// The trailer: the run record comes back; a state whose digest does not
// match, that is cut, has lost its trailer or end mark, or has bytes after
// its end is refused and leaves no model.
TEST(StateFileRestore, checksTheTrailerAndRefusesAStateThatLostIt) {
    SavedCube cube(QByteArray("step 2 of 3"));
    Kernel& k = *cube.s.kernel;
    const QByteArray digest = Kernel::getFileHash(cube.project);
    QByteArray record;
    ASSERT_EQ(QString(), k.restoreState(cube.project, &cube.model, digest, &record));
    EXPECT_EQ(QByteArray("step 2 of 3"), record);
    ASSERT_NE(nullptr, k.getGlobal());

    auto flipped = [&](qint64 at) {
        QByteArray b = cube.state;
        b[int(at)] = char(b[int(at)] ^ 0x10);
        return b;
    };
    const qint64 trailer = cube.trailerBytes();
    const qint64 end = cube.state.size();
    const struct Case {
        const char* name;
        QByteArray bytes;
        const char* refusal; // empty: restored
    } cases[] = {
        {"a bit of the body", flipped(20 + (end - 20 - trailer) / 2), "its content does not match its digest"},
        {"a bit of the first body byte", flipped(20), "its content does not match its digest"},
        {"a bit of the run record", flipped(end - trailer + 16), "its content does not match its digest"},
        {"a bit of the digest", flipped(end - 20), "its content does not match its digest"},
        {"a bit of the body length", flipped(end - 36), "is damaged"},
        {"bytes after the end", cube.state + "tail", "has bytes after the end of its state (4)"},
        {"a copy of the trailer after the end", cube.state + cube.state.right(int(trailer)), "is damaged"},
        {"the last byte cut", cube.state.left(int(end - 1)), "Unable to restore the model from"},
        {"the trailer cut", cube.state.left(int(end - trailer)), "it has no trailer"},
        {"a bit of the end mark", flipped(end - 1), "it has no trailer"},
        {"the trailer cut and bytes after the end", cube.state.left(int(end - trailer)) + QByteArray(9, '\0'),
         "has bytes after the end of its state (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(cube.stateFile, c.bytes);
        const QString result = k.restoreState(cube.project, &cube.model, digest, &record);
        if (*c.refusal) {
            EXPECT_TRUE(result.contains(QLatin1String(c.refusal))) << result.toStdString();
            EXPECT_EQ(nullptr, k.getGlobal());
            EXPECT_TRUE(record.isEmpty());
        } else {
            EXPECT_EQ(QString(), result);
            EXPECT_NE(nullptr, k.getGlobal());
        }
        EXPECT_EQ(c.bytes, readAll(cube.stateFile));
    }
    // The whole state again: it restores and runs on.
    writeFile(cube.stateFile, cube.state);
    ASSERT_EQ(QString(), k.restoreState(cube.project, &cube.model, digest, &record));
    EXPECT_EQ(QString(), k.run(&cube.model, KernelScope::mechanical(runTime), {}));

    // A run record too long for the trailer is refused before anything is written.
    cube.s.output.errors.clear();
    EXPECT_FALSE(k.saveState(cube.stateFile, cube.stateFile, digest, &cube.model, QByteArray(4097, 'r')));
    EXPECT_EQ(1, cube.s.output.errors.size());
    EXPECT_EQ(cube.state.size(), readAll(cube.stateFile).size());
}

// A save whose closing fsync is left running answers, writes and reports as
// saveState does, but reports only when finished: over a new file, over an
// existing one, on a full device, into a missing folder, with a run record
// too long. A failure leaves no file it created.
TEST(StateFileSave, aDeferredSyncSavesAndReportsAsTheWholeSaveOnlyWhenFinished) {
    SavedCube cube;
    kerneltest::ProbeKernel& k = *cube.s.kernel;
    const QByteArray digest = Kernel::getFileHash(cube.project);
    const struct {
        const char* what;
        QString path;
        QByteArray record;
        bool saved;
        bool device; // a full device
    } cases[] = {
        {"a new file", cube.s.path("new.sav"), QByteArray("a record"), true, false},
        {"over the earlier state", cube.stateFile, QByteArray(), true, false},
        {"a full device", QStringLiteral("/dev/full"), QByteArray(), false, true},
        {"a missing folder", cube.s.path("missing/cube.sav"), QByteArray(), false, false},
        {"a record too long", cube.s.path("long.sav"), QByteArray(4097, 'r'), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool existed = QFileInfo::exists(c.path);
        cube.s.output.errors.clear();
        EXPECT_EQ(c.saved, k.saveState(c.path, cube.stateFile, digest, &cube.model, c.record));
        const QStringList whole = cube.s.output.errors;
        const QByteArray written = readAll(c.path);
        if (!existed && QFileInfo(c.path).isFile()) QFile::remove(c.path);
        if (c.path == cube.stateFile) writeFile(c.path, cube.state);

        cube.s.output.errors.clear();
        k.beginSaveState(c.path, cube.stateFile, digest, &cube.model, c.record);
        EXPECT_TRUE(cube.s.output.errors.isEmpty()) << cube.s.output.errors.join('\n').toStdString();
        EXPECT_EQ(c.saved, k.finishSaveState());
        ASSERT_EQ(whole.size(), cube.s.output.errors.size());
        if (c.device) {
            // Where a full device is found depends on how far its writer got.
            const QString form =
                QStringLiteral("Model will not be saved. Failure creating file '%1'").arg(cube.stateFile);
            EXPECT_TRUE(cube.s.output.errors[0].startsWith(form)) << cube.s.output.errors[0].toStdString();
            EXPECT_TRUE(cube.s.output.errors[0].contains(QStringLiteral("No space left on device")));
        } else {
            EXPECT_EQ(whole, cube.s.output.errors);
        }
        EXPECT_EQ(c.saved ? 0 : 1, whole.size());
        EXPECT_TRUE(written == readAll(c.path));
        if (!existed) {
            EXPECT_EQ(c.saved, QFileInfo(c.path).isFile());
        }
    }
    // Nothing begun, nothing saved; a second finish has nothing to answer.
    EXPECT_FALSE(k.finishSaveState());
    // The state saved with a deferred sync restores.
    ASSERT_EQ(QString(), k.restoreState(cube.project, &cube.model, digest, nullptr));
}

// The console run releases the model while the deferred end is written and
// synced: the file is the whole save's, byte for byte, and restores the run.
TEST(StateFileSave, theModelReleasedBeforeTheDeferredEndLeavesTheSameFile) {
    SavedCube cube;
    kerneltest::ProbeKernel& k = *cube.s.kernel;
    const QByteArray digest = Kernel::getFileHash(cube.project);
    const QString path = cube.s.path("released.sav");
    k.beginSaveState(path, cube.stateFile, digest, &cube.model, QByteArray());
    k.resetModel();
    EXPECT_EQ(nullptr, k.getGlobal());
    ASSERT_TRUE(k.finishSaveState()) << cube.s.output.errors.join('\n').toStdString();
    EXPECT_TRUE(cube.state == readAll(path));
    ASSERT_EQ(QString(), k.restoreState(cube.project, &cube.model, digest, nullptr));
    EXPECT_NE(nullptr, k.getGlobal());
}
