// A study's jobs on the real schedulers that scripts/schedulers.sh starts
// on this machine (DRAVO_SCHEDULERS names those that must answer; the test
// fails, not skips, when one does not): three run files of the CI sample as
// one array job, seen running, finished, each run's results beside its run
// file; a job cancelled and gone; a bad partition or parallel environment
// refused with the scheduler's words; a duplicate name refused before any
// submission. The jobs run the project's console engine.

#include "core/KernelTestSupport.h"

#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"
#include "study/RunFileWriter.h"

#include "gorsk/Exception.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace morvellattice;

namespace {

class RealScheduler : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const QString wanted = QString::fromLocal8Bit(qgetenv("DRAVO_SCHEDULERS"));
        if (wanted.isEmpty())
            FAIL() << "DRAVO_SCHEDULERS is not set: run scripts/test.sh, or start the schedulers with "
                      "scripts/schedulers.sh start DIR and source DIR/env";
        if (!wanted.split(' ', Qt::SkipEmptyParts).contains(QLatin1String(GetParam())))
            FAIL() << GetParam() << " is not among DRAVO_SCHEDULERS (" << wanted.toStdString()
                   << "): every scheduler must run";
        // The jobs find the console engine on the search path they inherit.
        const QByteArray bin = QFileInfo(QStringLiteral(DRAVO_ENGINE_PATH)).absolutePath().toUtf8();
        if (!qgetenv("PATH").startsWith(bin + ":")) qputenv("PATH", bin + ":" + qgetenv("PATH"));
        slurm = QLatin1String(GetParam()) == QLatin1String("slurm");
    }

    // A study of count run files of the sample in its own folder, its job
    // script generated; the run record is returned.
    ParametricStudyRun& study(const QString& job, int count, const QString& environment = QString()) {
        sample = std::make_unique<Sample>(scope);
        ParametricStudyRun& run = sample->study.ppRun();
        run.workingDir = folder.path() + QLatin1Char('/') + job;
        EXPECT_TRUE(QDir().mkpath(run.workingDir));
        run.useSlurmScript = slurm;
        run.jobName = job;
        run.noRealizations = count;
        run.noProcesses = 1;
        run.maxHoursRun = 0.25;
        run.paralellEnvironment = environment;
        // Grid Engine refuses a project it does not know; this site has none
        // (Slurm without accounting takes the sample's account as given).
        if (!slurm) run.projectName.clear();
        QStringList messages;
        EXPECT_TRUE(RunFileWriter::write(&sample->model, &sample->batch, &sample->study, messages))
            << messages.join('\n').toStdString();
        QString error, script;
        const bool written =
            slurm ? run.generateSlurmscriptJob(error, script) : run.generateSGEscriptJob(error, script);
        EXPECT_TRUE(written) << error.toStdString();
        return run;
    }

    // Lines of the status listing for job id, and whether one shows it running.
    static bool running(const QString& status, const QString& id) {
        for (const QString& line : status.split('\n')) {
            const QStringList f = line.split(' ', Qt::SkipEmptyParts);
            if (f.size() < 5) continue;
            if (f[0] != id && !f[0].startsWith(id + '_')) continue;
            if (f.contains(QStringLiteral("R")) || f.contains(QStringLiteral("r"))) return true;
        }
        return false;
    }

    // Waits until the scheduler no longer lists the job name; false on time-out.
    static bool gone(const ParametricStudyRun& run, int seconds, const QString& id = QString(), bool* seen = nullptr) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            if (seen && !*seen) *seen = running(run.checkStatus(), id);
            if (!run.jobIsRunning()) return true;
            QThread::msleep(200);
        }
        return false;
    }

    struct Sample {
        ModelData model;
        BatchSimulation batch;
        ParametricStudyData study{&batch};
        explicit Sample(kerneltest::KernelScope& s) {
            const QStringList read =
                s.kernel->loadXmlFile(QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml"), &model, &batch, &study);
            EXPECT_EQ(QString(), read.value(0));
        }
    };

    QString unique(const char* what) const {
        return QStringLiteral("dravo-%1-%2-%3").arg(QLatin1String(GetParam()), QLatin1String(what)).arg(getpid());
    }

    kerneltest::KernelScope scope;
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/dravo-jobs-XXXXXX")};
    std::unique_ptr<Sample> sample;
    bool slurm = true;
};

QString listing(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name).join(' '); }

} // namespace

TEST_P(RealScheduler, anArrayJobRunsEveryRunFile) {
    ParametricStudyRun& run = study(unique("array"), 3);
    QString status;
    ASSERT_NO_THROW(status = run.checkStatus()) << GetParam() << " does not answer";
    QString reply, id;
    try {
        run.startJob(&reply, &id);
    } catch (const Exception& e) {
        FAIL() << e.what();
    }
    EXPECT_FALSE(id.isEmpty()) << reply.toStdString();
    bool seen = false;
    ASSERT_TRUE(gone(run, 900, id, &seen)) << "the job did not finish: " << run.checkStatus().toStdString();
    EXPECT_TRUE(seen) << "the job was never seen running";
    for (int n = 1; n <= 3; ++n) {
        const QString stem = QFileInfo(run.getFileName(n)).completeBaseName();
        for (const QString& result : {stem + ".sav", stem + "_history.csv"})
            EXPECT_TRUE(QFileInfo(run.workingDir + '/' + result).isFile())
                << result.toStdString() << " missing; the folder holds: " << listing(run.workingDir).toStdString();
    }
}

TEST_P(RealScheduler, aCancelledJobIsGone) {
    ParametricStudyRun& run = study(unique("cancel"), 2);
    QString id;
    try {
        run.startJob(nullptr, &id);
        run.killJob(id, nullptr);
    } catch (const Exception& e) {
        FAIL() << e.what();
    }
    EXPECT_TRUE(gone(run, 300)) << run.checkStatus().toStdString();
}

TEST_P(RealScheduler, aBadPartitionIsRefusedWithTheSchedulersMessage) {
    ParametricStudyRun& run = study(unique("bad"), 1, QStringLiteral("nosuchpartition"));
    try {
        run.startJob(nullptr);
        FAIL() << "submitted";
    } catch (const Exception& e) {
        const QString m = e.message();
        EXPECT_TRUE(m.startsWith(slurm ? "sbatch " : "qsub ")) << e.what();
        EXPECT_TRUE(m.contains(slurm ? "invalid partition" : "nosuchpartition", Qt::CaseInsensitive)) << e.what();
    }
    EXPECT_FALSE(run.jobIsRunning());
}

TEST_P(RealScheduler, aDuplicateNameIsRefusedBeforeSubmission) {
    ParametricStudyRun& run = study(unique("dup"), 1);
    QString first;
    try {
        run.startJob(nullptr, &first);
    } catch (const Exception& e) {
        FAIL() << e.what();
    }
    try {
        run.startJob(nullptr);
        ADD_FAILURE() << "a second job of the name was submitted";
    } catch (const Exception& e) {
        EXPECT_EQ(QStringLiteral("job with name %1 already running").arg(run.jobName), e.message());
    }
    const QStringList ids = run.checkStatus().split('\n').filter(first);
    run.killJob(first, nullptr);
    EXPECT_TRUE(gone(run, 300));
    EXPECT_FALSE(ids.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Schedulers, RealScheduler, ::testing::Values("slurm", "sge"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
