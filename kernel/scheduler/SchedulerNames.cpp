/*
 * Checks names against fixed patterns of allowed characters and returns a message for the first
 * one refused, or an empty string. The checks hold no state and differ only in their character
 * sets and in what may come first.
 */
#include "scheduler/SchedulerNames.h"

#include <QRegularExpression>

namespace morvellattice {

namespace {

// A match may start anywhere in text, so the pattern itself must carry "^" and "\z". "\z" is
// stricter than "$", which would accept a line feed at the end.
bool whole(const char* pattern, const QString& text) {
    const QRegularExpression re(QString::fromLatin1(pattern));
    return re.match(text).hasMatch();
}

} // namespace

QString SchedulerNames::checkName(const QString& what, const QString& name) {
    // One first character plus up to 63 more makes the limit of 64.
    if (whole("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}\\z", name)) return QString();
    return QStringLiteral("Invalid %1 '%2': use 1 to 64 letters, digits, '_', '.' or '-', not starting with '-' or '.'")
        .arg(what, name);
}

QString SchedulerNames::checkFiles(const QStringList& files) {
    // An empty list passes, but an empty name in it is refused.
    for (const QString& f : files)
        if (!whole("^[A-Za-z0-9_./+][A-Za-z0-9_./+-]*\\z", f))
            return QStringLiteral(
                       "Invalid input file name '%1': use letters, digits and '_./+-', not starting with '-'")
                .arg(f);
    return QString();
}

QString SchedulerNames::checkRunFilePrefix(const QString& prefix) {
    if (whole("^[A-Za-z0-9_.+][A-Za-z0-9_.+-]*\\z", prefix)) return QString();
    return QStringLiteral(
               "Invalid run file name '%1': the base name and separator take letters, digits and '_.+-', not "
               "starting with '-'")
        .arg(prefix);
}

QString SchedulerNames::checkJobId(const QString& job) {
    // The suffix may occur once at most: "12_3" passes, "12_" and "12_3.4" do not.
    if (whole("^[0-9]+([_.][0-9]+)?\\z", job)) return QString();
    return QStringLiteral("Invalid job id '%1': a job is named by its number, N, N_M or N.M").arg(job);
}

} // namespace morvellattice
