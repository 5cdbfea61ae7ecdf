#include "SegmentTemperatureDlg.h"

#include "ui_SegmentTemperatureDlg.h"

#include "InputFormAccess.h"

#include "model/WellRecords.h"

using morvellattice::Segment;

SegmentTemperatureDlg::SegmentTemperatureDlg(Segment* segment, QWidget* parent, QWidget* inputForm)
    : QDialog(parent), ui_(new Ui::SegmentTemperatureDlgClass), segment_(segment), inputForm_(inputForm) {
    ui_->setupUi(this);
    const bool fixed = segment_ && segment_->temperatureMode == QLatin1String(Segment::temperatureFixed);
    // a loose segment shows 0, whatever temperature it keeps
    if (fixed) {
        ui_->fixedTemperatureRb->setChecked(true);
        ui_->fixedTemperatureDsb->setValue(segment_->temperature);
    }
}

SegmentTemperatureDlg::~SegmentTemperatureDlg() { delete ui_; }

void SegmentTemperatureDlg::on_fixedTemperatureRb_toggled(bool on) { ui_->fixedTemperatureDsb->setEnabled(on); }

void SegmentTemperatureDlg::on_cancelBt_clicked() { reject(); }

void SegmentTemperatureDlg::on_saveBt_clicked() {
    if (segment_) {
        const bool fixed = ui_->fixedTemperatureRb->isChecked();
        if (fixed) segment_->temperature = ui_->fixedTemperatureDsb->value();
        segment_->temperatureMode = QLatin1String(fixed ? Segment::temperatureFixed : Segment::temperatureLoose);
    }
    accept();
    InputFormAccess::reportChange(inputForm_);
}
