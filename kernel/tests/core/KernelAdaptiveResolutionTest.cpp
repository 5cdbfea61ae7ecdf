// Adaptive resolution of a batch reset and the temporary dataset through
// which a split run is gathered into one process and split again.

#include "KernelTestSupport.h"

#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"
#include "study/ResetLattice.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace {

using namespace morvellattice;

// Tests how the kernel applies adaptive resolution on a batch reset and how it names, writes,
// reads and removes the temporary dataset of a split run. This subclass lifts the needed Kernel
// members into public access, and Scope supplies a kernel of this type with its facade and
// captured output. The dataset is a project file with a state file beside it, both derived from
// the one name the kernel holds. That name has to be set, by prepareMpiTempFile or directly,
// before anything is saved or loaded.
class ServicesKernel : public kerneltest::ProbeKernel {
public:
    using Kernel::applyAdaptiveResolution;
    using Kernel::checkApplyAdaptiveResolution;
    using Kernel::loadMpiTempDataset;
    using Kernel::prepareMpiTempFile;
    using Kernel::removeMpiTempFile;
    using Kernel::saveMpiTempDataset;
};
using Scope = kerneltest::BasicKernelScope<ServicesKernel>;

// An inactive group is skipped silently even if domains are defined; an active group without
// domains is an error.
TEST(AdaptiveResolution, isAppliedOnlyWhenRequestedAndDefined) {
    const QString invalid = "Reset Lattice failed! Invalid Variable Resolution Domain definition";
    struct Case {
        bool active;
        size_t domains;
        bool applied;
        QStringList errors;
    };
    const Case cases[] = {
        {false, 0, false, {}}, {false, 1, false, {}}, {true, 0, false, {invalid}}, {true, 2, true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", domains " << c.domains);
        // A fresh scope per case keeps errors captured in one case out of the next.
        Scope s;
        ResetLattice reset;
        reset.resolutionGroupActive = c.active;
        reset.resolutionSpecifications.resize(c.domains);
        EXPECT_EQ(c.applied, s.kernel->checkApplyAdaptiveResolution(reset));
        EXPECT_EQ(c.errors, s.output.errors);
        if (!c.errors.isEmpty()) {
            EXPECT_EQ(QStringList{QString()}, s.output.notices);
        } // wait notice turned off
    }
}

// A failed rebuild reports the facade's text and leaves no model and no
// description behind.
TEST(AdaptiveResolution, aFailedRebuildResetsTheModel) {
    Scope s;
    ModelData model;
    s.kernel->setModelData(&model);
    ResetLattice reset;
    reset.resolutionSpecifications.resize(1);
    // The kernel has a model description but init was never called, so the rebuild fails inside
    // the facade, whose text is embedded in the error.
    EXPECT_FALSE(s.kernel->applyAdaptiveResolution(reset));
    EXPECT_EQ(QStringList{"Reset Lattice failed! Unable to apply Adaptive Resolution to lattice: Model was not "
                          "initialized!. Model will be reset."},
              s.output.errors);
    // The description lives on this test's stack, so the kernel must merely forget the pointer,
    // not delete it.
    EXPECT_EQ(nullptr, s.kernel->modelData());
    EXPECT_EQ(nullptr, s.kernel->getGlobal());
}

