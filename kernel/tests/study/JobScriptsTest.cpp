// The C-shell job scripts: every line of the six generators, the job-name
// fallback, the counts they take over and the refusals that come before a
// script is written.

#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace morvellattice;

namespace {

// Runs the kernel's job script generators on a small study in a temporary folder and compares the
// results with fixed texts. Each test builds a Jobs object, changes the run through its run
// reference, calls a generator and then checks the returned flag, the error, the script text and
// what is on disk. The Generator wrappers give the array, list and MPI calls one signature, so the
// tables can hold them side by side. Member order in Jobs matters: study takes the address of
// batch, and run refers into study, so batch must be declared first and run last.
struct Jobs {
    QTemporaryDir dir;
    BatchSimulation batch;
    ParametricStudyData study{&batch};
    ParametricStudyRun& run = study.ppRun();

    Jobs() {
        batch.savedFilesBaseName = QStringLiteral("study");
        run.workingDir = dir.path();
    }
    // Reads the job file back from the temporary folder. A file that cannot be opened gives
    // "(none)" rather than an empty array, so a script that was not written shows up as such in a
    // failed comparison.
    QByteArray written(const QString& name) const {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
};

using Generator = std::function<bool(ParametricStudyRun&, QString&, QString&)>;

// The input of the two list generators. Two names make the task range 1-2, and the second has a
// folder in it, so a relative path with '/' must pass the file name check and reach the script
// unchanged.
const QStringList twoFiles{QStringLiteral("a.xml"), QStringLiteral("runs/b.xml")};

const Generator sgeArray = [](ParametricStudyRun& r, QString& e, QString& s) { return r.generateSGEscriptJob(e, s); };
const Generator slurmArray = [](ParametricStudyRun& r, QString& e, QString& s) {
    return r.generateSlurmscriptJob(e, s);
};
// Binds the file list, so that the list form fits the same signature as the array form. The
// overload that takes files sets the task count from them, not from noRealizations.
const Generator sgeList = [](ParametricStudyRun& r, QString& e, QString& s) {
    return r.generateSGEscriptJob(twoFiles, e, s);
};
const Generator slurmList = [](ParametricStudyRun& r, QString& e, QString& s) {
    return r.generateSlurmscriptJob(twoFiles, e, s);
};
// Binds a single input file, as the MPI form reports failure when it is given more than one.
const Generator sgeMpi = [](ParametricStudyRun& r, QString& e, QString& s) {
    return r.generateSGEMPIscriptJob(e, {QStringLiteral("f.xml")}, false, s);
};
const Generator slurmMpi = [](ParametricStudyRun& r, QString& e, QString& s) {
    return r.generateSlurmMPIscriptJob(e, {QStringLiteral("f.xml")}, false, s);
};

} // namespace

// Compares whole scripts, so the order of the lines, the blanks before line ends and the closing
// "exit 0" of the SGE forms all count. A change to a generator's text has to be made in this table
// too.
TEST(JobScripts, everyGeneratorWritesItsLinesToTheJobFile) {
    struct Case {
        const char* what;
        Generator generate;
        std::function<void(ParametricStudyRun&)> set;
        const char* script;
    };
    // Sets each field that the array scripts print, with values unlike the defaults. The 1.5 hours
    // must come out as 1:30:00, and the 3 realizations as the task range 1-3.
    auto named = [](ParametricStudyRun& r) {
        r.jobName = QStringLiteral("frac-1");
        r.projectName = QStringLiteral("geo");
        r.paralellEnvironment = QStringLiteral("smp");
        r.noRealizations = 3;
        r.noProcesses = 4;
        r.maxHoursRun = 1.5;
    };
    // Sets just the job name, so the scripts show the defaults: 15 realizations, 24 threads and
    // 200 hours, printed as 200:0:00. With no project or environment set, their lines are left out
    // rather than written empty.
    auto defaults = [](ParametricStudyRun& r) { r.jobName = QStringLiteral("frac-1"); };
    auto twoPerNode = [](ParametricStudyRun& r) {
        r.jobName = QStringLiteral("frac-1");
        r.noProcsPerNode = 2;
    };
    // In the MPI rows the process count is the product of the domains: 20 x 2 x 2 = 80. One
    // process per node keeps all 24 threads, so SGE asks for 80 x 24 = 1920 slots; two per node
    // get 24 / 2 = 12 each, which makes 80 x 12 = 960 slots, or 80 / 2 = 40 Slurm nodes. The "SGE
    // list" row sets 3 realizations through named but expects 1-2, because the two files decide
    // the range.
    const Case cases[] = {
        {"SGE array", sgeArray, named,
         "#!/bin/csh -f\n#$ -N frac-1\n#$ -P geo\n#$ -t 1-3:1\n#$ -l h_rt=1:30:00\n#$ -cwd\n#$ -j y\n#$ -pe smp 4\n"
         "dravo_cons_4.0 -in study_${SGE_TASK_ID}.xml -procs 4 -acc n \nexit 0\n"},
        {"Slurm array", slurmArray, named,
         "#!/bin/csh\n#SBATCH -J frac-1\n#SBATCH -A geo\n#SBATCH -a 1-3\n#SBATCH -t 1:30:00\n#SBATCH -p smp\n"
         "dravo_cons_4.0 -in study_${SLURM_ARRAY_TASK_ID}.xml -procs 4 -acc n \n"},
        {"SGE array, no project or environment", sgeArray, defaults,
         "#!/bin/csh -f\n#$ -N frac-1\n#$ -t 1-15:1\n#$ -l h_rt=200:0:00\n#$ -cwd\n#$ -j y\n"
         "dravo_cons_4.0 -in study_${SGE_TASK_ID}.xml -procs 24 -acc n \nexit 0\n"},
        {"SGE list", sgeList, named,
         "#!/bin/csh -f\n#$ -N frac-1\n#$ -P geo\n#$ -t 1-2:1\n#$ -l h_rt=1:30:00\n#$ -cwd\n#$ -j y\n#$ -pe smp 4\n"
         "set inputfiles = ( a.xml runs/b.xml )\ndravo_cons_4.0 -in $inputfiles[$SGE_TASK_ID] -procs 4 -acc n \n"
         "exit 0\n"},
        {"Slurm list", slurmList, defaults,
         "#!/bin/csh\n#SBATCH -J frac-1\n#SBATCH -a 1-2\n#SBATCH -t 200:0:00\n"
         "set inputfiles = ( a.xml runs/b.xml )\n"
         "dravo_cons_4.0 -in $inputfiles[${SLURM_ARRAY_TASK_ID}] -procs 24 -acc n \n"},
        {"SGE MPI, defaults", sgeMpi,
         [](ParametricStudyRun& r) {
             r.jobName = QStringLiteral("frac-1");
             r.paralellEnvironment = QStringLiteral("mpi");
         },
         "#!/bin/csh -f\n#$ -N frac-1\n#$ -l h_rt=200:0:00\n#$ -cwd\n#$ -j y\n#$ -pe mpi 1920\n"
         "set MACH = $TMPDIR/machines \n"
         "mpirun --hostfile $MACH -np 80 --map-by ppr:1:node dravo_cons_4.0 -in f.xml -procs 24 -doms 20 2 2  -acc n \n"
         "exit 0\n"},
        {"SGE MPI, two per node", sgeMpi,
         [](ParametricStudyRun& r) {
             r.jobName = QStringLiteral("frac-1");
             r.paralellEnvironment = QStringLiteral("mpi");
             r.noProcsPerNode = 2;
         },
         "#!/bin/csh -f\n#$ -N frac-1\n#$ -l h_rt=200:0:00\n#$ -cwd\n#$ -j y\n#$ -pe mpi 960\n"
         "set MACH = $TMPDIR/machines \n"
         "mpirun --hostfile $MACH -np 80 --map-by ppr:2:node dravo_cons_4.0 -in f.xml -procs 12 -doms 20 2 2  -acc n \n"
         "exit 0\n"},
        {"Slurm MPI, two per node", slurmMpi, twoPerNode,
         "#!/bin/csh\n#SBATCH -J frac-1\n#SBATCH -t 200:0:00\n#SBATCH --nodes 40\n#SBATCH --ntasks 80\n"
         "#SBATCH --cpus-per-task 12\nsrun dravo_cons_4.0 -in f.xml -procs 12 -doms 20 2 2  -acc n \n"},
        {"Slurm MPI, nodes rounded up", slurmMpi,
         [](ParametricStudyRun& r) {
             r.jobName = QStringLiteral("frac-1");
             // Three domains at two processes per node do not divide evenly: 3 / 2 is rounded up
             // to 2 nodes, since one node would leave the third process without a place. The 4
             // threads are shared by the 2 processes of a node, which gives 2 per task.
             r.doms = {3, 1, 1};
             r.noProcsPerNode = 2;
             r.noProcesses = 4;
             // Changes the -acc option from the "n" of the other rows to "d".
             r.setAccMode(1);
         },
         "#!/bin/csh\n#SBATCH -J frac-1\n#SBATCH -t 200:0:00\n#SBATCH --nodes 2\n#SBATCH --ntasks 3\n"
         "#SBATCH --cpus-per-task 2\nsrun dravo_cons_4.0 -in f.xml -procs 2 -doms 3 1 1  -acc d \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new study and folder for each row, so neither settings nor a job file named frac-1
        // carry over from the row before.
        Jobs j;
        c.set(j.run);
        QString error, script;
        // An EXPECT, not an ASSERT, so that the rows after a failed one still run.
        EXPECT_TRUE(c.generate(j.run, error, script)) << error.toStdString();
        EXPECT_EQ(QString(), error);
        EXPECT_EQ(QString::fromLatin1(c.script), script);
        // The job file is named after the job, without an extension, and must hold the same bytes
        // as the script handed back to the caller.
        EXPECT_EQ(QByteArray(c.script), j.written(QStringLiteral("frac-1")));
    }
}

// A name of blanks alone counts as empty. The fallback is stored in the run itself, so the caller
// sees the name that was used, and the script line and the job file both follow it.
TEST(JobScripts, aBlankJobNameBecomesTheBaseNameAndStays) {
    for (const char* blank : {"", "   "}) {
        Jobs j;
        j.run.jobName = QString::fromLatin1(blank);
        QString error, script;
        ASSERT_TRUE(j.run.generateSlurmscriptJob(error, script)) << error.toStdString();
        EXPECT_EQ(QStringLiteral("study"), j.run.jobName);
        EXPECT_TRUE(script.startsWith(QStringLiteral("#!/bin/csh\n#SBATCH -J study\n")));
        EXPECT_EQ(script.toUtf8(), j.written(QStringLiteral("study")));
    }
}

TEST(JobScripts, listAndMpiFormsTakeTheirCountFromTheFiles) {
    Jobs j;
    j.run.jobName = QStringLiteral("one");
    QString error, script;
    ASSERT_TRUE(j.run.generateSGEscriptJob({QStringLiteral("a.xml")}, error, script));
    // The list form overwrites noRealizations with the number of files: one file gives 1 and the
    // range 1-1, in place of the default 15.
    EXPECT_EQ(1, j.run.noRealizations);
    EXPECT_TRUE(script.contains(QStringLiteral("#$ -t 1-1:1\n")));

    // Three files: the script is written for the first and the call fails.
    EXPECT_FALSE(j.run.generateSlurmMPIscriptJob(
        error, {QStringLiteral("a.xml"), QStringLiteral("b.xml"), QStringLiteral("c.xml")}, false, script));
    // A false result does not mean that nothing was written here: the error names the file the
    // script was made for.
    EXPECT_EQ(QStringLiteral("MPI script cannot submit more that one file. Script was created for file: 'a.xml.'"),
              error);
    // The count covers all the files passed, although the script uses just the first, and it is
    // changed even though the call fails.
    EXPECT_EQ(3, j.run.noRealizations);
    // Both calls use the job name "one", so this script has replaced the SGE one written above;
    // the srun line can come from the second call alone.
    EXPECT_TRUE(j.written(QStringLiteral("one")).contains("srun dravo_cons_4.0 -in a.xml "));

    // A fresh string, so the text checked below comes from this call. With an empty list the
    // generator stops after the first script line, and the error replaces the one from the
    // previous call.
    QString onlyFirst;
    EXPECT_FALSE(j.run.generateSGEMPIscriptJob(error, {}, false, onlyFirst));
    EXPECT_EQ(QStringLiteral(" no input files provided"), error);
    EXPECT_EQ(QStringLiteral("#!/bin/csh -f\n"), onlyFirst);
}

// Each row spoils one setting and expects a refusal that leaves the folder empty. The expected
// text is compared as a prefix, so a row may give just the start of a long message.
TEST(JobScripts, namesCountsAndFoldersAreCheckedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        Generator generate;
        std::function<void(ParametricStudyRun&, BatchSimulation&)> set;
        // Null marks the row whose fault lies in the input file name; the loop then makes its own
        // call instead of using generate.
        const char* error;
    };
    const Case cases[] = {
        {"job name with a blank", slurmArray, [](ParametricStudyRun& r, BatchSimulation&) { r.jobName = "my job"; },
         "Invalid job name 'my job': use 1 to 64 letters, digits, '_', '.' or '-', not starting with '-' or '.'"},
        {"job name as an option", sgeArray, [](ParametricStudyRun& r, BatchSimulation&) { r.jobName = "-hold"; },
         "Invalid job name '-hold'"},
        {"job name as a path", sgeArray, [](ParametricStudyRun& r, BatchSimulation&) { r.jobName = "../x"; },
         "Invalid job name '../x'"},
        {"job name too long", slurmArray,
         [](ParametricStudyRun& r, BatchSimulation&) { r.jobName = QString(65, QLatin1Char('j')); },
         "Invalid job name 'jjjj"},
        {"base name as a command", slurmArray,
         [](ParametricStudyRun& r, BatchSimulation& b) {
             // With the job name empty the base name takes its place, and it must pass the same
             // check: the fallback is not a way round the naming rule.
             r.jobName.clear();
             b.savedFilesBaseName = "x;rm";
         },
         "Invalid job name 'x;rm'"},
        {"project with a quote", slurmArray,
         [](ParametricStudyRun& r, BatchSimulation&) {
             r.jobName = "ok";
             r.projectName = "geo\"";
         },
         "Invalid project name 'geo\"'"},
        {"partition with a line end", slurmArray,
         [](ParametricStudyRun& r, BatchSimulation&) {
             r.jobName = "ok";
             // A line end inside the value would start another line in the script, here a second
             // #SBATCH directive, so the name is refused as a whole.
             r.paralellEnvironment = "debug\n#SBATCH -p other";
         },
         "Invalid partition name 'debug\n#SBATCH -p other'"},
        {"environment of SGE", sgeArray,
         [](ParametricStudyRun& r, BatchSimulation&) {
             r.jobName = "ok";
             r.useSlurmScript = false;
             // The same field is called a partition in the Slurm row above and a parallel
             // environment here; the message follows the kind of script.
             r.paralellEnvironment = ".hidden";
         },
         "Invalid parallel environment name '.hidden'"},
        {"separator with a blank", sgeArray,
         [](ParametricStudyRun& r, BatchSimulation&) {
             r.jobName = "ok";
             // The separator stands between the base name and the task number, so "study" and a
             // blank make 'study ', which is the part the error quotes.
             r.fileConnectSymbol = " ";
         },
         "Invalid run file name 'study '"},
        {"file with a blank", slurmList, [](ParametricStudyRun& r, BatchSimulation&) { r.jobName = "ok"; }, nullptr},
        {"no realizations", slurmArray,
         [](ParametricStudyRun& r, BatchSimulation&) {
             r.jobName = "ok";
             r.noRealizations = 0;
         },
         "The number of realizations must be at least 1 (it is 0)"},
        {"no threads", sgeArray,
         [](ParametricStudyRun& r, BatchSimulation&) {
             r.jobName = "ok";
             r.noProcesses = 0;
         },
         "The number of processes(threads) must be at least 1 (it is 0)"},
        {"no processes per node", slurmMpi,
         [](ParametricStudyRun& r, BatchSimulation&) {
             r.jobName = "ok";
             r.noProcsPerNode = 0;
         },
         "The number of processes per node must be at least 1 (it is 0)"},
        {"no domains", sgeMpi,
         [](ParametricStudyRun& r, BatchSimulation&) {
             r.jobName = "ok";
             // One zero among the three domain counts is enough for a refusal, and the message
             // gives that value.
             r.doms = {20, 0, 2};
         },
         "The domain partitioning must be at least 1 (it is 0)"},
        {"more processes per node than threads", slurmMpi,
         [](ParametricStudyRun& r, BatchSimulation&) {
             r.jobName = "ok";
             r.noProcesses = 2;
             // Threads per process is a whole-number division: 2 / 4 gives 0. Both settings are
             // valid alone, so the quotient needs a check of its own.
             r.noProcsPerNode = 4;
         },
         "The number of threads per process (processes(threads) / processes per node) must be at least 1 (it is 0)"},
        {"no working folder", slurmArray,
         [](ParametricStudyRun& r, BatchSimulation&) {
             r.jobName = "ok";
             r.workingDir += "/missing";
         },
         " working directory :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Jobs j;
        c.set(j.run, j.batch);
        QString error, script;
        // Kept to show that a refused call leaves the current directory of the process as it was.
        const QString cwd = QDir::currentPath();
        // The null must be handled apart: it would become an empty string, and startsWith accepts
        // any error for an empty prefix.
        if (!c.error) {
            EXPECT_FALSE(j.run.generateSlurmscriptJob({QStringLiteral("a b.xml")}, error, script));
            EXPECT_EQ(QStringLiteral("Invalid input file name 'a b.xml': use letters, digits and '_./+-', not "
                                     "starting with '-'"),
                      error);
        } else {
            EXPECT_FALSE(c.generate(j.run, error, script));
            EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << error.toStdString();
        }
        // Looks in the temporary folder itself, also for the row whose workingDir points to a
        // missing folder below it.
        EXPECT_EQ(QStringList(), QDir(j.dir.path()).entryList(QDir::Files));
        EXPECT_EQ(cwd, QDir::currentPath());
    }
}
