/*
 * Edits one resolution domain through a form. The constructor loads the record at row_, or a fresh
 * one, into the widgets and lets panel_ enable what suits the type and shape. Save reads the
 * widgets back into a new record, checks it and then hands it to the model's list, so the list is
 * not touched while the user is editing. The geometry is in m and the resolution in cm, or both
 * are in ft.
 */
#include "ResolutionDomainDlg.h"

#include "ui_ResolutionDomainDlg.h"

#include "InputFormAccess.h"

#include "model/ModelData.h"

#include <QMessageBox>

#include <algorithm>

using morvellattice::ResolutionSpecification;

ResolutionSpecDlg::ResolutionSpecDlg(bool, morvellattice::ModelData* model, int row, bool fieldUnits, QWidget* parent,
                                     QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::ResolutionSpec>()), model_(model), row_(row), fieldUnits_(fieldUnits),
      inputForm_(inputForm) {
    // The panel first: the set-up's slot connections may fire while the
    // form is being filled.
    ui_->setupUi(this);
    connect(ui_->infinitePlaneRbt, &QRadioButton::toggled, this, &ResolutionSpecDlg::selectInfinitePlane);
    connect(ui_->closedVolumeRbt, &QRadioButton::toggled, this, &ResolutionSpecDlg::selectClosedVolume);
    connect(ui_->shapeCb, qOverload<int>(&QComboBox::currentIndexChanged), this, &ResolutionSpecDlg::selectShape);
    connect(ui_->saveBt, &QPushButton::clicked, this, &ResolutionSpecDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    panel_ = GeometryPanel::over(*ui_, ui_->thicknessDsb,
                                 {ui_->point1X, ui_->point1Y, ui_->point1Z, ui_->point2X, ui_->point2Y, ui_->point2Z,
                                  ui_->p1xLbl, ui_->p1yLbl, ui_->p1zLbl, ui_->p2xLbl, ui_->p2yLbl, ui_->p2zLbl});
    panel_.fillShapes(false);

    // Row -1, a row past the end and a null model all count as a new domain. Its suggested name is
    // the record count plus one: with three stored, "4".
    const bool existing = model_ && row_ >= 0 && row_ < int(model_->resolutionSpecifications.size());
    ResolutionSpecification domain;
    if (existing)
        domain = model_->resolutionSpecifications[row_];
    else
        domain.resolutionName =
            QStringLiteral("%1").arg(model_ ? model_->resolutionSpecifications.size() + 1 : size_t(1));
    loadSpecification(domain);
    // Checking a button that is already checked, or choosing the shape already shown, emits no
    // signal, so the widget states are set here explicitly instead of being left to the slots.
    resolutionSpecificationTypeChanged(domain.seamType);
    panel_.setUpShape(domain.shape, domain.seamType == ResolutionSpecification::InfinitePlane);

    const double modelResolution = model_ ? model_->modelResolution : 0.0;
    // A new domain starts at half the model's resolution, 10 for 20. Setting the maximum
    // afterwards also pulls a larger stored value down to the model's resolution, and to 0 when
    // there is no model.
    if (!existing) ui_->resolutionDsb->setValue(modelResolution / 2);
    ui_->resolutionDsb->setMaximum(modelResolution);

    panel_.setUnitTitles(fieldUnits_);
    ui_->resolutionLbl->setText(fieldUnits_ ? QStringLiteral("Resolution (ft)") : QStringLiteral("Resolution (cm)"));
}

ResolutionSpecDlg::~ResolutionSpecDlg() = default;

// Each change fires its slot, as the user's would.
void ResolutionSpecDlg::loadSpecification(const ResolutionSpecification& d) {
    ui_->refEastDsb->setValue(d.origin.x());
    ui_->refNorthDsb->setValue(d.origin.y());
    ui_->refUpDsb->setValue(d.origin.z());
    ui_->dipDsb->setValue(d.dip);
    ui_->dipDirDsb->setValue(d.dipDirection);
    ui_->thicknessDsb->setValue(d.thickness);
    panel_.showShape(d.shape);
    ui_->widthDsb->setValue(d.width);
    ui_->lengthDsb->setValue(d.length);
    if (d.seamType == ResolutionSpecification::InfinitePlane) ui_->infinitePlaneRbt->setChecked(true);
    if (d.seamType == ResolutionSpecification::ClosedVolume) ui_->closedVolumeRbt->setChecked(true);
    ui_->globalCordinateCkb->setChecked(d.usesGlobalCoordinate);
    ui_->point1X->setValue(d.point1.x());
    ui_->point1Y->setValue(d.point1.y());
    ui_->point1Z->setValue(d.point1.z());
    ui_->point2X->setValue(d.point2.x());
    ui_->point2Y->setValue(d.point2.y());
    ui_->point2Z->setValue(d.point2.z());
    ui_->resolutionDsb->setValue(d.localResolution);
    ui_->flatJointChk->setChecked(false);
    ui_->flatJointModelGb->hide();
    ui_->resolutionDomainNameEdt->setText(d.resolutionName);
}

void ResolutionSpecDlg::storeSpecification(ResolutionSpecification& d) const {
    d.origin = DVect3(ui_->refEastDsb->value(), ui_->refNorthDsb->value(), ui_->refUpDsb->value());
    d.dip = ui_->dipDsb->value();
    d.dipDirection = ui_->dipDirDsb->value();
    d.thickness = ui_->thicknessDsb->value();
    d.width = ui_->widthDsb->value();
    d.length = ui_->lengthDsb->value();
    d.shape = GeometryPanel::shapeCodeFromName(ui_->shapeCb->currentText());
    if (ui_->infinitePlaneRbt->isChecked())
        d.seamType = ResolutionSpecification::InfinitePlane;
    else if (ui_->closedVolumeRbt->isChecked())
        d.seamType = ResolutionSpecification::ClosedVolume;
    d.usesGlobalCoordinate = ui_->globalCordinateCkb->isChecked();
    d.point1 = DVect3(ui_->point1X->value(), ui_->point1Y->value(), ui_->point1Z->value());
    d.point2 = DVect3(ui_->point2X->value(), ui_->point2Y->value(), ui_->point2Z->value());
    // A plane's length and width are stored as 0, whatever the two boxes still hold.
    if (d.seamType == ResolutionSpecification::InfinitePlane) d.length = d.width = 0.0;
    d.localResolution = ui_->resolutionDsb->value();
    d.usesFlatJointModel = false;
    d.resolutionName = ui_->resolutionDomainNameEdt->text().trimmed();
}

void ResolutionSpecDlg::resolutionSpecificationTypeChanged(int type) { panel_.typeChanged(type); }

// toggled fires when the button goes off as well as on, and the argument is ignored, so this also
// runs when the button loses its check.
void ResolutionSpecDlg::selectInfinitePlane(bool) {
    resolutionSpecificationTypeChanged(ResolutionSpecification::InfinitePlane);
}

void ResolutionSpecDlg::selectClosedVolume(bool) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->lengthLabel, ui_->lengthDsb, ui_->widthLbl, ui_->widthDsb,
                                                      ui_->shapeLbl, ui_->shapeCb})
        w->setEnabled(true);
    panel_.enableTrianglePoints(false);
}

