#pragma once
// One named pumping schedule: its name, fluid and fluid time-step factor,
// and its rows in a table (PumpingScheduleItems over a working copy), with
// their cumulative pumping time, fluid volume and proppant volume. OK checks
// the name and writes name, fluid, factor and rows into the schedule; Cancel
// leaves it as it was. In add mode a name must not be a key of the library
// (exact); in edit mode it must differ, ignoring case, from every other
// schedule's name. Values are shown and summed as held.

#include <QDialog>

#include <memory>

namespace morvellattice {
class ModelData;
struct InjectionRate;
struct PumpingSchedule;
} // namespace morvellattice

class PumpingScheduleItems;

namespace Ui {
class PumpingScheduleDlgClass;
}

class PumpingScheduleDlg : public QDialog {
    Q_OBJECT

public:
    // edit: the schedule is the library's own (false: a new one).
    // inputForm: handed to the row dialogs (null when none).
    PumpingScheduleDlg(morvellattice::ModelData* model, bool edit, morvellattice::PumpingSchedule* schedule,
                       bool fieldUnits, QWidget* parent, QWidget* inputForm = nullptr);
    ~PumpingScheduleDlg() override;

    PumpingScheduleItems* items() const { return items_; }

    // The row rules. V is 0 for a pressure row, else its fluid volume.
    // Pumping time: the finish time when not 0, else V / final value when
    // that is not 0, else 0.
    static double rowPumpingTime(const morvellattice::InjectionRate& row);
    // Fluid volume: V when not 0, else finish time x final value.
    static double rowFluidVolume(const morvellattice::InjectionRate& row);
    // Proppant volume: mean concentration x fluid volume / particle density
    // (0 for a density of 0).
    static double rowProppantVolume(const morvellattice::InjectionRate& row, double particleDensity);
    // The sum of the row pumping times of a schedule.
    static double schedulePumpingTime(const morvellattice::PumpingSchedule& schedule);

public slots:
    void onItemsChanged();

private:
    void acceptChecked();
    void addRow();
    void deleteRows();
    void cloneRows();

private:
    void refuseName(const QString& text, bool duplicate);

    std::unique_ptr<Ui::PumpingScheduleDlgClass> ui_;
    morvellattice::ModelData* model_;
    bool edit_;
    morvellattice::PumpingSchedule* schedule_;
    PumpingScheduleItems* items_ = nullptr;
};
