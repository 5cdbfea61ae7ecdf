/*
 * Keeps a list of pairs, temporary and target, and carries it out in one go at the end of a run.
 * stage and retire add pairs, drop takes one out again, and discard, which the destructor calls,
 * empties the list. An empty temporary marks a target to be removed rather than replaced, so code
 * that walks the list must test for it before touching the first path. commit writes the list to a
 * journal and works through it, and recover reads such a journal back in a later process and
 * repeats whatever is still undone.
 */
#include "StagedFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace morvellattice {

namespace {

const char* const journalHead = "staged 1";

// Percent-encoding turns a line break or a space in a file name into plain characters, so that a
// journal line holds exactly one path: "a b.csv" in the journal's folder becomes "a%20b.csv".
QByteArray encoded(const QDir& folder, const QString& path) {
    return QUrl::toPercentEncoding(folder.relativeFilePath(path));
}

// The result may still contain ".." when the file lies in another folder; recover passes it
// through cleanPath before comparing it.
QString decoded(const QDir& folder, const QByteArray& line) {
    return folder.absoluteFilePath(QUrl::fromPercentEncoding(line));
}

// Names in folder that fit pattern (anchored), which no name without one of
// the leads can fit: only names with one are matched, so that a folder with
// nothing left over never has the pattern compiled.
QStringList matching(const QDir& folder, const QStringList& leads, const QRegularExpression& pattern) {
    QStringList found;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const bool led =
            std::any_of(leads.begin(), leads.end(), [&](const QString& lead) { return name.startsWith(lead); });
        if (led && pattern.match(name).hasMatch()) found << folder.absoluteFilePath(name);
    }
    return found;
}

// A file its owner has made read-only, or that this process may not write:
// a run neither replaces nor removes it (as root, too).
bool readOnly(const QFileInfo& info) { return !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner); }

// The lead of the names a pattern for file name's journals or temporaries fits.
QString leadOf(const QString& name) { return name + QLatin1Char('.'); }

} // namespace

// The path is made absolute once, because commit finds the state among the staged targets by
// comparing strings, and stage stores absolute paths.
StagedFiles::StagedFiles(const QString& state) : state_(QFileInfo(state).absoluteFilePath()) {}

StagedFiles::~StagedFiles() { discard(); }

// The temporary stands in its target's own folder, so that the final rename does not cross file
// systems. For process 4711, /p/a.csv gives /p/a.csv.4711.part.
QString StagedFiles::temporaryName(const QString& target) {
    return QStringLiteral("%1.%2.part")
        .arg(QFileInfo(target).absoluteFilePath())
        .arg(QCoreApplication::applicationPid());
}

QString StagedFiles::journalName() const {
    return QStringLiteral("%1.%2.commit").arg(state_).arg(QCoreApplication::applicationPid());
}

