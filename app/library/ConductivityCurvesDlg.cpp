#include "ConductivityCurvesDlg.h"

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
    : QDialog(parent), model_(model), fieldUnits_(fieldUnits) {
    ui.setupUi(this);
    item_ = new ConductivityCurvesItem(model, fieldUnits, this);
    connect(ui.conductivityCurvesTableView, &QTableView::doubleClicked, item_, &ConductivityCurvesItem::editRow,
            Qt::DirectConnection);
    if (model_) {
        for (auto it = model_->conductivityCurves.begin(); it != model_->conductivityCurves.end(); ++it)
            appendProppant(it.key());
        if (!model_->conductivityCurves.isEmpty()) {
            auto first = model_->conductivityCurves.begin();
            item_->curves = &first.value();
            item_->proppantName = first.key();
            ui.conductivityCurvesTree->setCurrentItem(ui.conductivityCurvesTree->topLevelItem(0));
        }
    }
    item_->setupTable(ui.conductivityCurvesTableView);
    item_->populate();
    ui.conductivityCurvesTree->setColumnCount(1);
    ui.conductivityCurvesTree->setHeaderLabels({tr("Proppant name")});
    connect(ui.conductivityCurvesTree, &QTreeWidget::itemClicked, this,
            &ConductivityCurvesDlg::on_condCurvesTreeItemClicked);
    connect(ui.conductivityCurvesTree, &QTreeWidget::itemDoubleClicked, this,
            &ConductivityCurvesDlg::on_condCurvesTreeItemDoubleClicked);
    enableCurveButtons();
    connect(item_, &ConductivityCurvesItem::dataChanged, this, &ConductivityCurvesDlg::setDataChanged);
    connectToParent(this, SIGNAL(permFunctionConductivityCurvesChanged()), parent,
                    SLOT(onPermFunctionConductivityCurvesChanged()));
}

// The signal goes first, while the controller and the dialog are whole.
ConductivityCurvesDlg::~ConductivityCurvesDlg() {
    if (dataChanged_) emit permFunctionConductivityCurvesChanged();
    delete item_;
}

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
    ui.conductivityCurvesTree->addTopLevelItem(treeItem);
    return treeItem;
}

void ConductivityCurvesDlg::enableCurveButtons() {
    const bool any = model_ && !model_->conductivityCurves.isEmpty();
    for (QPushButton* b : {ui.addBt, ui.deleteBt, ui.cloneBt})
        b->setEnabled(any);
}

void ConductivityCurvesDlg::on_condCurvesTreeItemClicked(QTreeWidgetItem* treeItem, int) {
    if (!treeItem || !model_) return;
    const QString name = treeItem->text(0);
    if (model_->conductivityCurves.contains(name)) bind(name);
}

void ConductivityCurvesDlg::on_addBt_clicked() { item_->addRow(); }

void ConductivityCurvesDlg::on_deleteBt_clicked() {
    item_->deleteRows();
    if (QTreeWidgetItem* current = ui.conductivityCurvesTree->currentItem())
        on_condCurvesTreeItemClicked(current, 0);
    else
        item_->refresh();
}

void ConductivityCurvesDlg::on_cloneBt_clicked() { item_->cloneRows(); }

void ConductivityCurvesDlg::on_addProppantBt_clicked() {
    if (!model_) return;
    ConductivityCurve curve;
    ConductivityCurveItemDlg dialog(QString(), false, model_, &curve, fieldUnits_, ui.conductivityCurvesTree);
    if (dialog.exec() != QDialog::Accepted) return;
    dataChanged_ = true;
    const QString name = dialog.ui.proppantNameEdt->text();
    QTreeWidgetItem* treeItem = appendProppant(name);
    model_->conductivityCurves.insert(name, {curve});
    enableCurveButtons();
    ui.conductivityCurvesTree->setCurrentItem(treeItem);
    bind(name);
}

void ConductivityCurvesDlg::on_deleteProppantBt_clicked() {
    QTreeWidgetItem* current = ui.conductivityCurvesTree->currentItem();
    if (!current || !model_) return;
    dataChanged_ = true;
    model_->conductivityCurves.remove(current->text(0));
    delete ui.conductivityCurvesTree->takeTopLevelItem(ui.conductivityCurvesTree->indexOfTopLevelItem(current));
    if (QTreeWidgetItem* next = ui.conductivityCurvesTree->currentItem())
        on_condCurvesTreeItemClicked(next, 0);
    else
        bind(QString());
    enableCurveButtons();
}

void ConductivityCurvesDlg::on_cloneProppantBt_clicked() {
    QTreeWidgetItem* current = ui.conductivityCurvesTree->currentItem();
    if (!current || !model_) return;
    dataChanged_ = true;
    const QString name = current->text(0);
    auto& library = model_->conductivityCurves;
    if (!library.contains(name)) return;
    // the clone name is exact to the millisecond only: numbered on while taken
    const QString clone = QString::fromStdString(freeCloneName(
        name.toStdString(), [&library](const std::string& n) { return library.contains(QString::fromStdString(n)); }));
    library.insert(clone, library.value(name));
    ui.conductivityCurvesTree->setCurrentItem(appendProppant(clone));
    bind(clone);
    enableCurveButtons();
}

void ConductivityCurvesDlg::on_condCurvesTreeItemDoubleClicked(QTreeWidgetItem* treeItem, int) {
    if (!treeItem || !model_) return;
    const QString oldName = treeItem->text(0);
    PropNameDlg dialog(oldName, ui.conductivityCurvesTree);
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
    library.insert(newName, library.value(oldName));
    library.remove(oldName);
    bind(newName);
}

void ConductivityCurvesDlg::on_importBt_clicked() {
    if (!confirmSameUnits(this)) return;
    morvellattice::ModelData other;
    QString fileName;
    if (readOtherDataset(this, other, &fileName)) importProppants(other, fileName);
}

void ConductivityCurvesDlg::importFrom(const QString& fileName) {
    morvellattice::ModelData other;
    if (readDatasetFile(fileName, other)) importProppants(other, fileName);
}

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
        if (!ui.conductivityCurvesTree->currentItem()) ui.conductivityCurvesTree->setCurrentItem(last);
    }
    if (!last) return;
    ui.conductivityCurvesTree->setCurrentItem(last);
    on_condCurvesTreeItemClicked(last, 0);
    enableCurveButtons();
}
