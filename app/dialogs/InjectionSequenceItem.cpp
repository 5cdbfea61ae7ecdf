/*
 * Keeps a list of injection entries and its table in step, one row per entry at the same index.
 * The shared base does the adding, editing, deleting and cloning, and calls two virtual methods
 * for what differs: buildRow for the cells and runEntryDialog for the dialog. Both derived classes
 * build their rows by putting their own columns in front of the six cells from entryCells. Dialogs
 * run on local entries, which reach the list only when accepted.
 */
#include "InjectionSequenceItem.h"

#include "InjectionSequenceDlg.h"
#include "PumpingSchedule2SimSeqDlg.h"
#include "dialogs/NoLatticeModel.h"

#include <QStandardItem>
#include <QTableView>

#include <algorithm>

namespace ml = morvellattice;

// The pairs (A, 1), (A, 1), (B, 2) give A-1 and B-2. The fallback text means the list is never
// empty, so the joined table cell always has something to show.
QStringList wellStageNames(const ml::InjectionSequence& entry) {
    QStringList names;
    for (const auto& wellStage : entry.wellStages) {
        const QString text = wellStage.first + QLatin1Char('-') + wellStage.second;
        if (!names.contains(text)) names << text;
    }
    if (names.isEmpty()) names << QStringLiteral("No well-stage defined");
    return names;
}

// Takes the maximum because entries may overlap: one from 0 lasting 30 and one from 10 lasting 5
// end at 30, not at 15. An empty list gives 0.
double injectionPhaseEnd(const QVector<ml::InjectionSequence>& entries) {
    double end = 0.0;
    for (const ml::InjectionSequence& entry : entries)
        end = std::max(end, entry.startTime + entry.pumpingTime);
    return end;
}

namespace {
// Fixed notation avoids exponents in the table: 1.5 becomes 1.500000.
QString fixed6(double value) { return QString::number(value, 'f', 6); }
} // namespace

// A flow type other than 0 or 1 leaves the mode cell blank, and the pressure gradient flag counts
// only for type 1. The cell order has to match the last six labels of both tables.
QList<QStandardItem*> InjectionEntriesItem::entryCells(const ml::InjectionSequence& entry) {
    QString mode;
    if (entry.fluidFlowType == 0)
        mode = QStringLiteral("Full Flow");
    else if (entry.fluidFlowType == 1)
        mode = entry.simplifiedPressureGradient ? QStringLiteral("Simpl. with grad.") : QStringLiteral("Simplified");
    // Shows the number in effect, not the one stored: 12 balls with the flag off appear as 0,
    // while the entry keeps its 12.
    const QString balls =
        entry.addClusterPluggingBalls ? QString::number(entry.clusterPluggingBallsNumber) : QStringLiteral("0");
    return {cell(mode),
            cell(fixed6(entry.startTime)),
            cell(fixed6(entry.pumpingTime)),
            cell(entry.fluidType),
            cell(fixed6(entry.fluidTimeStepFactor)),
            cell(balls)};
}

// The widths go by position, so there has to be one for each label, in the same order.
void InjectionEntriesItem::setupEntryTable(QWidget* view, const QStringList& labels,
                                           std::initializer_list<int> widths) {
    headerLabels << labels;
    GuiItem::setupTable(view);
    if (tableView) tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    setColumnWidths(widths);
}

// Appends without clearing, so it expects a table that has no rows yet.
void InjectionEntriesItem::populate() {
    for (const ml::InjectionSequence& entry : injectionSequences)
        appendRow(buildRow(entry));
}

void InjectionEntriesItem::addRow() {
    ml::InjectionSequence entry;
    // The bound comes from the last entry by position: a start of 10 with a pumping time of 20
    // makes 30 the earliest start of the new one.
    const double earliest = injectionSequences.isEmpty()
                                ? 0.0
                                : injectionSequences.last().startTime + injectionSequences.last().pumpingTime;
    if (!runEntryDialog(entry, earliest)) return;
    injectionSequences.push_back(entry);
    appendRow(buildRow(entry));
}

