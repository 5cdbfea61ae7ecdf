#pragma once
// The record dialog of one rock material: shows the record as held (in the
// model's unit system; the field-units flag only picks the label texts) and
// writes it back only when OK passes every check.

#include <QDialog>
#include <QVector>
#include <memory>

namespace Ui {
class MaterialsDlgClass;
}

class QDoubleValidator;
class QLineEdit;

namespace morvellattice {
class ModelData;
struct MaterialProperty;
} // namespace morvellattice

class RockDlg : public QDialog {
    Q_OBJECT

public:
    // row: the record's position in the library's key order, -1 for a new one.
    RockDlg(morvellattice::ModelData* model, int row, morvellattice::MaterialProperty* record, bool fieldUnits,
            QWidget* parent);
    ~RockDlg() override;

private slots:
    void acceptEntries();
    void cancel();
    void applyAnisotropyActive(bool on);

private:
    struct Entry {
        QLineEdit* edit;
        QDoubleValidator* validator;
        QString field;
    };
    void fill();
    void setUnitTexts(bool fieldUnits);
    bool permeabilityOrthogonal() const;
    void store();

    morvellattice::ModelData* model_;
    int row_;
    morvellattice::MaterialProperty* record_;
    QVector<Entry> entries_; // in the order OK checks them
    std::unique_ptr<Ui::MaterialsDlgClass> ui_;
};
