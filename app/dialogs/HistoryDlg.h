#pragma once
// One history of the model description (new at row -1, or the record at a
// row): its name, kind, reference point and, by kind, its component,
// cluster, stage, stimulated-area or fracture-area options. Save writes a
// record built from the shown values (every other member at its default)
// into the model's list and tells the form; Cancel writes nothing. Clicks
// and typing are reported to the form at once, so the dataset is marked
// changed also when the dialog is then cancelled.

#include <QDialog>

#include <memory>

class QAbstractButton;
class QComboBox;
class QDoubleValidator;

namespace morvellattice {
class ModelData;
class History;
} // namespace morvellattice
namespace Ui {
class HistoryDlgClass;
}
namespace historykinds {
struct Kind;
}

class HistoryDlg : public QDialog {
    Q_OBJECT

public:
    // editable: Save is enabled (no lattice built yet). inputForm: the
    // model-input form, told of clicks, typing and saves (null when none).
    HistoryDlg(bool editable, morvellattice::ModelData* model, int row, QWidget* parent, QWidget* inputForm = nullptr);
    ~HistoryDlg() override;

private:
    void saveAndClose();
    void enableLayerChoice(bool on);

private:
    void fillClustersAndStages();
    void fillLayers();
    void loadHistory(const morvellattice::History& history);
    // The enabling rules of the kind's option family.
    void applyFamily(const historykinds::Kind& kind);
    const historykinds::Kind* selectedKind() const;
    QAbstractButton* kindButton(const historykinds::Kind& kind) const;
    int checkedComponent() const;
    void connectChangeReports();

    std::unique_ptr<Ui::HistoryDlgClass> ui_;
    morvellattice::ModelData* model_;
    int row_;
    QWidget* inputForm_;
    QComboBox* stressComponentCb_;
};
