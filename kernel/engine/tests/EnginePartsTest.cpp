// Parts of the console engine on their own: kernel messages as the console
// shows them, the record a stopped run leaves and the exact remainder of its
// step, and the staged replacement of the state and results (a commit, a
// state that cannot be replaced, a renaming a killed run left half done),
// and the tables written whole with their syncs left to a thread.

#include "../ConsoleOutput.h"
#include "../FileSyncs.h"
#include "../RunRecord.h"
#include "../StagedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <random>
#include <vector>

#include <sys/resource.h>

using namespace morvellattice;

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QStringList filesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(ConsoleText, oneLineOfSentencesWithoutTheDesktopsAdvice) {
    const struct {
        const char* kernel;
        const char* console;
    } cases[] = {
        {"Invalid number of fluid nodes inside clusters\nThe following cluster(s) have less than 3 internal fluid "
         "nodes:\nCluster W-1-1 located at (1,2,3) has 2 internal fluid node(s).\n\n\nNote that if you continue you "
         "may get spurious values for the cluster pressure.\nWe recommend to increase the cluster size.\n",
         "Invalid number of fluid nodes inside clusters. The following cluster(s) have less than 3 internal fluid "
         "nodes: Cluster W-1-1 located at (1,2,3) has 2 internal fluid node(s). The run goes on: its cluster "
         "pressures may be spurious. We recommend to increase the cluster size."},
        {"Fluid time step history 'F' will not be recorded\nYou need to select the 'Activate fluid flow' checkbox in "
         "the Solution tab",
         "Fluid time step history 'F' will not be recorded. You need to select the 'Activate fluid flow' in the "
         "project file"},
        {"Calibration Force history will not be recorded.\n You need to check 'Calibration mode' on tab 'Main "
         "Rock/Stress-Calibration'",
         "Calibration Force history will not be recorded. You need to check 'Calibration mode' in the project file"},
        {"Stage Carter leak-off history will not be recorded\n'Carter leak-off option was not selected on TAB "
         "Solution/Fluid'",
         "Stage Carter leak-off history will not be recorded. 'Carter leak-off option was not selected in the "
         "project file'"},
        {"Export history data. Unable to find 'Lattice Data'.\nDid you run a simulation?",
         "Export history data. Unable to find 'Lattice Data'."},
        {"Unable to export Cluster Pressure History. You must add a Cluster Pressure History record (tab 'History)'.\n",
         "Unable to export Cluster Pressure History. You must add a Cluster Pressure History record."},
        {"Please enter a value for proppant density (Features/Proppant tab).",
         "Please enter a value for proppant density."},
        {"\tUnable to read file 'g.cor'. File does not exist.", "Unable to read file 'g.cor'. File does not exist."},
        {"No fluid history. Make sure that you have Fluid Option ON.",
         "No fluid history. The model has no fluid flow."},
        {"No zones. Make sure that you have activated Sub-Lattice checkbox on Solution/Mechanical Tab.",
         "No zones. The model has no sub-lattice."},
        {"No history data. Did you added history records (History Page)?", "No history data."},
        {"A plain warning.", "A plain warning."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromUtf8(c.console), ConsoleOutput::consoleText(QString::fromUtf8(c.kernel))) << c.kernel;
}

TEST(RunRecord, readsBackWhatItWroteAndRefusesOtherBytes) {
    RunRecord r;
    r.step = 2;
    r.steps = 3;
    r.begun = true;
    r.stepEnd = 0.1 + 0.2;
    r.stoppedAt = 0.123;
    r.stepStart = 0.1;
    r.stepsDone = 4000000000u;
    const QByteArray bytes = r.encode();
    EXPECT_EQ(45, bytes.size());
    RunRecord back;
    ASSERT_TRUE(RunRecord::decode(bytes, back));
    EXPECT_EQ(2, back.step);
    EXPECT_EQ(3, back.steps);
    EXPECT_TRUE(back.begun);
    EXPECT_EQ(r.stepEnd, back.stepEnd);
    EXPECT_EQ(r.stoppedAt, back.stoppedAt);
    EXPECT_EQ(r.stepStart, back.stepStart);
    EXPECT_EQ(4000000000u, back.stepsDone);

    auto changed = [&](int at, char value) {
        QByteArray b = bytes;
        b[at] = value;
        return b;
    };
    RunRecord notFinite = r;
    notFinite.stepEnd = std::nan("");
    const QByteArray refused[] = {
        QByteArray(),
        bytes.left(44),
        bytes + "x",
        changed(0, 'D'),
        changed(8, 3),           // step 3 of 3
        changed(11, char(0x80)), // a negative step
        changed(16, 2),          // begun neither 0 nor 1
        notFinite.encode(),
    };
    for (const QByteArray& b : refused) {
        RunRecord untouched;
        EXPECT_FALSE(RunRecord::decode(b, untouched)) << b.toHex().toStdString();
        EXPECT_EQ(0, untouched.steps);
    }
}

// A continued step ends at the very time the stopped one would have: the
// start plus the remainder is the end, to the last bit.
TEST(RunRecord, remainderEndsTheStepExactly) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 100000; ++i) {
        const double start = std::ldexp(unit(rng), int(rng() % 40) - 20);
        const double end = start + std::ldexp(unit(rng), int(rng() % 60) - 30);
        const double d = RunRecord::remaining(start, end);
        if (!(end > start)) continue;
        ASSERT_EQ(end, start + d) << start << " " << end;
        ASSERT_GT(d, 0.0);
    }
    EXPECT_EQ(0.0, RunRecord::remaining(0.5, 0.5));
    EXPECT_EQ(0.0, RunRecord::remaining(0.6, 0.5));
}

