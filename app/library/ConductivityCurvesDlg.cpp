/*
 * Keeps three things in step: the model's map of proppants, the tree that lists their names, and
 * the table controller, which holds a raw pointer to one proppant's list inside that map. Tree
 * items carry just the name, so a lookup goes from item text to map key. Adding, removing or
 * renaming a proppant changes map and tree and then binds the controller again, because its
 * pointer dies with the map entry. Changes set dataChanged_, directly or through the controller's
 * signal, and the destructor reports them.
 */
#include "ConductivityCurvesDlg.h"
#include "ui_ConductivityCurvesDlg.h"

#include "ConductivityCurveItemDlg.h"
#include "ConductivityCurvesItem.h"
#include "DatasetImport.h"
#include "LibraryDialog.h"
#include "PropNameDlg.h"
#include "RecordEntry.h"

#include "model/ModelData.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QTreeWidget>

using morvellattice::ConductivityCurve;

ConductivityCurvesDlg::ConductivityCurvesDlg(morvellattice::ModelData* model, bool fieldUnits, QWidget* parent)
    : QDialog(parent), model_(model), fieldUnits_(fieldUnits), ui_(std::make_unique<Ui::ConductivityCurvesDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &ConductivityCurvesDlg::acceptEntries);
    connect(ui_->cloneBt, &QPushButton::clicked, this, &ConductivityCurvesDlg::cloneCurve);
    connect(ui_->deleteBt, &QPushButton::clicked, this, &ConductivityCurvesDlg::deleteCurve);
    connect(ui_->addBt, &QPushButton::clicked, this, &ConductivityCurvesDlg::addCurve);
    connect(ui_->importBt, &QPushButton::clicked, this, &ConductivityCurvesDlg::importFromDataset);
    connect(ui_->cloneProppantBt, &QPushButton::clicked, this, &ConductivityCurvesDlg::cloneProppant);
    connect(ui_->deleteProppantBt, &QPushButton::clicked, this, &ConductivityCurvesDlg::deleteProppant);
    connect(ui_->addProppantBt, &QPushButton::clicked, this, &ConductivityCurvesDlg::addProppant);
    item_ = new ConductivityCurvesItem(model, fieldUnits, this);
    connect(ui_->conductivityCurvesTableView, &QTableView::doubleClicked, item_, &ConductivityCurvesItem::editRow,
            Qt::DirectConnection);
    if (model_) {
        for (auto it = model_->conductivityCurves.begin(); it != model_->conductivityCurves.end(); ++it)
            appendProppant(it.key());
        if (!model_->conductivityCurves.isEmpty()) {
            // Bound by hand instead of through bind(), which would refresh a table that
            // setupTable() has not yet set up. The tree was just filled in map order, so its item
            // 0 and begin() are the same proppant.
            auto first = model_->conductivityCurves.begin();
            item_->curves = &first.value();
            item_->proppantName = first.key();
            ui_->conductivityCurvesTree->setCurrentItem(ui_->conductivityCurvesTree->topLevelItem(0));
        }
    }
    item_->setupTable(ui_->conductivityCurvesTableView);
    item_->populate();
    ui_->conductivityCurvesTree->setColumnCount(1);
    ui_->conductivityCurvesTree->setHeaderLabels({tr("Proppant name")});
    connect(ui_->conductivityCurvesTree, &QTreeWidget::itemClicked, this, &ConductivityCurvesDlg::showProppantCurves);
    connect(ui_->conductivityCurvesTree, &QTreeWidget::itemDoubleClicked, this, &ConductivityCurvesDlg::renameProppant);
    enableCurveButtons();
    connect(item_, &ConductivityCurvesItem::dataChanged, this, &ConductivityCurvesDlg::setDataChanged);
}

// The signal goes first, while the controller and the dialog are whole.
ConductivityCurvesDlg::~ConductivityCurvesDlg() {
    if (dataChanged_) emit permFunctionConductivityCurvesChanged();
    // The controller is a child of the dialog; deleting it here takes it off the parent's list, so
    // the base destructor does not delete it a second time.
    delete item_;
}

// Unbinds first, so a name the library lacks leaves a null list, on which the controller's
// operations return at once. The pointer holds only while its entry stays in the map.
void ConductivityCurvesDlg::bind(const QString& name) {
    item_->curves = nullptr;
    item_->proppantName.clear();
    if (model_) {
        auto it = model_->conductivityCurves.find(name);
        if (it != model_->conductivityCurves.end()) {
            item_->curves = &it.value();
            item_->proppantName = name;
        }
    }
    item_->refresh();
}

QTreeWidgetItem* ConductivityCurvesDlg::appendProppant(const QString& name) {
    auto* treeItem = new QTreeWidgetItem(QStringList{name});
    ui_->conductivityCurvesTree->addTopLevelItem(treeItem);
    return treeItem;
}

// The curve buttons need a proppant to work on, so this runs after each step that adds or removes
// one.
void ConductivityCurvesDlg::enableCurveButtons() {
    const bool any = model_ && !model_->conductivityCurves.isEmpty();
    for (QPushButton* b : {ui_->addBt, ui_->deleteBt, ui_->cloneBt})
        b->setEnabled(any);
}

// Serves clicks and direct calls alike; the column is ignored. Unlike bind(), a name the library
// lacks leaves the present binding as it was.
void ConductivityCurvesDlg::showProppantCurves(QTreeWidgetItem* treeItem, int) {
    if (!treeItem || !model_) return;
    const QString name = treeItem->text(0);
    if (model_->conductivityCurves.contains(name)) bind(name);
}

void ConductivityCurvesDlg::addCurve() { item_->addRow(); }

