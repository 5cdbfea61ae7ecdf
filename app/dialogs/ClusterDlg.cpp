/*
 * Edits one cluster in a form. The constructor copies the cluster at the given row, or starts a
 * fresh one, fills the joint set table and then the fields; from there the distance box drives the
 * centre boxes through placeAtDistance. Save checks the perforation factor, reads the form back
 * into the copy and only then touches segment->clusters, so a cancelled dialog leaves the segment
 * as it was. The dialog's own signals are connected before the form is filled, those to the input
 * form after it.
 */
#include "ClusterDlg.h"

#include "ui_ClusterDlg.h"

#include "InputFormAccess.h"

#include "model/JointSet.h"
#include "model/ModelData.h"

#include <QDoubleValidator>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QStandardItemModel>

using morvellattice::ClusterSpecification;
using morvellattice::Segment;

namespace {

// Role under which the first cell of a table row holds its joint set's id. Selected rows are
// turned back into ids through it, so sets with equal descriptions stay distinct.
constexpr int jointSetIdRole = Qt::UserRole + 1;

// Six significant digits, with an exponent for large or very small values: 0.25 stays 0.25 and
// 1234567 becomes 1.23457e+06. The decimal sign is a point whatever the locale, which saveCluster
// allows for when it parses the text.
QString sixDigits(double v) { return QString::number(v, 'g', 6); }

} // namespace

// Scales the start-to-end vector by d / length: from (0, 0, 0) to (0, 0, -10), d = 4 gives (0, 0,
// -4). d is not limited here, so a value above the length lands beyond the end; the limit is set
// on the distance box.
DVect3 ClusterDlg::pointAlong(const Segment& s, double d) {
    const DVect3 along = s.end - s.start;
    const double length = along.mag();
    // Without this return the division below would run with a zero length and give coordinates
    // that are not numbers.
    if (length == 0.0) return s.start;
    return s.start + along * (d / length);
}

