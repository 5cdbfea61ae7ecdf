#pragma once
// Sets the resolutions of a list of local resolution domains in one table
// (the working copy a reset step, a simulation sequence or a batch step
// carries; the caller keeps it only when the dialog is accepted). Values are
// in the model resolution's unit (cm, or ft in field units) and are not
// converted. "Set Selected" writes the spin box's value into the selected
// rows' cells; "Save" stores the cells into the list and accepts, refusing a
// resolution above the model resolution and one that is not a positive
// number; "Reset" replaces the list with the model's own domains.

#include <QDialog>

#include <memory>
#include <vector>

namespace morvellattice {
class ModelData;
struct ResolutionSpecification;
} // namespace morvellattice
namespace Ui {
class ResolutionEditorDlgClass;
}
class QStandardItemModel;

class ResolutionEditorDlg : public QDialog {
    Q_OBJECT

public:
    ResolutionEditorDlg(morvellattice::ModelData* model, bool fieldUnits,
                        std::vector<morvellattice::ResolutionSpecification>* domains, QWidget* parent = nullptr);
    ~ResolutionEditorDlg() override;

private:
    void saveAndClose();
    void setSelectedRows();
    void resetDomains();

private:
    void fill();
    // Rows of which the whole width is selected, in selection order.
    QList<int> selectedRows() const;

    std::unique_ptr<Ui::ResolutionEditorDlgClass> ui_;
    QStandardItemModel* items_;
    morvellattice::ModelData* model_;
    std::vector<morvellattice::ResolutionSpecification>* domains_;
};
