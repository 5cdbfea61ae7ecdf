#pragma once
// One entry of a borehole's stage boundary-condition schedule: stage name
// (offered from the borehole's segments and clusters), time interval,
// injection rate or pressure with its start and end value, and the start
// and end proppant concentration. Every Save writes the form into the
// entry; it accepts only an interval whose start lies before its end.
// Values are shown and stored as held, in the model's unit system.

#include <QDialog>

#include <memory>

namespace morvellattice {
struct HfBorehole;
struct InjectionRate;
} // namespace morvellattice
namespace Ui {
class InjectionRateDlgClass;
}

class InjectionRateDlg : public QDialog {
    Q_OBJECT

public:
    // borehole: read for its stage names only, may be null. inputForm: the
    // model-input form, told of an accepted entry (null when none).
    InjectionRateDlg(bool editable, const morvellattice::HfBorehole* borehole, morvellattice::InjectionRate* entry,
                     bool fieldUnits, QWidget* parent = nullptr, QWidget* inputForm = nullptr);
    ~InjectionRateDlg() override;

private:
    void saveAndClose();
    void selectInjectionRate(bool on);

private:
    std::unique_ptr<Ui::InjectionRateDlgClass> ui_;
    morvellattice::InjectionRate* entry;
    QWidget* inputForm_;
};