// The steps depend on each other: connections, working copy, joint set table, validator, field
// values, enabled states. The segment is not owned and Save writes through it, so it has to
// outlive the dialog. Without one the form shows a length of 0 and Save stores no cluster.
ClusterDlg::ClusterDlg(bool editable, morvellattice::ModelData* model, int row, Segment* segment,
                       const double* defaultRadius, bool fieldUnits, QWidget* parent, QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::ClusterDlgClass>()), modelData(model), row(row), segment(segment),
      editable(editable), fieldUnits(fieldUnits), inputForm_(inputForm) {
    ui_->setupUi(this);
    connect(ui_->distFromTopDsb, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &ClusterDlg::placeAtDistance);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->saveBt, &QPushButton::clicked, this, &ClusterDlg::saveAndClose);
    connect(ui_->cylindricalRb, &QRadioButton::toggled, this, &ClusterDlg::selectCylindrical);
    connect(ui_->selectFluidNodesChk, &QCheckBox::toggled, this, &ClusterDlg::enableSelectFluidNodes);
    connect(ui_->pressureLossCalculationChk, &QCheckBox::toggled, this, &ClusterDlg::enablePressureLossCalculation);
    // The row is range-checked before the copy. defaultRadius is read for a negative row alone, so
    // an edited cluster keeps its own radius.
    if (segment && row >= 0 && row < int(segment->clusters.size()))
        cluster = segment->clusters[row];
    else if (row < 0 && defaultRadius)
        cluster.radius = *defaultRadius;
    ui_->textEdit->setHtml(
        tr("<p>Check <b>Select fluid nodes from the joints sets</b> and select joint sets in the <b>Joint Sets</b> "
           "list to choose, among the joints that intersect the cluster, those into which the fluid is injected. "
           "Without the check every joint set that intersects the cluster is used.</p>"));
    // Has to run before loadCluster, which looks up the table's item model and selection model to
    // mark the cluster's joint sets.
    fillJointSetTable();
    perforationFactorValidator = new QDoubleValidator(-1e21, 1e21, 6, ui_->perforationFactorEdt);
    perforationFactorValidator->setNotation(QDoubleValidator::ScientificNotation);
    ui_->perforationFactorEdt->setValidator(perforationFactorValidator);
    loadCluster();

    // Connected after loadCluster so that filling the fields does not reach the input form as a
    // user's change. The form is the context object of the connection, so Qt drops the connection
    // when the form is destroyed.
    if (inputForm_) {
        for (QDoubleSpinBox* box : {ui_->clusterEastDsb, ui_->clusterNorthDsb, ui_->clusterUpDsb, ui_->radiusDsb})
            connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), inputForm_,
                    [form = inputForm_](double v) { InputFormAccess::call(form, "valueChanged", v); });
    }

    ui_->radiusDsb->setEnabled(editable);
    ui_->distFromTopDsb->setEnabled(editable);
    ui_->numberOfPerforationsSb->setEnabled(editable);
    // toggled fires only when a button's state changes, so a loaded value equal to the form's
    // initial state has run no slot. The dependent fields are therefore set here from the cluster
    // itself.
    const bool cylinder = cluster.shape == ClusterSpecification::Cylindrical;
    ui_->cylLengthLbl->setEnabled(cylinder);
    ui_->cylLengthDsb->setEnabled(cylinder);
    ui_->jointSetExcludeTableView->setEnabled(cluster.selectFluidNodes);
    enablePressureLossCalculation(cluster.pressureLossActive);

    ui_->locationGb->setTitle(fieldUnits ? QStringLiteral("Location (ft)") : QStringLiteral("Location (m)"));
    ui_->lengthLbl->setText(fieldUnits ? QStringLiteral("Length (ft)") : QStringLiteral("Length (m)"));
    ui_->clusterGb->setTitle(fieldUnits ? QStringLiteral("Cluster (ft)") : QStringLiteral("Cluster (m)"));
    ui_->radiusLbl->setText(fieldUnits ? QStringLiteral("Radius (ft)") : QStringLiteral("Radius (m)"));
    ui_->cylLengthLbl->setText(fieldUnits ? QStringLiteral("Cylinder length(ft)")
                                          : QStringLiteral("Cylinder length (m)"));
    ui_->perfurationDiamterLbl->setText(fieldUnits ? QStringLiteral("Perforation Diameter (in)")
                                                   : QStringLiteral("Perforation Diameter (m)"));
}

// Defined here because the header only forward-declares the Ui class, and unique_ptr needs the
// complete type to delete it.
ClusterDlg::~ClusterDlg() = default;

double ClusterDlg::segmentLength() const { return segment ? (segment->end - segment->start).mag() : 0.0; }

void ClusterDlg::fillJointSetTable() {
    auto* items = new QStandardItemModel(0, 6, ui_->jointSetExcludeTableView);
    items->setHorizontalHeaderLabels(
        {tr("Description"), tr("Label"), tr("East"), tr("North"), tr("Up"), tr("Aperture")});
    // Set before the modelData check, so the table has a model and a selection model even when
    // there are no joint sets to list.
    ui_->jointSetExcludeTableView->setModel(items);
    ui_->jointSetExcludeTableView->setAlternatingRowColors(true);
    if (!modelData) return;
    const auto cell = [](const QString& text) {
        auto* item = new QStandardItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    };
    for (const morvellattice::JointSet* set : modelData->jointSets) {
        QStandardItem* description = cell(QString::fromStdString(set->description));
        description->setData(QVariant::fromValue(uint(set->itemId)), jointSetIdRole);
        items->appendRow({description, cell(set->label), cell(sixDigits(set->referencePoint.x())),
                          cell(sixDigits(set->referencePoint.y())), cell(sixDigits(set->referencePoint.z())),
                          cell(sixDigits(set->distribution().val()))});
    }
}

