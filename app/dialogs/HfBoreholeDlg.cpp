/*
 * Loads one borehole of the model into a form and writes it back on Save. The constructor copies
 * the stored record and gives each table controller its own copy of a list, which the row buttons
 * then edit. The model stays untouched until saveAndClose(), which gathers the form and both lists
 * into a new HfBorehole, stores it at row or appends it, and informs the input form and the main
 * window. The kernel is called only for a borehole that was already stored.
 */
#include "HfBoreholeDlg.h"

#include "ui_HfBoreholeDlg.h"

#include "BoreholeImportPumpingScheduleDlg.h"
#include "HfBoreholeSegmentGuiItem.h"
#include "InjectionRateHistGuiItem.h"
#include "InputFormAccess.h"

#include "MorvelMainWindow.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QMessageBox>

#include <algorithm>
#include <exception>

using morvellattice::HfBorehole;
using morvellattice::InjectionRate;
using morvellattice::Kernel;

namespace {

// The && keeps getGlobal() from being called through a null kernel pointer.
bool latticeExists() { return Kernel::me_ && Kernel::me_->getGlobal(); }

// Runs a call into the running model; its failure is shown over parent.
template <class Call> void tellKernel(QWidget* parent, Call call) {
    // Without a kernel the call is dropped silently, so callers need no check of their own. Only
    // exceptions derived from std::exception stop here; others travel on to the caller.
    if (!Kernel::me_) return;
    try {
        call(*Kernel::me_);
    } catch (const std::exception& e) {
        QMessageBox::warning(parent, QStringLiteral("Error"), QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

HfBoreholeDlg::HfBoreholeDlg(bool editable, morvellattice::ModelData* model, int row, bool fieldUnits, QWidget* parent,
                             QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::HfBoreholeDlgClass>()), model(model), row(row), editable(editable),
      fieldUnits(fieldUnits), inputForm_(inputForm) {
    ui_->setupUi(this);
    connect(ui_->saveBt, &QPushButton::clicked, this, &HfBoreholeDlg::saveAndClose);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->importInjScheduleBt, &QPushButton::clicked, this, &HfBoreholeDlg::importInjectionSchedule);
    connect(ui_->injectionrateAddBt, &QPushButton::clicked, this, &HfBoreholeDlg::addInjectionRate);
    connect(ui_->injectionrateDeleteBt, &QPushButton::clicked, this, &HfBoreholeDlg::deleteInjectionRate);
    connect(ui_->injectionrateCloneBt, &QPushButton::clicked, this, &HfBoreholeDlg::cloneInjectionRate);
    connect(ui_->injectionRateUpBt, &QPushButton::clicked, this, &HfBoreholeDlg::moveInjectionRateUp);
    connect(ui_->injectionRateDownBt, &QPushButton::clicked, this, &HfBoreholeDlg::moveInjectionRateDown);
    connect(ui_->segmentAddBt, &QPushButton::clicked, this, &HfBoreholeDlg::addSegment);
    connect(ui_->segmentDeleteBt, &QPushButton::clicked, this, &HfBoreholeDlg::deleteSegment);
    connect(ui_->segmentCloneBt, &QPushButton::clicked, this, &HfBoreholeDlg::cloneSegment);
    segments = new HfBoreholeSegmentGuiItem(editable, model, fieldUnits, this);
    schedule = new InjectionRateHistGuiItem(editable, model, fieldUnits, this);
    // Any row outside the list, -1 included, leaves record at its defaults, and the form opens as
    // a new borehole.
    if (row != -1 && model && row >= 0 && row < int(model->boreholes.size())) {
        record = model->boreholes[row];
        segments->segments = record.segments;
        segments->boreholeRadius = record.radius;
        schedule->schedule = record.injectionRates;
    }
    ui_->radiusDsb->setValue(record.radius);
    ui_->injectionRateDsb->setValue(record.injectionRate);
    ui_->globalCordinateCkb->setChecked(record.usesGlobalCoordinate);
    ui_->applyProppantIntoClustersCkb->setChecked(record.applyProppantIntoClusters);
    ui_->nameEdt->setText(record.name);
    // Points at the dialog's own copy, not at the element in model->boreholes, whose address can
    // change when that vector grows.
    schedule->borehole = &record;

    // Connected after the radius was filled in above, so loading the record is not reported as a
    // change. With inputForm_ as context, the connection ends if that form is destroyed first.
    if (inputForm_)
        connect(ui_->radiusDsb, qOverload<double>(&QDoubleSpinBox::valueChanged), inputForm_,
                [form = inputForm_](double v) { InputFormAccess::call(form, "valueChanged", v); });
    connect(ui_->hbBoreholeSegmentstableView, &QAbstractItemView::doubleClicked, segments,
            &HfBoreholeSegmentGuiItem::editRow);
    segments->setupTable(ui_->hbBoreholeSegmentstableView);
    segments->populate();
    connect(ui_->InjectionRateView, &QAbstractItemView::doubleClicked, schedule, &InjectionRateHistGuiItem::editRow);
    schedule->setupTable(ui_->InjectionRateView);
    schedule->populate();

    // The move buttons and the rate field are missing here because they also depend on the
    // schedule; enableScheduleWidgets() sets them. The casts give the braced list the single
    // element type the loop needs.
    for (QWidget* w :
         {static_cast<QWidget*>(ui_->radiusDsb), static_cast<QWidget*>(ui_->segmentAddBt),
          static_cast<QWidget*>(ui_->segmentDeleteBt), static_cast<QWidget*>(ui_->segmentCloneBt),
          static_cast<QWidget*>(ui_->injectionrateAddBt), static_cast<QWidget*>(ui_->injectionrateDeleteBt),
          static_cast<QWidget*>(ui_->injectionrateCloneBt)})
        w->setEnabled(editable);
    enableScheduleWidgets();

    ui_->radiusLbl->setText(fieldUnits ? QStringLiteral("Radius (in)") : QStringLiteral("Radius (m)"));
    ui_->injectionRateLbl->setText(fieldUnits ? QStringLiteral("Injection rate (Bbl/min)")
                                              : QStringLiteral("Injection rate (m3/s)"));
    ui_->importInjScheduleBt->setText(latticeExists() ? QStringLiteral("Append") : QStringLiteral("Import"));
}

// This body runs before QWidget deletes the child widgets, so the controllers go while their table
// views still exist. Deleting a child detaches it from its parent, so it is not deleted twice.
HfBoreholeDlg::~HfBoreholeDlg() {
    delete segments;
    delete schedule;
}

// Has to run after each step that can change whether the schedule has rows. In an editable dialog,
// no rows means the single rate is open and the move buttons are off; the first row swaps that.
void HfBoreholeDlg::enableScheduleWidgets() {
    const bool rows = !schedule->schedule.empty();
    ui_->injectionRateUpBt->setEnabled(editable && rows);
    ui_->injectionRateDownBt->setEnabled(editable && rows);
    ui_->injectionRateDsb->setEnabled(editable && !rows);
}

void HfBoreholeDlg::addInjectionRate() {
    schedule->addRow();
    enableScheduleWidgets();
}

void HfBoreholeDlg::deleteInjectionRate() {
    schedule->deleteRows();
    enableScheduleWidgets();
}

// Cloning and moving skip enableScheduleWidgets(), so they rely on an empty schedule staying empty
// and a filled one staying filled.
void HfBoreholeDlg::cloneInjectionRate() { schedule->cloneRows(); }
void HfBoreholeDlg::moveInjectionRateUp() { schedule->moveUp(); }
void HfBoreholeDlg::moveInjectionRateDown() { schedule->moveDown(); }
void HfBoreholeDlg::addSegment() { segments->addRow(); }
void HfBoreholeDlg::deleteSegment() { segments->deleteRows(); }
void HfBoreholeDlg::cloneSegment() { segments->cloneRows(); }

void HfBoreholeDlg::importInjectionSchedule() {
    BoreholeImportPumpingScheduleDlg dialog(model, fieldUnits, this);
    if (dialog.exec() == QDialog::Accepted) insertScheduleRows(dialog.rows);
}

void HfBoreholeDlg::insertScheduleRows(const std::vector<InjectionRate>& rows) {
    if (rows.empty()) return;
    std::vector<InjectionRate>& list = schedule->schedule;
    const QList<int> selected = schedule->selectedRows();
    if (selected.isEmpty()) {
        list.insert(list.end(), rows.begin(), rows.end());
        rebuildSchedule = latticeExists();
    } else {
        // With first selected row 1 in a list of 5, the new rows start at index 2 and the old row
        // 2 follows them. The min() keeps the position from passing the end of the list.
        const int after = std::min(selected.first() + 1, int(list.size()));
        list.insert(list.begin() + after, rows.begin(), rows.end());
    }
    // The rows went straight into the list, past the controller's addRow(), so the table must be
    // emptied and filled again to match it.
    schedule->clearRows();
    schedule->populate();
    enableScheduleWidgets();
}

bool HfBoreholeDlg::refuse(QWidget* field, const QString& text) {
    QMessageBox::warning(this, QStringLiteral("Invalid Entry"), text, QMessageBox::Ok);
    field->setFocus();
    return false;
}

void HfBoreholeDlg::saveAndClose() {
    if (ui_->nameEdt->text().contains(QLatin1Char('-'))) {
        refuse(ui_->nameEdt, QStringLiteral("Borehole name cannot contain character '-'"));
        return;
    }
    if (ui_->radiusDsb->value() == 0.0) {
        refuse(ui_->radiusDsb, QStringLiteral("Borehole radius must be greater tham ZERO"));
        return;
    }
    // The dialog is hidden here, but the rest of the method still runs. Handlers of accepted() or
    // finished() run inside this call and see the model before the store below. Later errors are
    // shown over parentWidget() because this dialog is gone from the screen.
    accept();
    // Starts from defaults, not from record, so a new field of HfBorehole has to be set below or
    // Save resets it.
    HfBorehole written;
    written.radius = ui_->radiusDsb->value();
    written.injectionRate = ui_->injectionRateDsb->value();
    written.usesGlobalCoordinate = ui_->globalCordinateCkb->isChecked();
    written.applyProppantIntoClusters = ui_->applyProppantIntoClustersCkb->isChecked();
    written.name = ui_->nameEdt->text();
    written.segments = segments->segments;
    written.injectionRates = schedule->schedule;
    // Schedule rows replace the single rate: with 0.05 in the field and two rows, 0.0 is stored.
    if (!written.injectionRates.empty()) written.injectionRate = 0.0;
    // The form shows no pressure: a stored borehole keeps its own.
    written.pipingRate = record.pipingRate;
    if (!model) return;
    const bool stored = row >= 0 && row < int(model->boreholes.size());
    if (!stored) {
        model->boreholes.push_back(written);
    } else {
        if (!editable) {
            // The form has no field for the link, so it is taken from the stored borehole before
            // the kernel call uses it and before the store below overwrites that borehole. If the
            // kernel throws, the message appears and the store still takes place.
            written.latticeLink = model->boreholes[row].latticeLink;
            const bool field = model->useFieldUnits;
            tellKernel(parentWidget(), [&written, field](Kernel& kernel) {
                kernel.applyBoreholeInitCondition(written.latticeLink, written.injectionRate, written.pipingRate,
                                                  field);
            });
        }
        model->boreholes[row] = written;
    }
    InputFormAccess::reportChange(inputForm_);
    // Comes after the store, so the new rows are already in the model when the kernel is called.
    // For an appended borehole row is not a valid index, hence the test of stored.
    if (rebuildSchedule && stored)
        tellKernel(parentWidget(), [this](Kernel& kernel) { kernel.rebuildInjectionSchedule(row); });
    // The method is looked up by name at run time: renaming it in the window class still compiles,
    // but this refresh then no longer happens.
    if (auto* window = morvel3d::MorvelMainWindow::instance) QMetaObject::invokeMethod(window, "regenerateStageList");
}