TEST(StagedFiles, replacesTheStateAndResultsTogether) {
    QTemporaryDir dir;
    const QString state = dir.filePath("m.sav"), mc = dir.filePath("m_mc.csv"), old = dir.filePath("m_matrix.csv");
    writeFile(state, "old state");
    writeFile(mc, "old cracks");
    writeFile(old, "old matrix");
    QFile::setPermissions(mc, QFile::ReadOwner | QFile::WriteOwner);
    {
        StagedFiles staged(state);
        QString why;
        writeFile(staged.stage(mc, why), "new cracks");
        writeFile(staged.stage(state, why), "new state");
        staged.retire(old);
        // Nothing is replaced before the commit.
        EXPECT_EQ("old state", contents(state));
        EXPECT_EQ("old cracks", contents(mc));
        bool stateReplaced = false;
        EXPECT_EQ(QStringList(), staged.commit(stateReplaced));
        EXPECT_TRUE(stateReplaced);
    }
    EXPECT_EQ("new state", contents(state));
    EXPECT_EQ("new cracks", contents(mc));
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner,
              QFile::permissions(mc) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    EXPECT_EQ((QStringList{"m.sav", "m_mc.csv"}), filesIn(dir));

    // Temporaries not committed are removed; the earlier files stay.
    {
        StagedFiles staged(state);
        QString why;
        writeFile(staged.stage(mc, why), "newer cracks");
    }
    EXPECT_EQ("new cracks", contents(mc));
    EXPECT_EQ((QStringList{"m.sav", "m_mc.csv"}), filesIn(dir));
}

// A folder in the state's place: the commit replaces nothing at all.
TEST(StagedFiles, aStateThatCannotBeReplacedReplacesNothing) {
    QTemporaryDir dir;
    const QString state = dir.filePath("m.sav"), mc = dir.filePath("m_mc.csv");
    writeFile(mc, "old cracks");
    StagedFiles staged(state);
    QString why;
    const QString stateTemporary = staged.stage(state, why);
    writeFile(stateTemporary, "new state");
    writeFile(staged.stage(mc, why), "new cracks");
    ASSERT_TRUE(QDir(dir.path()).mkdir("m.sav"));
    writeFile(dir.filePath("m.sav/inside"), "kept");
    bool stateReplaced = true;
    const QStringList failures = staged.commit(stateReplaced);
    EXPECT_FALSE(stateReplaced);
    ASSERT_EQ(1, failures.size());
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("'%1' was not replaced: ").arg(state)))
        << failures[0].toStdString();
    EXPECT_EQ("old cracks", contents(mc));
    EXPECT_EQ((QStringList{"m.sav", "m_mc.csv"}), filesIn(dir));

    // A target that cannot be replaced is refused when it is staged.
    EXPECT_TRUE(staged.stage(state, why).isEmpty());
    EXPECT_EQ(QStringLiteral("a folder stands in its place"), why);
}

