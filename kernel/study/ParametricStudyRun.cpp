/*
 * Holds the naming and run settings of a study and turns them into file names and command-line
 * pieces. The stem of the run files is not stored here: it is read from and written to the batch,
 * so a change shows on both sides. Without a batch the stem is empty and setting it does nothing.
 */
#include "study/ParametricStudyRun.h"

#include "study/BatchSimulation.h"

#include <cmath>

namespace morvellattice {

ParametricStudyRun::ParametricStudyRun(BatchSimulation* batch) : batchSimulation_(batch) { reset(); }

void ParametricStudyRun::reset() {
    noRealizations = 15;
    useExistingFiles = false;
    useSlurmScript = true;
    noProcesses = 24;
    noProcsPerNode = 1;
    fileConnectSymbol = QStringLiteral("_");
    projectName.clear();
    if (!jobName.isNull()) jobName = QString();
    paralellEnvironment.clear();
    maxHoursRun = 200.0;
    statusRefreshInterval_ = 120;
    doms = {20, 2, 2};
    accMode_ = 0;
    useMpi = false;
}

QString ParametricStudyRun::baseFileName() const {
    return batchSimulation_ ? batchSimulation_->savedFilesBaseName : QString();
}

void ParametricStudyRun::setBaseFileName(const QString& name) {
    if (batchSimulation_) batchSimulation_->savedFilesBaseName = name;
}

QString ParametricStudyRun::getFileName(int index) const {
    // With "/w", "run" and "_", index 3 gives "/w/run_3.xml".
    return QStringLiteral("%1/%2%3%4.xml").arg(workingDir, baseFileName(), fileConnectSymbol).arg(index);
}

QString ParametricStudyRun::getBaseFileName() const { return baseFileName() + fileConnectSymbol; }

QString ParametricStudyRun::getAccModeforCommandLine() const {
    static const char* const letters[] = {"n", "d", "i"};
    const QString letter = accMode_ >= 0 && accMode_ <= 2 ? QLatin1String(letters[accMode_]) : QLatin1String("");
    return QStringLiteral(" -acc %1 ").arg(letter);
}

QString ParametricStudyRun::getDomsForCommandLine() const {
    return QStringLiteral(" -doms %1 %2 %3 ").arg(doms[0]).arg(doms[1]).arg(doms[2]);
}

QString ParametricStudyRun::timeLimitText(double hours) {
    constexpr double shortest = 1.0 / 60.0, longest = 100000.0;
    // NaN is replaced before the limits are applied, because both comparisons below are false for
    // it and it would reach the integer conversion.
    double h = std::isnan(hours) ? longest : std::fabs(hours);
    if (h < shortest) h = shortest;
    if (h > longest) h = longest;
    const double whole = std::trunc(h);
    // Truncated, not rounded, so the minutes stay below 60: 1.999 h gives 59.94 and thus
    // "1:59:00".
    const auto minutes = static_cast<long long>(std::trunc((h - whole) * 60.0));
    return QStringLiteral("%1:%2:00").arg(static_cast<long long>(whole)).arg(minutes);
}

void ParametricStudyRun::setStatusRefreshInterval(const int32_t& seconds) {
    statusRefreshInterval_ = seconds < 16 ? 15 : (seconds > 300 ? 300 : seconds);
}

} // namespace morvellattice