TEST(SplitRunDataset, isNamedInAPrivateFolderOfItsOwnAndRemovedWithIt) {
    Scope s;
    QTemporaryDir batchFolder;
    // Without an MPI domain there is nothing to gather: the call succeeds and the name stays
    // empty.
    EXPECT_TRUE(s.kernel->prepareMpiTempFile(batchFolder.path()));
    EXPECT_EQ(QString(), s.kernel->mpiTempFile()) << "no split run, no dataset";

    s.facade().setMPIDomain(new kerneltest::RankDomain(0));
    ASSERT_TRUE(s.kernel->prepareMpiTempFile(batchFolder.path()));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QFileInfo name(s.kernel->mpiTempFile());
    EXPECT_EQ("mpiAdaptiveRes" + pid + "Temp.xml", name.fileName());
    const QFileInfo folder(name.absolutePath());
    // Canonical paths on both sides keep the comparison valid where the temporary directory is
    // reached through a symbolic link.
    EXPECT_EQ(QFileInfo(batchFolder.path()).canonicalFilePath(), QFileInfo(folder.absolutePath()).canonicalFilePath());
    EXPECT_TRUE(folder.fileName().startsWith("mpiAdaptiveRes" + pid + "."));
    struct stat st;
    ASSERT_EQ(0, ::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &st));
    // The mask drops the file type bits; what remains must grant access to the owner alone.
    EXPECT_EQ(0700u, st.st_mode & 0777u);

    // a second reset while the dataset is in use keeps its name
    const QString first = s.kernel->mpiTempFile();
    EXPECT_TRUE(s.kernel->prepareMpiTempFile(batchFolder.path()));
    EXPECT_EQ(first, s.kernel->mpiTempFile());

    // Creates both files of the dataset, so the removal has to clear a folder that is not empty.
    for (const char* suffix : {".xml", ".sav"}) {
        QFile f(folder.absoluteFilePath() + "/mpiAdaptiveRes" + pid + "Temp" + suffix);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    s.kernel->removeMpiTempFile();
    EXPECT_EQ(QString(), s.kernel->mpiTempFile());
    // QFileInfo may cache what it learns from the file system. This is the first query for
    // existence on this object; an earlier one could leave a stale answer here.
    EXPECT_FALSE(folder.exists());
    EXPECT_TRUE(QDir(batchFolder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // The test created the domain and deletes it, then clears the facade's pointer so that it does
    // not dangle.
    delete s.facade().MPIDomain();
    s.facade().setMPIDomain(nullptr);
}

// The dataset is read back only when both files are regular files and the
// state carries the digest of the project file beside it.
TEST(SplitRunDataset, onlyAnIntactDatasetIsReadBack) {
    Scope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    s.kernel->setModelData(&model);
    ASSERT_EQ(QString(), s.kernel->init(&model, false, {}));
    QTemporaryDir dir;
    const QString project = dir.filePath("mpiAdaptiveRes7Temp.xml");
    const QString state = dir.filePath("mpiAdaptiveRes7Temp.sav");
    // Sets the name directly instead of preparing a folder, so both files land at paths the test
    // can damage.
    s.kernel->setMpiTempFile(project);
    BatchSimulation batch;
    ParametricStudyData study;
    ASSERT_TRUE(s.kernel->saveMpiTempDataset(0, batch, study, true, "project: ", "state"));
    // Untouched copies let each case start from the same good pair after the previous one damaged
    // it.
    ASSERT_TRUE(QFile::copy(project, dir.filePath("project.keep")));
    ASSERT_TRUE(QFile::copy(state, dir.filePath("state.keep")));

    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* failure; // part of the reason, null when read back
    };
    const Case cases[] = {
        {"intact", [] {}, nullptr},
        {"project file changed after the state was written",
         [&] {
             // A trailing comment keeps the XML well formed, so the load must fail on the digest
             // and not on parsing. The ASSERT above leaves just this lambda, not the test.
             QFile f(project);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("<!-- changed -->\n");
         },
         "does not hold the state of"},
        {"state file a symbolic link",
         [&] {
             // The link leads to an intact copy, so the refusal rests on the kind of file and not
             // on its content.
             QFile::remove(state);
             QFile::link(dir.filePath("state.keep"), state);
         },
         "is not a regular file"},
        {"state file missing", [&] { QFile::remove(state); }, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // QFile::copy does not overwrite, so the old files must go first. After the link case this
        // removes the link itself and leaves state.keep intact for the next copy.
        QFile::remove(project);
        QFile::remove(state);
        ASSERT_TRUE(QFile::copy(dir.filePath("project.keep"), project));
        ASSERT_TRUE(QFile::copy(dir.filePath("state.keep"), state));
        c.damage();
        // Clears the model built by init, so a global found after loading can come only from the
        // dataset. The description is then set again for the load.
        s.kernel->resetModel();
        s.kernel->setModelData(&model);
        const QString reason = s.kernel->loadMpiTempDataset(batch, study, false);
        if (c.failure) {
            EXPECT_TRUE(reason.contains(QLatin1String(c.failure))) << reason.toStdString();
            // A refused dataset must not leave a partly loaded model behind.
            EXPECT_EQ(nullptr, s.kernel->getGlobal());
        } else {
            EXPECT_EQ(QString(), reason);
            EXPECT_NE(nullptr, s.kernel->getGlobal());
            EXPECT_EQ(&model, s.kernel->modelData());
        }
    }
}

} // namespace
