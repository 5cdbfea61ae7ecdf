#pragma once
// The files one run replaces beside its project (the state and the result
// tables), replaced together or not at all: each is written to a temporary
// beside its target, and only once the last of them is complete are they
// renamed over their targets. A run that fails, is interrupted or is killed
// before then leaves every earlier file as it was. The renaming is written
// down first, so that a run killed while renaming has it completed by the
// next run over the same project (recover), before that run reads anything.
//
//   <target>.<pid>.part     the temporary of target
//   <state>.<pid>.commit    the journal: after the line "staged 1", two
//                           lines per target, its temporary (empty: the
//                           target is removed) and itself, percent-encoded
//                           and relative to the journal's folder
//
// Not safe for two runs on one project at once: the run holds the project's
// lock (ConsoleRun).

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace morvellattice {

class StagedFiles {
public:
    // state: the state file, whose name the journal takes.
    explicit StagedFiles(const QString& state);
    // Removes the temporaries not committed.
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Completes the renaming a killed run journalled, then removes what
    // earlier runs left: their journals and the temporaries of targets (and
    // the state), "<name>.<digits>.part" and QSaveFile's
    // "<name>.<digits>.part.XXXXXX". A journal entry is carried out only when
    // its target is the state or one of targets and its temporary is that
    // target's "<target>.<the journal's pid>.part"; any other is left and
    // named. One line per thing done.
    QStringList recover(const QStringList& targets);

    // The temporary to write target to (an earlier one removed), or empty
    // with why set when target cannot be replaced: a folder or another
    // non-file stands there, or the file there is read-only (no owner write
    // bit, or not writable by this process).
    QString stage(const QString& target, QString& why);
    // Forgets target, removing its temporary (an export that failed).
    void drop(const QString& target);
    // Target, a regular file, is removed with the commit: an earlier result
    // that the new state would otherwise be found beside. A read-only one
    // (no owner write bit, or not writable by this process) is kept.
    void retire(const QString& target);
    // Whether target is staged.
    bool staged(const QString& target) const;
    // Removes every temporary; nothing is replaced.
    void discard();
    // Journals and renames every temporary over its target (the state
    // first), removes the retired targets, then removes the journal. When
    // the state cannot be replaced nothing is, and stateReplaced is false.
    // One text per target that was not replaced; empty when all were.
    QStringList commit(bool& stateReplaced);

    // The journal of this process and the temporary of target, as named above.
    QString journalName() const;
    static QString temporaryName(const QString& target);

private:
    // Renames temporary over target, keeping target's permissions; the
    // reason on failure.
    static QString replace(const QString& temporary, const QString& target);

    QString state_;
    QList<QPair<QString, QString>> staged_; // temporary, target
};

} // namespace morvellattice
