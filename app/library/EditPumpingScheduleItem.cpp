/*
 * Shows the model's schedules as table rows and carries the user's adds, edits, deletes and clones
 * back into the schedule map. The text of a row's first cell is the link between the two: it
 * yields the map key, so a schedule's name and its key must agree. Each successful change sets a
 * mark, which the destructor turns into one signal.
 */
#include "EditPumpingScheduleItem.h"

#include "RecordEntry.h"

#include "dialogs/PumpingScheduleDlg.h"
#include "form/HfGui.h"
#include "model/ModelData.h"

#include <QStandardItem>
#include <QTableView>

using morvellattice::InjectionRate;
using morvellattice::PumpingSchedule;

namespace {

// Each conversion from name to key goes through here, so that lookups, inserts and renames produce
// the same UTF-8 bytes.
std::string keyOf(const QString& name) { return name.toUtf8().toStdString(); }

QString f3(double v) { return QString::number(v, 'f', 3); }

} // namespace

EditPumpingScheduleItem::~EditPumpingScheduleItem() {
    if (changed_) emit pumpingSchedulePropertyChanged();
}

void EditPumpingScheduleItem::setupTable(QWidget* view) {
    headerLabels << tr("Name") << tr("Fluid Type") << tr("Fluid Time Stp Fctr") << tr("# items");
    if (fieldUnits)
        headerLabels << tr("Time (min)") << tr("Fluid Volume (M-Gal)") << tr("Proppant Volume (M-Gal)");
    else
        headerLabels << tr("Time (sec)") << tr("Fluid Volume (m3)") << tr("Proppant Volume (m3)");
    GuiItem::setupTable(view);
    setColumnWidths({120, 100, 110, 60, 90, 120, 130});
}

QList<QStandardItem*> EditPumpingScheduleItem::buildRow(const PumpingSchedule& s) const {
    // Without a model there is no proppant density to read, and zero is passed on instead.
    const double density = modelData ? modelData->proppant.particleDensity : 0.0;
    double volume = 0.0, proppant = 0.0;
    // The volumes are not stored with the schedule; they are summed over its injection rows, and
    // an empty schedule shows 0.000 for both.
    for (const InjectionRate& row : s.rows) {
        volume += PumpingScheduleDlg::rowFluidVolume(row);
        proppant += PumpingScheduleDlg::rowProppantVolume(row, density);
    }
    return {cell(s.name),
            cell(s.fluidType),
            cell(numberCell(s.fluidTimeStepFactor)),
            cell(QString::number(s.rows.size())),
            cell(f3(PumpingScheduleDlg::schedulePumpingTime(s))),
            cell(f3(volume)),
            cell(f3(proppant))};
}

void EditPumpingScheduleItem::populate() {
    if (!modelData) return;
    for (const auto& entry : modelData->pumpingSchedules)
        appendRow(buildRow(entry.second));
}

void EditPumpingScheduleItem::addRow() {
    if (!modelData) return;
    // Stays outside the library until the dialog is accepted, so a cancelled add leaves no trace.
    PumpingSchedule schedule;
    PumpingScheduleDlg dialog(modelData, false, &schedule, fieldUnits, tableView, hfGuiInstance);
    if (dialog.exec() != QDialog::Accepted) return;
    appendRow(buildRow(schedule));
    modelData->pumpingSchedules.insert({keyOf(schedule.name), schedule});
    changed_ = true;
}

std::string EditPumpingScheduleItem::keyAt(int row) const { return keyOf(firstCell(row)); }

void EditPumpingScheduleItem::editRow(const QModelIndex& idx) {
    if (!modelData || !idx.isValid()) return;
    const std::string key = keyAt(idx.row());
    auto it = modelData->pumpingSchedules.find(key);
    // A row whose name matches no key is ignored.
    if (it == modelData->pumpingSchedules.end()) return;
    // The dialog gets the stored record itself, not a copy, so after acceptance the map already
    // holds the new values under the old key.
    PumpingScheduleDlg dialog(modelData, true, &it->second, fieldUnits, tableView, hfGuiInstance);
    if (dialog.exec() != QDialog::Accepted) return;
    replaceRow(idx.row(), buildRow(it->second));
    changed_ = true;
    const std::string renamed = keyOf(it->second.name);
    // Renaming "A" to "B" leaves the record called "B" under key "A", where keyAt could no longer
    // find it. It is therefore copied, erased and stored again under "B". The copy has to come
    // before the erase, which destroys the record and invalidates the iterator.
    if (renamed != key) {
        PumpingSchedule moved = it->second;
        modelData->pumpingSchedules.erase(it);
        modelData->pumpingSchedules[renamed] = moved;
    }
}

void EditPumpingScheduleItem::deleteRows() {
    // The mark is set only when the helper reports an erasure, so a delete with nothing selected
    // sends no signal later.
    if (modelData && eraseSelectedRecords(modelData->pumpingSchedules, keyOf)) changed_ = true;
}

void EditPumpingScheduleItem::cloneRows() {
    if (!modelData) return;
    // Changes the copy's name and returns the key made from it, which keeps the two in agreement.
    const auto rename = [](PumpingSchedule& copy, const std::string&) {
        copy.name = QString::fromStdString(cloneName(keyOf(copy.name)));
        return keyOf(copy.name);
    };
    if (cloneSelectedRecords(modelData->pumpingSchedules, keyOf, rename,
                             [this](const PumpingSchedule& s) { return buildRow(s); }))
        changed_ = true;
}