// Call this before the first stage: the clean-up at the end matches any process number, this
// process's own included, and would delete temporaries already staged.
QStringList StagedFiles::recover(const QStringList& targets) {
    QStringList done;
    const QFileInfo state(state_);
    const QDir folder = state.absoluteDir();
    const QString stateName = QRegularExpression::escape(state.fileName());
    // Journals of killed runs, the oldest first: finish their renaming.
    const QStringList stateLead{leadOf(state.fileName())};
    QStringList journals =
        matching(folder, stateLead, QRegularExpression(QStringLiteral("^%1\\.\\d+\\.commit\\z").arg(stateName)));
    // With two journals left behind, the later run's files are renamed last and so end up in
    // place.
    std::stable_sort(journals.begin(), journals.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).lastModified() < QFileInfo(b).lastModified();
    });
    // A journal may only complete what a run over this project stages: each
    // target one of the run's own (the state and targets, compared after
    // cleanPath), its temporary that target's "<target>.<pid>.part" of the
    // journal's own pid. Any other entry is left, named.
    QStringList own{QDir::cleanPath(state_)};
    for (const QString& target : targets)
        own << QDir::cleanPath(QFileInfo(target).absoluteFilePath());
    for (const QString& journal : journals) {
        const QString journalFile = QFileInfo(journal).fileName();
        // The second field from the end, whatever dots the state's name has: "p.state.4711.commit"
        // gives "4711".
        const QString pid = journalFile.section(QLatin1Char('.'), -2, -2);
        QFile file(journal);
        QList<QByteArray> lines;
        if (file.open(QIODevice::ReadOnly)) lines = file.readAll().split('\n');
        file.close();
        // The text ends with a line break, so the split yields one empty piece too many. The empty
        // line of a retired target is never the last, as its target follows it.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        // The head plus two lines per target makes an odd count: two targets give 5 lines. A
        // journal with 4 has lost part of an entry, and then none of its entries is carried out.
        if (lines.value(0) == journalHead && lines.size() % 2 == 1) {
            int replaced = 0;
            for (int i = 1; i + 1 < lines.size(); i += 2) {
                const QString target = QDir::cleanPath(decoded(folder, lines[i + 1]));
                const bool retired = lines[i].isEmpty();
                const QString temporary = retired ? QString() : QDir::cleanPath(decoded(folder, lines[i]));
                if (!own.contains(target) || (!retired && temporary != QStringLiteral("%1.%2.part").arg(target, pid))) {
                    done << QStringLiteral("Left the entry '%1' of the journal '%2': it names no file of this run")
                                .arg(QString::fromUtf8(lines[i + 1]), journalFile);
                    continue;
                }
                if (retired) { // a retired target: one of the run's own results
                    // A target that is already gone is not counted, so going through the same
                    // entry twice does no harm.
                    if (QFileInfo(target).isFile() && QFile::remove(target)) ++replaced;
                    continue;
                }
                if (!QFileInfo(temporary).isFile()) continue; // renamed before the run was killed
                const QString why = replace(temporary, target);
                if (why.isEmpty())
                    ++replaced;
                else
                    done << QStringLiteral("'%1' was not replaced by '%2': %3").arg(target, temporary, why);
            }
            if (replaced > 0)
                done << QStringLiteral("Completed the replacement of %1 files that a stopped run had begun (%2)")
                            .arg(replaced)
                            .arg(journalFile);
        } else {
            done << QStringLiteral("Removed the damaged journal '%1' of a stopped run").arg(journal);
        }
        // The journal goes only after its entries have been worked through: if this process is
        // killed before that, the next recover finds it and goes on.
        QFile::remove(journal);
    }
    // Temporaries of stopped runs, QSaveFile's own among them.
    QStringList names{state_};
    names << targets;
    names.removeDuplicates();
    QStringList patterns{QStringLiteral("^%1\\.\\d+\\.commit\\.[A-Za-z0-9]{6}\\z").arg(stateName)};
    QStringList leads = stateLead;
    for (const QString& target : names) {
        const QFileInfo info(target);
        // A target outside the state's folder gets a search of its own. Those beside the state are
        // gathered into one pattern, so that this folder is listed once for all of them.
        if (info.absoluteDir() != folder) {
            const QString name = QRegularExpression::escape(info.fileName());
            for (const QString& left :
                 matching(info.absoluteDir(), {leadOf(info.fileName())},
                          QRegularExpression(QStringLiteral("^%1\\.\\d+\\.part(\\.[A-Za-z0-9]{6})?\\z").arg(name))))
                if (QFile::remove(left)) done << QStringLiteral("Removed '%1', left by a stopped run").arg(left);
            continue;
        }
        patterns << QStringLiteral("^%1\\.\\d+\\.part(\\.[A-Za-z0-9]{6})?\\z")
                        .arg(QRegularExpression::escape(info.fileName()));
        leads << leadOf(info.fileName());
    }
    // Each alternative carries its own anchors, so joining them with "|" does not let a longer
    // name slip through.
    for (const QString& left : matching(folder, leads, QRegularExpression(patterns.join(QLatin1Char('|')))))
        if (QFile::remove(left)) done << QStringLiteral("Removed '%1', left by a stopped run").arg(left);
    return done;
}

// The checks come before the drop: a refused target keeps whatever was staged for it earlier.
QString StagedFiles::stage(const QString& target, QString& why) {
    const QFileInfo info(target);
    const QString absolute = info.absoluteFilePath();
    why.clear();
    if (info.exists() && !info.isFile())
        why =
            info.isDir() ? QStringLiteral("a folder stands in its place") : QStringLiteral("it is not a regular file");
    else if (info.exists() && readOnly(info))
        why = QStringLiteral("the existing file is not writable");
    if (!why.isEmpty()) return QString();
    // A target has at most one entry, so staging it again, or after retire, replaces the earlier
    // decision.
    drop(absolute);
    const QString temporary = temporaryName(absolute);
    QFile::remove(temporary);
    staged_.append(qMakePair(temporary, absolute));
    return temporary;
}

