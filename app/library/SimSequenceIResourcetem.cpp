#include "SimSequenceIResourcetem.h"

#include "RecordEntry.h"

#include "dialogs/InjectionSequenceItem.h"
#include "dialogs/SimSequenceResourceDlg.h"
#include "form/HfGui.h"

#include "model/ModelData.h"

#include <QStandardItem>
#include <QTableView>

namespace ml = morvellattice;

SimSequenceIResourcetem::~SimSequenceIResourcetem() {
    if (libraryChanged) emit simSequencePropertyChanged();
}

void SimSequenceIResourcetem::setupTable(QWidget* view) {
    headerLabels << QStringList{
        tr("Name"), tr("Pumping Schedule Names"), fieldUnits ? tr("Pumping Time (min)") : tr("Pumping Time (sec)"),
        tr("VAR"),  tr("Equi. Ph (2)"),           tr("Equi. Ph (4)")};
    GuiItem::setupTable(view);
    setColumnWidths({100, 160, 120, 60, 80, 80});
}

QList<QStandardItem*> SimSequenceIResourcetem::buildRow(const ml::SimSequence& record) const {
    const auto yesNo = [](bool on) { return cell(on ? QStringLiteral("Yes") : QStringLiteral("No")); };
    QStringList schedules;
    for (const ml::InjectionSequence& entry : record.injectionSequences)
        schedules << entry.pumpingSchedule;
    QStandardItem* time = cell(QStringLiteral("%L1").arg(injectionPhaseEnd(record.injectionSequences), 0, 'f', 6));
    time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return {cell(record.name),
            cell(schedules.join(QLatin1Char(','))),
            time,
            yesNo(record.resolutionGroupActive),
            yesNo(record.equilibrateActivePhase2),
            yesNo(record.equilibrateActivePhase4)};
}

void SimSequenceIResourcetem::populate() {
    if (!modelData) return;
    for (const ml::SimSequence& record : modelData->simSequenceTable)
        appendRow(buildRow(record));
}

namespace {
QString sameKey(const QString& name) { return name; }
} // namespace

QString SimSequenceIResourcetem::nameAt(int row) const { return firstCell(row); }

// A new entry starts with the model's resolution domains.
void SimSequenceIResourcetem::addRow() {
    if (!modelData) return;
    ml::SimSequence record;
    record.batchResolutionSpecifications = modelData->resolutionSpecifications;
    SimSequenceResourceDlg dialog(HfGui::noLatticeModel(), fieldUnits, modelData, &record, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    modelData->simSequenceTable.insert(record.name, record);
    libraryChanged = true;
    appendRow(buildRow(record));
}

// The dialog edits a copy, which is re-filed under its (new) name.
void SimSequenceIResourcetem::editRow(const QModelIndex& idx) {
    if (!modelData || !idx.isValid()) return;
    const QString key = nameAt(idx.row());
    const auto it = modelData->simSequenceTable.constFind(key);
    if (it == modelData->simSequenceTable.constEnd()) return;
    ml::SimSequence record = it.value();
    SimSequenceResourceDlg dialog(HfGui::noLatticeModel(), fieldUnits, modelData, &record, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    replaceRow(idx.row(), buildRow(record));
    libraryChanged = true;
    modelData->simSequenceTable.remove(key);
    modelData->simSequenceTable.insert(record.name, record);
}

void SimSequenceIResourcetem::deleteRows() {
    if (!modelData) return;
    if (eraseSelectedRecords(modelData->simSequenceTable, sameKey)) libraryChanged = true;
    reportChange();
}

void SimSequenceIResourcetem::cloneRows() {
    if (!modelData) return;
    const auto rename = [](ml::SimSequence& copy, const QString& key) { return copy.name = cloneName(key); };
    if (cloneSelectedRecords(modelData->simSequenceTable, sameKey, rename,
                             [this](const ml::SimSequence& s) { return buildRow(s); }))
        libraryChanged = true;
}
