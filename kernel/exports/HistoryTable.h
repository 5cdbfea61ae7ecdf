#pragma once
// The history tables as CSV: column units by history kind, and the writers
// of the full table and of a table of selected columns over a history
// container. The kernel's exports do the checks, the file and the progress;
// these only format what the container holds.
//
// Records are SI with the model time (s) in column 0; in field units each
// value is converted by its kind (the time column stays in seconds).

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTextStream;

namespace morvellattice {

class IHistoryContainer;

// Suffix of a history column for kind in the chosen unit system (empty for
// kinds without a unit).
QString historyColumnSuffix(int kind, bool fieldUnits);
// A sampled SI value of kind as shown: unchanged in SI; in field units
// times the kind's factor (temperatures 1.8 C + 32, time steps in minutes).
double historyValueShown(int kind, double si, bool fieldUnits);

// The full table: "Time (sec)," then one quoted column per label (each
// already holds its suffix), then one line per record whose time is not
// below startTime, numbers in scientific notation with 10 decimals.
// kinds[j] is the kind of column j + 1. Before record i, keepGoing(i) is
// asked and the table ends when it answers false. Returns the number of
// records read; -1 (nothing written) when the container's record width is
// not kinds.size() + 1, as after definitions changed after the run.
int writeHistoryTable(QTextStream& out, IHistoryContainer& records, const QStringList& labels,
                      const std::vector<int>& kinds, bool fieldUnits, double startTime,
                      const std::function<bool(int)>& keepGoing);

// A table of chosen columns: "\"Time (sec.)\"" then one quoted label per
// column (columns[j] the record column, kinds[j] its kind), every record,
// numbers in the stream's default notation. Returns false (nothing
// written) when the container's record width is not recordWidth.
bool writeHistoryColumns(QTextStream& out, IHistoryContainer& records, int recordWidth, const QStringList& labels,
                         const std::vector<int>& columns, const std::vector<int>& kinds, bool fieldUnits);

// The peak-value table of one kind: the labels joined by "," and a line
// end, then the largest sample of each chosen column (columns[j] the record
// column) joined by ",", in the stream's default notation, with no line end.
// Peaks start from minus infinity, so a history negative throughout gives
// its own largest value; a plain greater-than keeps the first of equal
// samples and skips NaN; values are shown in the kind's units. Without
// records the second line is empty. Returns false (nothing written) when
// the container's record width is not recordWidth.
bool writePeakValues(QTextStream& out, IHistoryContainer& records, int recordWidth, const QStringList& labels,
                     const std::vector<int>& columns, int kind, bool fieldUnits);

} // namespace morvellattice
