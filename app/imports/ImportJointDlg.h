#pragma once
// Imports one joint text file per Import as a new joint set of the model
// (rectangular or statistical format, JointTextReader.h). The dialog stays
// open for further files; after every Import the receiver's joint-set page
// is told to refresh (updateJointPage).

#include "JointTextReader.h"

#include <QDialog>
#include <memory>

class QIODevice;

namespace morvellattice {
class ModelData;
}
namespace Ui {
class ImportJointDlgClass;
}

class ImportJointDlg : public QDialog {
    Q_OBJECT

public:
    // fieldUnits chooses captions only; the caller connects updateJointPage
    // to the page that shows the joint sets.
    ImportJointDlg(QString* lastFolder, morvellattice::ModelData* model, bool fieldUnits, QWidget* parent = nullptr);
    ~ImportJointDlg() override;

    // The values the last Import captured from the form.
    const JointImportValues& importValues() const { return values_; }

    // Read an open file into one new joint set of the model; the number of
    // joints imported, 0 after a failure (reported; the model unchanged).
    int readRectangularJoints(QIODevice* device);
    int readStatisticalJoints(QIODevice* device);

signals:
    void updateJointPage();

private slots:
    void applyDescription(int index);
    void chooseFile();
    void acceptEntries();
    void cancel();
    void applyUseRectangularFormat(bool on);

private:
    int commit(JointReadResult result);
    void showProgress(int value, int maximum);

    std::unique_ptr<Ui::ImportJointDlgClass> ui_;
    QString* lastFolder_;
    morvellattice::ModelData* modelData_;
    bool fieldUnits_;
    JointImportValues values_;
};
