#pragma once
// The record dialog of one fluid: shows the record as held (the field-units
// flag picks the label texts and the smallest viscosity accepted) and writes
// it back only when OK passes every check.

#include <QDialog>
#include <QVector>
#include <memory>

namespace Ui {
class FluidDlgClass;
}

class QDoubleValidator;
class QLineEdit;

namespace morvellattice {
class ModelData;
struct FluidProperty;
} // namespace morvellattice

class FluidDlg : public QDialog {
    Q_OBJECT

public:
    // row: the record's position in the library's key order, -1 for a new one.
    FluidDlg(morvellattice::ModelData* model, int row, morvellattice::FluidProperty* record, bool fieldUnits,
             QWidget* parent);
    ~FluidDlg() override;

private slots:
    void acceptEntries();
    void cancel();
    // a user's click only: the power-law fields serve a non-Newtonian fluid
    void applyNewtonian(bool on);
    void applyFlowBehaviorIndex(const QString&) {}

private:
    struct Entry {
        QLineEdit* edit;
        QDoubleValidator* validator;
        QString field;
    };
    void setUnitTexts(bool fieldUnits);

    morvellattice::ModelData* model_;
    int row_;
    morvellattice::FluidProperty* record_;
    QVector<Entry> entries_; // in the order OK checks them
    std::unique_ptr<Ui::FluidDlgClass> ui_;
};
