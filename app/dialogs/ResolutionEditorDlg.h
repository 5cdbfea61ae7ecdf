#pragma once
// Edits the resolution size of each domain of a list of resolution domains
// (the copy a reset step carries). OK refuses a size above the model
// resolution; Reset reloads the list from the model's domains.

#include <QDialog>

#include <vector>

namespace morvellattice {
class ModelData;
struct ResolutionSpecification;
} // namespace morvellattice
namespace Ui {
class ResolutionEditorDlg;
}

class ResolutionEditorDlg : public QDialog {
    Q_OBJECT

public:
    ResolutionEditorDlg(morvellattice::ModelData* model, bool fieldUnits,
                        std::vector<morvellattice::ResolutionSpecification>* domains, QWidget* parent = nullptr);
    ~ResolutionEditorDlg() override;

    // The refusal text of OK for the sizes shown, empty when they are
    // accepted.
    QString check() const;

private slots:
    void on_okBt_clicked();
    void on_resetBt_clicked();

private:
    void fill();

    Ui::ResolutionEditorDlg* ui_;
    morvellattice::ModelData* model_;
    std::vector<morvellattice::ResolutionSpecification>* domains_;
};
