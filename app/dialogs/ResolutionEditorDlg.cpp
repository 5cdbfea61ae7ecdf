/*
 * Shows the local resolutions of a caller's list of domains in a two-column table and writes the
 * edited ones back. The list is borrowed through domains_; the model gives only the upper limit,
 * the starting value of the bulk edit and the list that a reset copies. Edits live as cell text
 * until OK, which parses and checks them.
 */
#include "ResolutionEditorDlg.h"

#include "ui_ResolutionEditorDlg.h"

#include "model/ModelData.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QStandardItemModel>

using morvellattice::ResolutionSpecification;

namespace {

// The table's text is also what OK parses, so a value shown this way is saved with five decimals:
// 12.3456789 comes back as 12.34568.
QString fixed5(double value) { return QString::number(value, 'f', 5); }

} // namespace

ResolutionEditorDlg::ResolutionEditorDlg(morvellattice::ModelData* model, bool fieldUnits,
                                         std::vector<ResolutionSpecification>* domains, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ResolutionEditorDlgClass>()), model_(model), domains_(domains) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &ResolutionEditorDlg::saveAndClose);
    connect(ui_->setSelectedBt, &QPushButton::clicked, this, &ResolutionEditorDlg::setSelectedRows);
    connect(ui_->resetBt, &QPushButton::clicked, this, &ResolutionEditorDlg::resetDomains);
    const double resolution = model_ ? model_->modelResolution : 0.0;
    ui_->modelResolutionLbl->setText(fieldUnits ? tr("Model resolution is %1 ft").arg(fixed5(resolution))
                                                : tr("Model resolution is %1 cm").arg(fixed5(resolution)));
    // setValue clamps and rounds to the limits in force, so range and decimals come before it.
    ui_->setSelectedDsb->setRange(0.0, 999999999.0);
    ui_->setSelectedDsb->setDecimals(8);
    ui_->setSelectedDsb->setValue(resolution);
    items_ = new QStandardItemModel(0, 2, ui_->resolutionTableView);
    items_->setHorizontalHeaderLabels({tr("Name"), fieldUnits ? tr("Resolution (ft)") : tr("Resolution (cm)")});
    ui_->resolutionTableView->setModel(items_);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    fill();
}

ResolutionEditorDlg::~ResolutionEditorDlg() = default;

void ResolutionEditorDlg::fill() {
    items_->removeRows(0, items_->rowCount());
    if (!domains_) return;
    for (const ResolutionSpecification& d : *domains_) {
        auto* name = new QStandardItem(d.resolutionName);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        items_->appendRow({name, new QStandardItem(fixed5(d.localResolution))});
    }
}

QList<int> ResolutionEditorDlg::selectedRows() const {
    QList<int> rows;
    const QItemSelectionModel* selection = ui_->resolutionTableView->selectionModel();
    if (!selection) return rows;
    const int last = items_->columnCount() - 1;
    for (const QItemSelectionRange& range : selection->selection()) {
        // Only ranges covering both columns count. Rows 2 to 4 selected whole give 2, 3, 4, while
        // a range in the resolution column alone is skipped.
        if (range.left() != 0 || range.right() != last) continue;
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows << row;
    }
    return rows;
}

void ResolutionEditorDlg::setSelectedRows() {
    const QString text = fixed5(ui_->setSelectedDsb->value());
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        QMessageBox::warning(this, tr("Error"), tr("Please select rows!"), QMessageBox::Ok);
        return;
    }
    for (int row : rows)
        items_->item(row, 1)->setText(text);
}

void ResolutionEditorDlg::saveAndClose() {
    // Without a model the limit is 0, so a positive value is refused.
    const double limit = model_ ? model_->modelResolution : 0.0;
    // every cell is checked before any is stored: a refused save leaves the
    // list as it was
    std::vector<double> values;
    for (int row = 0; row < items_->rowCount(); ++row) {
        const QString text = items_->item(row, 1)->text().trimmed();
        bool number = false;
        const double value = text.toDouble(&number);
        if (!number || !(value > 0.0)) {
            QMessageBox::warning(this, tr("Error"),
                                 tr("The resolution of '%1' (row %2) is '%3': it must be a number greater than 0")
                                     .arg(items_->item(row, 0)->text())
                                     .arg(row + 1)
                                     .arg(text),
                                 QMessageBox::Ok);
            return;
        }
        if (value > limit) {
            QMessageBox::warning(this, tr("Error"),
                                 tr("Please make sure that the resolution size is not greater that the model "
                                    "resolution"),
                                 QMessageBox::Ok);
            return;
        }
        values.push_back(value);
    }
    // fill adds one row per domain in list order, so values[i] belongs to domain i; sorting the
    // table would break this match.
    if (domains_)
        for (size_t i = 0; i < values.size() && i < domains_->size(); ++i)
            (*domains_)[i].localResolution = values[i];
    accept();
}

void ResolutionEditorDlg::resetDomains() {
    // The caller's list is replaced at once, not on OK, and fill then rebuilds the table, dropping
    // cell edits that were not saved.
    if (domains_ && model_) *domains_ = model_->resolutionSpecifications;
    fill();
}
