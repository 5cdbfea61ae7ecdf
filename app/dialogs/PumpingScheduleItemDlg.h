#pragma once
// One row of a pumping schedule (an InjectionRate): pump time, rate or
// pressure control with its initial and final value, fluid volume, proppant
// concentrations, and the fluid, proppant type (a rock material) and
// proppant size names. Values are shown and stored as held; the field-units
// flag picks the unit texts. Save writes the form into the row (start time
// 0), then refuses a zero pump time, or a row with no rate and no volume
// (the row keeps the form's values either way), else accepts and tells the
// model-input form.

#include <QDialog>

#include <memory>

namespace morvellattice {
class ModelData;
struct InjectionRate;
} // namespace morvellattice

namespace Ui {
class PumpingScheduleItemDlgClass;
}

class PumpingScheduleItemDlg : public QDialog {
    Q_OBJECT

public:
    // editable false disables the nine inputs. inputForm: told of a saved
    // row through its guiChanged (null when none).
    PumpingScheduleItemDlg(morvellattice::ModelData* model, bool editable, morvellattice::InjectionRate* row,
                           bool fieldUnits, QWidget* parent, QWidget* inputForm = nullptr);
    ~PumpingScheduleItemDlg() override;

private:
    void saveAndClose();
    void selectInjectionRate(bool rate);

private:
    std::unique_ptr<Ui::PumpingScheduleItemDlgClass> ui_;
    morvellattice::InjectionRate* row_;
    QWidget* inputForm_;
};
