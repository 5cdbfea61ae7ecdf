/*
 * Runs the table of local resolution domains and passes changes of the list on to those that keep
 * copies of it. Adding, cloning, nesting and deleting each reach the model's vector, the table and
 * the simulation sequences, and a signal tells listeners outside the model. An edit changes only
 * the vector and the table and may end in a warning. The index is what links these lists, so new
 * domains go to the end and a removal uses the same row everywhere.
 */
#include "ResolutionDomainGuiItem.h"

#include "HfGui.h"

#include "dialogs/AddNestSeamDlg.h"
#include "dialogs/ResolutionDomainDlg.h"

#include "model/ModelData.h"

#include <QMessageBox>
#include <QStandardItem>
#include <QTableView>

#include <algorithm>

void ResolutionSpecGuiItem::setupTable(QWidget* view) {
    // Only the headings depend on the units; buildRow adds no conversion. Its nine cells must keep
    // the order of these labels.
    if (fieldUnits)
        headerLabels << QStringList{tr("Name"),      tr("Type-Shape"), tr("Res(ft)"), tr("Thick(ft)"), tr("East(ft)"),
                                    tr("North(ft)"), tr("Up(ft)"),     tr("Dip"),     tr("DipDir")};
    else
        headerLabels << QStringList{tr("Name"),      tr("Type-Shape"), tr("Res(cm)"), tr("Thick(m)"), tr("East(mt)"),
                                    tr("North(mt)"), tr("Up(m)"),      tr("Dip"),     tr("DipDir")};
    GuiItem::setupTable(view);
    setColumnWidths({30, 60, 35, 35, 35, 35, 35, 40, 40});
}

QList<QStandardItem*> ResolutionSpecGuiItem::buildRow(const morvellattice::ResolutionSpecification& domain) const {
    using morvellattice::ResolutionSpecification;
    QString kind = QStringLiteral("Infinite plane");
    if (domain.seamType == ResolutionSpecification::ClosedVolume) {
        kind = QStringLiteral("Closed volume, ");
        // shapeNames is read only for shapes 0 to 2; a shape such as 5 leaves the text ending
        // after the comma, with no name.
        if (domain.shape >= 0 && domain.shape < 3)
            kind += QString::fromLatin1(ResolutionSpecification::shapeNames[domain.shape]);
    }
    return {cell(domain.resolutionName),
            cell(kind),
            cell(numberCell(domain.localResolution)),
            cell(numberCell(domain.thickness)),
            cell(numberCell(domain.origin.x())),
            cell(numberCell(domain.origin.y())),
            cell(numberCell(domain.origin.z())),
            cell(numberCell(domain.dip)),
            cell(numberCell(domain.dipDirection))};
}

void ResolutionSpecGuiItem::populate() {
    if (!modelData) return;
    for (const morvellattice::ResolutionSpecification& domain : modelData->resolutionSpecifications)
        appendRow(buildRow(domain));
}

void ResolutionSpecGuiItem::deleteRows() {
    if (!modelData) return;
    // The hook hands the removed row to both the sequences and the domainRemoved listeners. If one
    // of them missed it, its later entries would be shifted against the table.
    eraseSelected(modelData->resolutionSpecifications, [this](int r) {
        modelData->deleteVARFromSimSequences(r);
        emit domainRemoved(r);
    });
    reportChange();
}

void ResolutionSpecGuiItem::cloneRows() {
    if (!modelData) return;
    // The first callback builds the table row of a copy; the second records that copy in the
    // sequences and announces it.
    appendCopiesOfSelected(
        modelData->resolutionSpecifications,
        [this](const morvellattice::ResolutionSpecification& d) { return buildRow(d); },
        [this](const morvellattice::ResolutionSpecification& copy) {
            modelData->appendToSimSequences(copy);
            emit domainAppended(copy);
        });
    reportChange();
}