// The dialog works on a copy, which may start later but never earlier.
void InjectionEntriesItem::editEntry(const QModelIndex& idx) {
    // isValid already rules out negative rows, so only the upper end is tested.
    if (!idx.isValid() || idx.row() >= injectionSequences.size()) return;
    ml::InjectionSequence entry = injectionSequences[idx.row()];
    if (!runEntryDialog(entry, entry.startTime)) return;
    injectionSequences[idx.row()] = entry;
    replaceRow(idx.row(), buildRow(entry));
}

void InjectionEntriesItem::deleteRows() {
    // Only removes entries; nothing here moves the start times of those that remain, so a gap can
    // be left in the phase.
    eraseSelected(injectionSequences, [](int) {});
}

// A clone keeps its start time, so it overlaps its original until moved.
void InjectionEntriesItem::cloneRows() {
    appendCopiesOfSelected(
        injectionSequences, [this](const ml::InjectionSequence& e) { return buildRow(e); }, [](auto&) {});
}

void InjectionSequenceItem::setupTable(QWidget* view) {
    // Eight columns: the pumping schedule and the wells and stages, then the six of entryCells.
    // The units in the headers are captions only; the cells show the values as held.
    setupEntryTable(view,
                    {tr("Pumping Sched."), tr("Wells,Stages"), tr("Fluid computation"),
                     fieldUnits ? tr("Start Time(min)") : tr("Start time (sec)"),
                     fieldUnits ? tr("Pumping Time(min)") : tr("Pumping Time(sec)"), tr("Fluid Type"),
                     tr("Fluid timestep factor"), tr("Div. Balls")},
                    {80, 70, 70, 70, 70, 70, 90, 40});
}

QList<QStandardItem*> InjectionSequenceItem::buildRow(const ml::InjectionSequence& entry) const {
    QList<QStandardItem*> cells = entryCells(entry);
    // Prepended in reverse, so that the pumping schedule ends up in the first column and the
    // well-stage names in the second.
    cells.prepend(cell(wellStageNames(entry).join(QLatin1Char(','))));
    cells.prepend(cell(entry.pumpingSchedule));
    return cells;
}

// The dialog writes straight into the entry given, which is why addRow and editEntry pass a local
// one.
bool InjectionSequenceItem::runEntryDialog(ml::InjectionSequence& entry, double earliestStart) {
    InjectionSequenceDlg dialog(ml::noLatticeModel(), modelData, &entry, earliestStart, tableView);
    return dialog.exec() == QDialog::Accepted;
}

void PumpingSchedule2SimSeqItem::setupTable(QWidget* view) {
    // Seven columns, as there is no well-stage column here; the single prepend in buildRow matches
    // this.
    setupEntryTable(view,
                    {tr("Pumping Sched."), tr("Fluid computation"),
                     fieldUnits ? tr("Start time (min)") : tr("Start time (sec)"),
                     fieldUnits ? tr("Pumping Time (min)") : tr("Pumping Time (sec)"), tr("Fluid Type"),
                     tr("Fluid time step factor"), tr("Div. Balls")},
                    {90, 90, 80, 90, 65, 100, 50});
}

QList<QStandardItem*> PumpingSchedule2SimSeqItem::buildRow(const ml::InjectionSequence& entry) const {
    QList<QStandardItem*> cells = entryCells(entry);
    cells.prepend(cell(entry.pumpingSchedule));
    return cells;
}

bool PumpingSchedule2SimSeqItem::runEntryDialog(ml::InjectionSequence& entry, double earliestStart) {
    // This dialog takes the bound by address. It points to this function's own parameter, which
    // lives until exec() has returned, and a change to it would not reach the caller.
    PumpingSchedule2SimSeqDlg dialog(ml::noLatticeModel(), modelData, &entry, &earliestStart, tableView);
    return dialog.exec() == QDialog::Accepted;
}