// What a run killed while it renamed leaves: the next run completes the
// journalled replacement, removes the temporaries of stopped runs and a
// damaged journal, and leaves other files alone.
TEST(StagedFiles, recoverCompletesAJournalledReplacementAndRemovesTemporaries) {
    QTemporaryDir dir;
    const QString state = dir.filePath("m.sav"), mc = dir.filePath("m_mc.csv"), grid = dir.filePath("m_mc-grid.csv");
    writeFile(state, "new state"); // renamed before the kill
    writeFile(mc, "old cracks");
    writeFile(grid, "old grid table");
    writeFile(mc + ".4242.part", "new cracks");
    auto line = [&](const QString& path) { return QUrl::toPercentEncoding(QDir(dir.path()).relativeFilePath(path)); };
    writeFile(state + ".4242.commit", "staged 1\n" + line(state + ".4242.part") + "\n" + line(state) + "\n" +
                                          line(mc + ".4242.part") + "\n" + line(mc) + "\n\n" + line(grid) + "\n");
    writeFile(state + ".77.commit", "not a journal");
    writeFile(state + ".77.part", "stray state");
    writeFile(grid + ".77.part.Ab12Cd", "QSaveFile's temporary");
    writeFile(dir.filePath("m_mc.csv.77.partial"), "not ours");
    writeFile(dir.filePath("other.sav.77.part"), "not ours");

    StagedFiles staged(state);
    const QStringList done = staged.recover({mc, grid});
    EXPECT_EQ("new state", contents(state));
    EXPECT_EQ("new cracks", contents(mc));
    EXPECT_FALSE(QFile::exists(grid)); // retired by the journal
    EXPECT_EQ((QStringList{"m.sav", "m_mc.csv", "m_mc.csv.77.partial", "other.sav.77.part"}), filesIn(dir));
    EXPECT_TRUE(done.join('\n').contains("Completed the replacement of 2 files that a stopped run had begun"))
        << done.join('\n').toStdString();
    EXPECT_TRUE(done.join('\n').contains("Removed the damaged journal")) << done.join('\n').toStdString();
}

// A journal reaches only the run's own files: entries whose target is not
// the state or a target of the run, or whose temporary is not that
// target's "<target>.<pid>.part" of the journal's pid, are left and named;
// nothing outside the project's files is renamed or removed.
TEST(StagedFiles, recoverCarriesOutOnlyEntriesForTheRunsOwnFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("project"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("victim"));
    const QString state = dir.filePath("project/m.sav"), mc = dir.filePath("project/m_mc.csv");
    const QString keep = dir.filePath("victim/keep.txt"), other = dir.filePath("victim/other.txt");
    writeFile(state, "old state");
    writeFile(mc, "old cracks");
    writeFile(keep, "keep");
    writeFile(other, "other");
    writeFile(mc + ".4242.part", "new cracks");
    writeFile(mc + ".99.part", "another run's cracks");
    const QDir folder(dir.filePath("project"));
    auto line = [&](const QString& path) { return QUrl::toPercentEncoding(folder.relativeFilePath(path)); };
    struct Case {
        const char* what;
        QByteArray temporary, target;
    };
    const std::vector<Case> cases = {
        {"a retired file outside the project", QByteArray(), QUrl::toPercentEncoding("../victim/keep.txt")},
        {"a file outside by absolute path", line(mc + ".4242.part"), QUrl::toPercentEncoding(other)},
        {"a temporary of another pid", line(mc + ".99.part"), line(mc)},
        {"a temporary that is another file", QUrl::toPercentEncoding(other), line(mc)},
        {"the project's own file, not a target", line(mc + ".4242.part"), line(dir.filePath("project/m.xml"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(state + ".4242.commit", "staged 1\n" + c.temporary + "\n" + c.target + "\n");
        StagedFiles staged(state);
        const QStringList done = staged.recover({mc});
        EXPECT_EQ(1, done.filter("it names no file of this run").size()) << done.join('\n').toStdString();
        EXPECT_EQ("keep", contents(keep));
        EXPECT_EQ("other", contents(other));
        EXPECT_EQ("old cracks", contents(mc));
        EXPECT_EQ("old state", contents(state));
        EXPECT_FALSE(QFile::exists(dir.filePath("project/m.xml")));
        writeFile(mc + ".4242.part", "new cracks"); // removed as a leftover
        writeFile(mc + ".99.part", "another run's cracks");
    }
}

// A read-only earlier result (no owner write bit) is neither replaced nor
// removed with the commit, also for a process that could write it (root).
TEST(StagedFiles, aReadOnlyEarlierResultIsNeitherReplacedNorRetired) {
    QTemporaryDir dir;
    const QString state = dir.filePath("m.sav"), mc = dir.filePath("m_mc.csv"), grid = dir.filePath("m_mc-grid.csv");
    writeFile(state, "old state");
    writeFile(mc, "kept cracks");
    writeFile(grid, "kept grid");
    for (const QString& f : {mc, grid})
        QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadUser);
    {
        StagedFiles staged(state);
        QString why;
        EXPECT_TRUE(staged.stage(mc, why).isEmpty());
        EXPECT_EQ("the existing file is not writable", why);
        staged.retire(grid);
        writeFile(staged.stage(state, why), "new state");
        bool stateReplaced = false;
        EXPECT_EQ(QStringList(), staged.commit(stateReplaced));
        EXPECT_TRUE(stateReplaced);
    }
    EXPECT_EQ("new state", contents(state));
    EXPECT_EQ("kept cracks", contents(mc));
    EXPECT_EQ("kept grid", contents(grid));
}

// Leftovers are told from other files by their whole name, in the state's
// folder and in a target's own folder: names that only begin or end like
// one stay.
TEST(StagedFiles, recoverRemovesExactlyTheLeftoversOfTheStateAndTargets) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const QString state = dir.filePath("m.sav"), mc = dir.filePath("m_mc.csv"), far = dir.filePath("sub/f.csv");
    struct Case {
        QString name;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"m.sav.12.part", true},          {"m.sav.12.commit.x9Y8z7", true},  {"m_mc.csv.3.part.AbCdEf", true},
        {"sub/f.csv.5.part", true},       {"sub/f.csv.5.part.Zz09Aa", true}, {"m.sav2.12.part", false},
        {"xm.sav.12.part", false},        {"m.sav.12.partx", false},         {"m_mc.csv.part", false},
        {"m_mc.csv.3.part.AbCdE", false}, {"sub/m.sav.12.part", false},      {"f.csv.5.part", false},
        {"sub/f.csv.x.part", false},      {"M.sav.12.part", false},
    };
    for (const Case& c : cases)
        writeFile(dir.filePath(c.name), "left");
    StagedFiles staged(state);
    const QStringList done = staged.recover({mc, far});
    for (const Case& c : cases)
        EXPECT_EQ(!c.removed, QFile::exists(dir.filePath(c.name))) << c.name.toStdString();
    EXPECT_EQ(5, done.filter("left by a stopped run").size()) << done.join('\n').toStdString();
}