void ResolutionSpecGuiItem::nestSelected() {
    if (!modelData) return;
    using morvellattice::ResolutionSpecification;
    const QList<int> rows = selectedRows();
    // Nesting needs a single base: no row and several rows both stop here, each with its own
    // message.
    if (rows.size() != 1) {
        QMessageBox::warning(nullptr, QStringLiteral("Error selecting resolution specification"),
                             rows.isEmpty() ? QStringLiteral("Please select a resolution specification record")
                                            : QStringLiteral("No support for selecting multiple resolution "
                                                             "specification. Please select only a resolution "
                                                             "specification record"),
                             QMessageBox::Ok);
        return;
    }
    const int row = rows.first();
    if (row < 0 || row >= int(modelData->resolutionSpecifications.size())) return;
    // Held as a copy, not a reference, so the base does not depend on the vector that grows below.
    const ResolutionSpecification base = modelData->resolutionSpecifications[row];
    // Shape 0 of a closed volume is the rectangular one, the sole case accepted for nesting.
    if (base.seamType != ResolutionSpecification::ClosedVolume || base.shape != 0) {
        QMessageBox::warning(nullptr, QStringLiteral("Unable to nest resolution specification"),
                             QStringLiteral("The selected resolution specification record in not a closed volume "
                                            "rectangulat seam."),
                             QMessageBox::Ok);
        return;
    }
    AddNestSeamDlg dialog(fieldUnits, nullptr);
    if (dialog.exec() != QDialog::Accepted) return;
    std::vector<ResolutionSpecification> layers;
    modelData->addNestDomains(layers, base, dialog.resolutionFactor, dialog.dimensionFactor, dialog.numberOfLayers,
                              dialog.firstLayerDimension);
    // Each layer reaches the vector, the table, the sequences and the listeners in turn, so that
    // all of them number it alike: after 5 domains, two layers become indices 5 and 6.
    for (const ResolutionSpecification& layer : layers) {
        modelData->resolutionSpecifications.push_back(layer);
        appendRow(buildRow(layer));
        modelData->appendToSimSequences(layer);
        emit domainAppended(layer);
    }
    // Without layers nothing was added, so no change is reported.
    if (!layers.empty()) reportChange();
}

void ResolutionSpecGuiItem::addRow() {
    if (!modelData) return;
    ResolutionSpecDlg dialog(HfGui::noLatticeModel(), modelData, -1, fieldUnits, tableView, hfGuiInstance);
    // The dialog has stored the new domain itself; the check keeps back() from being called on an
    // empty vector.
    if (dialog.exec() != QDialog::Accepted || modelData->resolutionSpecifications.empty()) return;
    const morvellattice::ResolutionSpecification domain = modelData->resolutionSpecifications.back();
    appendRow(buildRow(domain));
    modelData->appendToSimSequences(domain);
    emit domainAppended(domain);
}

void ResolutionSpecGuiItem::editRow(const QModelIndex& idx) {
    if (!modelData || !idx.isValid() || idx.row() >= int(modelData->resolutionSpecifications.size())) return;
    ResolutionSpecDlg dialog(HfGui::noLatticeModel(), modelData, idx.row(), fieldUnits, tableView, hfGuiInstance);
    if (dialog.exec() != QDialog::Accepted) return;
    replaceRow(idx.row(), buildRow(modelData->resolutionSpecifications[idx.row()]));
    // The sequences' copies keep their old values: a sequence or library
    // template that applies its own domains may need the same edit.
    const auto applies = [](const morvellattice::SimSequence& s) { return s.resolutionGroupActive; };
    // Both lists are searched for an entry with resolutionGroupActive set. One is enough, and with
    // both lists empty no warning appears.
    const bool sequences = std::any_of(modelData->simSequences.begin(), modelData->simSequences.end(), applies) ||
                           std::any_of(modelData->simSequenceTable.begin(), modelData->simSequenceTable.end(), applies);
    if (sequences)
        QMessageBox::warning(nullptr, QStringLiteral("Attention"),
                             QStringLiteral("You changed the resolution for this domain. You may also need to edit "
                                            "Domain Resolution for %1.")
                                 .arg(QStringLiteral("Simulation Sequence")));
}
