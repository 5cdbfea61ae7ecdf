#pragma once
// Chooses one (well, stage) pair of an injection entry: a borehole of the
// model and one of the stage names its segments and clusters carry. Save
// keeps the two combos' texts in wellName and stageName, untested.

#include <QDialog>
#include <QString>

#include <memory>

namespace morvellattice {
class ModelData;
}

namespace Ui {
class InjectionSequenceWellStageDlgClass;
}

class InjectionSequenceWellStageDlg : public QDialog {
    Q_OBJECT

public:
    InjectionSequenceWellStageDlg(bool editable, morvellattice::ModelData* model, const QString& wellName,
                                  const QString& stageName, QWidget* parent = nullptr);
    ~InjectionSequenceWellStageDlg() override;

    QString wellName;
    QString stageName;

private:
    void saveAndClose();
    void selectWell(const QString& well);

private:
    std::unique_ptr<Ui::InjectionSequenceWellStageDlgClass> ui_;
    morvellattice::ModelData* model_;
};
