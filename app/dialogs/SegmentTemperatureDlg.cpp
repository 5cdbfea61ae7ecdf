#include "SegmentTemperatureDlg.h"

#include "ui_SegmentTemperatureDlg.h"

#include "InputFormAccess.h"

#include "model/WellRecords.h"

using morvellattice::Segment;

SegmentTemperatureDlg::SegmentTemperatureDlg(Segment* segment, QWidget* parent, QWidget* inputForm)
    : QDialog(parent), ui_(new Ui::SegmentTemperatureDlg), segment_(segment), inputForm_(inputForm) {
    ui_->setupUi(this);
    const bool fixed = segment_ && segment_->temperatureMode == QLatin1String(Segment::temperatureFixed);
    ui_->fixedRb->setChecked(fixed);
    ui_->looseRb->setChecked(!fixed);
    ui_->temperatureDsb->setEnabled(fixed);
    if (fixed) ui_->temperatureDsb->setValue(segment_->temperature);
}

SegmentTemperatureDlg::~SegmentTemperatureDlg() { delete ui_; }

void SegmentTemperatureDlg::on_fixedRb_toggled(bool on) { ui_->temperatureDsb->setEnabled(on); }

void SegmentTemperatureDlg::on_saveBt_clicked() {
    if (segment_) {
        const bool fixed = ui_->fixedRb->isChecked();
        if (fixed) segment_->temperature = ui_->temperatureDsb->value();
        segment_->temperatureMode = QLatin1String(fixed ? Segment::temperatureFixed : Segment::temperatureLoose);
    }
    accept();
    InputFormAccess::reportChange(inputForm_);
}
