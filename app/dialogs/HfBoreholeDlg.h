#pragma once
// One borehole of the model (new or at a row): name, radius, the injection
// rate a borehole without schedule rows keeps, two flags, its segments and
// its stage boundary-condition schedule, each list in a table controller of
// its own so that Cancel leaves the stored borehole as it was. While a
// lattice exists (not editable) the geometry and schedule buttons are off,
// and Save hands the borehole's rate and pressure to the running model and,
// after an appending import, has its schedule rebuilt.

#include "model/WellRecords.h"

#include <QDialog>

#include <memory>
#include <vector>

class HfBoreholeSegmentGuiItem;
class InjectionRateHistGuiItem;

namespace morvellattice {
class ModelData;
}
namespace Ui {
class HfBoreholeDlgClass;
}

class HfBoreholeDlg : public QDialog {
    Q_OBJECT

public:
    // row -1: a new borehole, appended on Save. inputForm: the model-input
    // form, told of each change (null when none).
    HfBoreholeDlg(bool editable, morvellattice::ModelData* model, int row, bool fieldUnits, QWidget* parent = nullptr,
                  QWidget* inputForm = nullptr);
    ~HfBoreholeDlg() override;

    // Imported schedule rows into the schedule: after the first selected
    // row, or appended when none is selected (then, with a lattice, Save
    // rebuilds the running model's schedule). The table is rebuilt.
    void insertScheduleRows(const std::vector<morvellattice::InjectionRate>& rows);
    bool rebuildsSchedule() const { return rebuildSchedule; }

private:
    void saveAndClose();
    void importInjectionSchedule();
    void addInjectionRate();
    void deleteInjectionRate();
    void cloneInjectionRate();
    void moveInjectionRateUp();
    void moveInjectionRateDown();
    void addSegment();
    void deleteSegment();
    void cloneSegment();

private:
    void enableScheduleWidgets();
    bool refuse(QWidget* field, const QString& text);

    std::unique_ptr<Ui::HfBoreholeDlgClass> ui_;
    morvellattice::ModelData* model;
    int row;
    bool editable;
    bool fieldUnits;
    morvellattice::HfBorehole record;
    HfBoreholeSegmentGuiItem* segments = nullptr;
    InjectionRateHistGuiItem* schedule = nullptr;
    bool rebuildSchedule = false;
    QWidget* inputForm_;
};