// Copies the cluster into the fields. The distance box is connected already, so setting it can run
// placeAtDistance and overwrite the centre boxes during the load.
void ClusterDlg::loadCluster() {
    const double length = segmentLength();
    const DVect3 start = segment ? segment->start : DVect3();
    ui_->segEastDsb->setValue(start.x());
    ui_->segNorthDsb->setValue(start.y());
    ui_->segUpDsb->setValue(start.z());
    ui_->segLengthDsb->setValue(length);
    for (QWidget* w : {static_cast<QWidget*>(ui_->segEastDsb), static_cast<QWidget*>(ui_->segNorthDsb),
                       static_cast<QWidget*>(ui_->segUpDsb), static_cast<QWidget*>(ui_->segLengthDsb)})
        w->setEnabled(false);
    // A new cluster starts at the end of the segment: on a segment of length 30 the distance is 30
    // and the centre is the segment's end point.
    if (row < 0) cluster.distanceFromSegmentStart = length;
    // The limit comes before the value because a spin box clamps what it is given to its range. A
    // stored distance of 120 on a segment of length 100 is shown as 100.
    ui_->distFromTopDsb->setMaximum(length);
    // The stored centre goes in before the distance. If the distance box then changes, its signal
    // replaces these values with the point computed from the segment; if it does not, the stored
    // ones stay visible.
    ui_->clusterEastDsb->setValue(cluster.originEast);
    ui_->clusterNorthDsb->setValue(cluster.originNorth);
    ui_->clusterUpDsb->setValue(cluster.originUp);
    for (QWidget* w : {ui_->clusterEastDsb, ui_->clusterNorthDsb, ui_->clusterUpDsb})
        w->setEnabled(false);

    ui_->radiusDsb->setValue(cluster.radius);
    ui_->distFromTopDsb->setValue(cluster.distanceFromSegmentStart);
    ui_->pressureLossCalculationChk->setChecked(cluster.pressureLossActive);
    ui_->numberOfPerforationsSb->setValue(cluster.numberOfPerforations);
    ui_->perforationDiamterDsb->setValue(cluster.perforationDiameter);
    ui_->perforationFactorEdt->setText(sixDigits(cluster.perforationFactor));
    ui_->dischargeCoefficientDsb->setValue(cluster.dischargeCoefficient);
    ui_->sphericalRb->setChecked(cluster.shape == ClusterSpecification::Spherical);
    ui_->cylindricalRb->setChecked(cluster.shape == ClusterSpecification::Cylindrical);
    ui_->cylLengthDsb->setValue(cluster.cylinderLength);
    ui_->selectFluidNodesChk->setChecked(cluster.selectFluidNodes);

    QAbstractItemModel* items = ui_->jointSetExcludeTableView->model();
    QItemSelectionModel* selection = ui_->jointSetExcludeTableView->selectionModel();
    // Each id selects the first row that carries it. An id without a row selects nothing, and
    // since Save rebuilds the list from the selection, it is then no longer in the list.
    for (uint32_t id : cluster.jointSetIncludeList) {
        for (int r = 0; r < items->rowCount(); ++r) {
            if (items->index(r, 0).data(jointSetIdRole).toUInt() != id) continue;
            // Whole rows are selected because selectedRows, used when saving, returns a row only
            // if all its columns are selected.
            selection->select(items->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
            break;
        }
    }
    ui_->stageEdt->setText(cluster.stageName);
}

void ClusterDlg::placeAtDistance(double d) {
    if (!segment) return;
    const DVect3 p = pointAlong(*segment, d);
    ui_->clusterEastDsb->setValue(p.x());
    ui_->clusterNorthDsb->setValue(p.y());
    ui_->clusterUpDsb->setValue(p.z());
}

void ClusterDlg::selectCylindrical(bool on) {
    ui_->cylLengthLbl->setEnabled(on);
    ui_->cylLengthDsb->setEnabled(on);
}

// Disabling the table leaves its selection in place, so clearing and setting the check again
// brings back the same choice.
void ClusterDlg::enableSelectFluidNodes(bool on) { ui_->jointSetExcludeTableView->setEnabled(on); }

// The number of perforations is left alone, as it applies with or without the pressure loss
// calculation.
void ClusterDlg::enablePressureLossCalculation(bool on) {
    ui_->perforationDiamterDsb->setEnabled(on);
    ui_->dischargeCoefficientDsb->setEnabled(on);
    ui_->perforationFactorEdt->setEnabled(on);
}

void ClusterDlg::saveAndClose() {
    QString text = ui_->perforationFactorEdt->text();
    int pos = 0;
    // The validator on the field lets unfinished entries such as an empty text or "1e" stand while
    // typing, so Save asks for a complete number. validate takes its arguments by non-const
    // reference, hence the local copies.
    if (perforationFactorValidator->validate(text, pos) != QValidator::Acceptable) {
        QMessageBox::warning(ui_->perforationFactorEdt, QStringLiteral("Invalid Entry"),
                             QStringLiteral("Value for %1 may be in wrong format or outside the range %2 to %3")
                                 .arg(QStringLiteral("'Perforation Factor'"),
                                      sixDigits(perforationFactorValidator->bottom()),
                                      sixDigits(perforationFactorValidator->top())),
                             QMessageBox::Ok);
        ui_->perforationFactorEdt->setFocus();
        return;
    }
    // accept only hides the dialog and sets its result; exec returns after this slot has finished.
    // A caller waiting in exec therefore finds the cluster stored in the segment.
    accept();
    saveCluster();
    if (segment) {
        // A row outside the list, -1 for a new cluster included, appends; a valid row is
        // overwritten in place, which keeps the order of the clusters.
        if (row < 0 || row >= int(segment->clusters.size()))
            segment->clusters.push_back(cluster);
        else
            segment->clusters[row] = cluster;
    }
    InputFormAccess::reportChange(inputForm_);
}

void ClusterDlg::saveCluster() {
    const double d = ui_->distFromTopDsb->value();
    // The centre is computed again from the distance rather than read from the centre boxes, which
    // round to their number of decimals. Without a segment the copy keeps the centre it had.
    if (segment) {
        const DVect3 p = pointAlong(*segment, d);
        cluster.originEast = p.x();
        cluster.originNorth = p.y();
        cluster.originUp = p.z();
    }
    cluster.radius = ui_->radiusDsb->value();
    cluster.distanceFromSegmentStart = d;
    cluster.shape = ui_->sphericalRb->isChecked() ? ClusterSpecification::Spherical : ClusterSpecification::Cylindrical;
    cluster.cylinderLength = ui_->cylLengthDsb->value();
    cluster.pressureLossActive = ui_->pressureLossCalculationChk->isChecked();
    cluster.numberOfPerforations = ui_->numberOfPerforationsSb->value();
    cluster.perforationDiameter = ui_->perforationDiamterDsb->value();
    bool ok = false;
    // The user's locale is tried first. A text from sixDigits such as 0.25 can be refused by a
    // locale with a decimal comma, and then the locale-independent parse below reads it.
    cluster.perforationFactor = QLocale().toDouble(ui_->perforationFactorEdt->text(), &ok);
    if (!ok) cluster.perforationFactor = ui_->perforationFactorEdt->text().toDouble();
    cluster.dischargeCoefficient = ui_->dischargeCoefficientDsb->value();
    cluster.selectFluidNodes = ui_->selectFluidNodesChk->isChecked();
    // Rebuilt from the selected rows whether or not the fluid node check is set, so the choice is
    // kept while it is switched off.
    cluster.jointSetIncludeList.clear();
    QAbstractItemModel* items = ui_->jointSetExcludeTableView->model();
    for (const QModelIndex& index : ui_->jointSetExcludeTableView->selectionModel()->selectedRows())
        cluster.jointSetIncludeList.insert(items->index(index.row(), 0).data(jointSetIdRole).toUInt());
    cluster.stageName = ui_->stageEdt->text();
}