void StagedFiles::drop(const QString& target) {
    const QString absolute = QFileInfo(target).absoluteFilePath();
    // Runs backwards, because removeAt shifts the entries behind the removed one.
    for (int i = staged_.size() - 1; i >= 0; --i)
        if (staged_[i].second == absolute) {
            if (!staged_[i].first.isEmpty()) QFile::remove(staged_[i].first);
            staged_.removeAt(i);
        }
}

void StagedFiles::retire(const QString& target) {
    const QFileInfo info(target);
    // Dropped first, so that a target is not both replaced and removed. If no regular file stands
    // there, nothing is recorded.
    drop(target);
    if (info.isFile() && !readOnly(info)) staged_.append(qMakePair(QString(), info.absoluteFilePath()));
}

bool StagedFiles::staged(const QString& target) const {
    const QString absolute = QFileInfo(target).absoluteFilePath();
    // A retired target is in the list too, but does not count as staged.
    for (const auto& s : staged_)
        if (s.second == absolute && !s.first.isEmpty()) return true;
    return false;
}

// Retired targets are merely forgotten here; their files stay.
void StagedFiles::discard() {
    for (const auto& s : staged_)
        if (!s.first.isEmpty()) QFile::remove(s.first);
    staged_.clear();
}

QStringList StagedFiles::commit(bool& stateReplaced) {
    QStringList failures;
    stateReplaced = false;
    // An empty result does not by itself mean a new state: with nothing staged, or no state among
    // the targets, stateReplaced stays false.
    if (staged_.isEmpty()) return failures;
    // The state first: when it cannot be replaced, nothing is.
    for (int i = 0; i < staged_.size(); ++i)
        if (staged_[i].second == state_ && !staged_[i].first.isEmpty()) {
            staged_.move(i, 0);
            break;
        }
    const QDir folder = QFileInfo(state_).absoluteDir();
    // QSaveFile writes under another name and renames on commit, so a journal found under its
    // final name was written to the end.
    QSaveFile journal(journalName());
    bool journalled = journal.open(QIODevice::WriteOnly);
    if (journalled) {
        QByteArray text = QByteArray(journalHead) + '\n';
        for (const auto& s : staged_)
            text += encoded(folder, s.first) + '\n' + encoded(folder, s.second) + '\n';
        journalled = journal.write(text) == text.size() && journal.commit();
    }
    if (!journalled) {
        // Without the journal nothing is replaced: the earlier files stay together.
        const QString why = journal.errorString();
        discard();
        return {QStringLiteral("the replacement could not be journalled in '%1': %2").arg(journalName(), why)};
    }
    for (int i = 0; i < staged_.size(); ++i) {
        const auto& s = staged_[i];
        if (s.first.isEmpty()) {
            // A retired file that has vanished in the meantime counts as removed.
            if (QFileInfo(s.second).isFile() && !QFile::remove(s.second))
                failures << QStringLiteral("'%1' was not removed").arg(s.second);
            continue;
        }
        const QString why = replace(s.first, s.second);
        if (why.isEmpty()) {
            if (s.second == state_) stateReplaced = true;
            continue;
        }
        failures << QStringLiteral("'%1' was not replaced: %2").arg(s.second, why);
        // A result table that fails loses its temporary, and the loop goes on with the others;
        // only a failed state ends it.
        QFile::remove(s.first);
        if (s.second == state_) {
            // The earlier state stays, and with it every earlier result.
            for (int j = i + 1; j < staged_.size(); ++j)
                if (!staged_[j].first.isEmpty()) QFile::remove(staged_[j].first);
            // The state was moved to the front, so no target has been touched yet, and the retired
            // files further down the list are kept as well.
            break;
        }
    }
    staged_.clear();
    // Last of all: a run killed just before this leaves a journal whose temporaries are gone, and
    // recover skips those entries.
    QFile::remove(journalName());
    return failures;
}

QString StagedFiles::replace(const QString& temporary, const QString& target) {
    const QFileInfo existing(target);
    // The renamed file brings its own permissions along, so the target's are copied to the
    // temporary beforehand.
    if (existing.isFile()) QFile::setPermissions(temporary, QFile::permissions(target));
    std::error_code failure;
    // Unlike QFile::rename, this replaces an existing target. With the error code passed in, a
    // failure comes back as text instead of an exception.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporary).toStdString()),
                            std::filesystem::path(QFile::encodeName(target).toStdString()), failure);
    return failure ? QString::fromLocal8Bit(failure.message().c_str()) : QString();
}

} // namespace morvellattice