void ConductivityCurvesDlg::deleteCurve() {
    item_->deleteRows();
    // Binding the current proppant again refills the table from the shortened list.
    if (QTreeWidgetItem* current = ui_->conductivityCurvesTree->currentItem())
        showProppantCurves(current, 0);
    else
        item_->refresh();
}

void ConductivityCurvesDlg::cloneCurve() { item_->cloneRows(); }

void ConductivityCurvesDlg::addProppant() {
    if (!model_) return;
    ConductivityCurve curve;
    // The false leaves the name open for typing and has the dialog check it against the library,
    // so the insert below adds a key and does not replace another proppant's curves.
    ConductivityCurveItemDlg dialog(QString(), false, model_, &curve, fieldUnits_, ui_->conductivityCurvesTree);
    if (dialog.exec() != QDialog::Accepted) return;
    dataChanged_ = true;
    const QString name = dialog.proppantName();
    QTreeWidgetItem* treeItem = appendProppant(name);
    model_->conductivityCurves.insert(name, {curve});
    enableCurveButtons();
    ui_->conductivityCurvesTree->setCurrentItem(treeItem);
    bind(name);
}

void ConductivityCurvesDlg::deleteProppant() {
    QTreeWidgetItem* current = ui_->conductivityCurvesTree->currentItem();
    if (!current || !model_) return;
    dataChanged_ = true;
    // If this proppant is the bound one, the controller's pointer dangles from here until the
    // binding below, so nothing in between may touch the table.
    model_->conductivityCurves.remove(current->text(0));
    // takeTopLevelItem hands ownership to the caller, hence the delete. If the tree then has a
    // current item, that one is shown; otherwise the table is unbound.
    delete ui_->conductivityCurvesTree->takeTopLevelItem(ui_->conductivityCurvesTree->indexOfTopLevelItem(current));
    if (QTreeWidgetItem* next = ui_->conductivityCurvesTree->currentItem())
        showProppantCurves(next, 0);
    else
        bind(QString());
    enableCurveButtons();
}

void ConductivityCurvesDlg::cloneProppant() {
    QTreeWidgetItem* current = ui_->conductivityCurvesTree->currentItem();
    if (!current || !model_) return;
    dataChanged_ = true;
    const QString name = current->text(0);
    auto& library = model_->conductivityCurves;
    if (!library.contains(name)) return;
    // the clone name is exact to the millisecond only: numbered on while taken
    const QString clone = QString::fromStdString(freeCloneName(
        name.toStdString(), [&library](const std::string& n) { return library.contains(QString::fromStdString(n)); }));
    // value() returns a copy, so later edits of the clone do not reach the original.
    library.insert(clone, library.value(name));
    ui_->conductivityCurvesTree->setCurrentItem(appendProppant(clone));
    bind(clone);
    enableCurveButtons();
}

void ConductivityCurvesDlg::renameProppant(QTreeWidgetItem* treeItem, int) {
    if (!treeItem || !model_) return;
    const QString oldName = treeItem->text(0);
    PropNameDlg dialog(oldName, ui_->conductivityCurvesTree);
    // An unchanged name must end here: further down it would find itself in the library and be
    // refused as a duplicate.
    if (dialog.exec() != QDialog::Accepted || dialog.name() == oldName) return;
    const QString newName = dialog.name();
    auto& library = model_->conductivityCurves;
    if (library.contains(newName)) {
        QMessageBox::warning(this, QStringLiteral("Failed to change proppant name"),
                             QStringLiteral("Proppant name must be unique"), QMessageBox::Ok);
        return;
    }
    if (!library.contains(oldName)) return;
    dataChanged_ = true;
    treeItem->setText(0, newName);
    // A key cannot be changed in place, so the list is copied under the new key before the old
    // entry goes. The controller may point into that old entry, which is why bind() has to follow.
    library.insert(newName, library.value(oldName));
    library.remove(oldName);
    bind(newName);
}

void ConductivityCurvesDlg::importFromDataset() {
    if (!confirmSameUnits(this)) return;
    morvellattice::ModelData other;
    QString fileName;
    if (readOtherDataset(this, other, &fileName)) importProppants(other, fileName);
}

// Takes the same path as importFromDataset, but without the unit warning and the file picker.
void ConductivityCurvesDlg::importFrom(const QString& fileName) {
    morvellattice::ModelData other;
    if (readDatasetFile(fileName, other)) importProppants(other, fileName);
}

// Copies the proppants one by one and then shows the last one added. With A, B and C in the other
// file and B already in the library, B brings a warning, A and C are added, and C ends up current
// and bound.
void ConductivityCurvesDlg::importProppants(const morvellattice::ModelData& other, const QString& fileName) {
    if (!model_) return;
    auto& library = model_->conductivityCurves;
    QTreeWidgetItem* last = nullptr;
    for (auto it = other.conductivityCurves.constBegin(); it != other.conductivityCurves.constEnd(); ++it) {
        QCoreApplication::processEvents();
        if (library.contains(it.key())) {
            QMessageBox::warning(
                this, QStringLiteral("Unable to import proppant conductivity curves"),
                QStringLiteral("Database '%1' has proppant with the same name '%2'").arg(fileName, it.key()),
                QMessageBox::Ok);
            continue;
        }
        dataChanged_ = true;
        library.insert(it.key(), it.value());
        last = appendProppant(it.key());
        if (!ui_->conductivityCurvesTree->currentItem()) ui_->conductivityCurvesTree->setCurrentItem(last);
    }
    // Nothing was added, so selection, binding and buttons stay as they were.
    if (!last) return;
    ui_->conductivityCurvesTree->setCurrentItem(last);
    showProppantCurves(last, 0);
    enableCurveButtons();
}
