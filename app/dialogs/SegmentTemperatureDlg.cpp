/*
 * Edits the temperature mode of one segment in place, so the segment must outlive the dialog. The
 * constructor fills the widgets from it, and Save writes it before accepting and telling the input
 * form.
 */
#include "SegmentTemperatureDlg.h"

#include "ui_SegmentTemperatureDlg.h"

#include "InputFormAccess.h"

#include "model/WellRecords.h"

using morvellattice::Segment;

SegmentTemperatureDlg::SegmentTemperatureDlg(Segment* segment, QWidget* parent, QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::SegmentTemperatureDlgClass>()), segment_(segment),
      inputForm_(inputForm) {
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &SegmentTemperatureDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the setChecked below, so a change of the button made there also enables the
    // value box.
    connect(ui_->fixedTemperatureRb, &QRadioButton::toggled, this, &SegmentTemperatureDlg::selectFixedTemperature);
    const bool fixed = segment_ && segment_->temperatureMode == QLatin1String(Segment::temperatureFixed);
    // a loose segment shows 0, whatever temperature it keeps
    if (fixed) {
        ui_->fixedTemperatureRb->setChecked(true);
        ui_->fixedTemperatureDsb->setValue(segment_->temperature);
    }
}

SegmentTemperatureDlg::~SegmentTemperatureDlg() = default;

void SegmentTemperatureDlg::selectFixedTemperature(bool on) { ui_->fixedTemperatureDsb->setEnabled(on); }

void SegmentTemperatureDlg::saveAndClose() {
    // A null segment skips the writes, but the dialog still accepts and reports a change.
    if (segment_) {
        const bool fixed = ui_->fixedTemperatureRb->isChecked();
        // Choosing loose keeps the stored number: a segment fixed at 80 still holds 80 afterwards.
        if (fixed) segment_->temperature = ui_->fixedTemperatureDsb->value();
        segment_->temperatureMode = QLatin1String(fixed ? Segment::temperatureFixed : Segment::temperatureLoose);
    }
    accept();
    InputFormAccess::reportChange(inputForm_);
}