void ResolutionSpecDlg::selectShape(int) {
    // The panel is filled in after the constructor connects this handler.
    if (panel_.shape) panel_.applyShownShape();
}

void ResolutionSpecDlg::saveAndClose() {
    // The record starts from its defaults, not from the stored one, so a field added to the type
    // must be handled in both loadSpecification and storeSpecification or a save will reset it.
    ResolutionSpecification domain;
    storeSpecification(domain);
    const auto refuse = [](QWidget* focus, const char* text) {
        QMessageBox::warning(nullptr, QStringLiteral("LOCAL RESOLUTION"), QString::fromLatin1(text));
        focus->setFocus();
    };
    if (domain.resolutionName.isEmpty())
        return refuse(ui_->resolutionDomainNameEdt, "Please provide a name for the resolution domain.");
    // Twice the resolution in the geometry's length unit (cm to m in SI).
    const double twice = 2 * (fieldUnits_ ? domain.localResolution : domain.localResolution / 100);
    // Thickness counts for both types, length for a closed volume, and width for a rectangular one
    // only. In SI, a rectangular volume 4 m long, 1.5 m wide and 3 m thick has 1.5 as its
    // smallest; a resolution of 80 cm gives 1.6 and is refused. With another shape the width is
    // left out and 1.6 is compared with 3, which passes.
    double smallest = domain.thickness;
    if (domain.seamType == ResolutionSpecification::ClosedVolume) {
        smallest = std::min(smallest, domain.length);
        if (domain.shape == ResolutionSpecification::Rectangular) smallest = std::min(smallest, domain.width);
    }
    if (twice >= smallest)
        return refuse(ui_->resolutionDsb, "The smallest resolution specification dimension must be at least two "
                                          "'local resolution specification' long.");
    // Slots connected to accepted() run before the record is in the list; code that follows a
    // modal exec() finds it there.
    accept();
    if (model_) InputFormAccess::storeRecord(model_->resolutionSpecifications, row_, domain, inputForm_);
}