// Tables written whole while their syncs go on: they stage and commit as the
// others do, and no earlier file is replaced before the commit.
TEST(FileSyncs, tablesWrittenWholeAreCommittedWithTheState) {
    QTemporaryDir dir;
    const QString state = dir.filePath("m.sav"), mc = dir.filePath("m_mc.csv"), pres = dir.filePath("m_pres.csv"),
                  inj = dir.filePath("m_inj.csv");
    writeFile(state, "old state");
    writeFile(mc, "old cracks");
    QFile::setPermissions(mc, QFile::ReadOwner | QFile::WriteOwner);
    QByteArray large(3 << 20, '\0');
    std::mt19937 random(7);
    for (char& c : large)
        c = char(random());
    {
        StagedFiles staged(state);
        FileSyncs syncs;
        QString why;
        ASSERT_TRUE(syncs.write(staged.stage(mc, why), large));
        ASSERT_TRUE(syncs.write(staged.stage(pres, why), "t,p\n0,1\n"));
        ASSERT_TRUE(syncs.write(staged.stage(inj, why), QByteArray()));
        writeFile(staged.stage(state, why), "new state");
        EXPECT_EQ("old cracks", contents(mc));
        EXPECT_FALSE(QFileInfo::exists(pres));
        syncs.wait();
        EXPECT_EQ("old cracks", contents(mc));
        bool stateReplaced = false;
        EXPECT_EQ(QStringList(), staged.commit(stateReplaced));
        EXPECT_TRUE(stateReplaced);
    }
    EXPECT_EQ("new state", contents(state));
    EXPECT_TRUE(contents(mc) == large);
    EXPECT_EQ("t,p\n0,1\n", contents(pres));
    EXPECT_TRUE(QFileInfo(inj).isFile());
    EXPECT_EQ(0, QFileInfo(inj).size());
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner,
              QFile::permissions(mc) & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    EXPECT_EQ((QStringList{"m.sav", "m_inj.csv", "m_mc.csv", "m_pres.csv"}), filesIn(dir));
}

// A table that cannot be written whole answers false and leaves nothing at
// its temporary (the caller then writes it anew or drops it), and whatever
// stood in its place before stays as it was.
TEST(FileSyncs, aFailedWriteLeavesNothingBehind) {
    QTemporaryDir dir;
    const QString there = dir.filePath("there.csv");
    writeFile(there, "earlier");
    const struct {
        const char* what;
        QString path;
        rlim_t sizeLimit; // 0: none
    } cases[] = {
        {"a missing folder", dir.filePath("gone/m_mc.csv"), 0},
        {"a file already there", there, 0},
        {"a write cut short (file size limit)", dir.filePath("m_mc.csv"), 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileSyncs syncs;
        rlimit before{};
        ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &before));
        void (*signal)(int) = SIG_DFL;
        if (c.sizeLimit) {
            signal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit cut = before;
            cut.rlim_cur = c.sizeLimit;
            ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &cut));
        }
        const bool written = syncs.write(c.path, QByteArray(64 << 10, 'x'));
        if (c.sizeLimit) {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, signal);
        }
        EXPECT_FALSE(written);
        syncs.wait();
        if (c.path == there)
            EXPECT_EQ("earlier", contents(there));
        else
            EXPECT_FALSE(QFileInfo::exists(c.path));
    }
    EXPECT_EQ((QStringList{"there.csv"}), filesIn(dir));
}
