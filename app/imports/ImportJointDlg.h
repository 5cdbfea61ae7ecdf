#pragma once
// Imports one joint text file per Import as a new joint set of the model
// (rectangular or statistical format, JointTextReader.h). The dialog stays
// open for further files; after every Import the receiver's joint-set page
// is told to refresh (updateJointPage).

#include "JointTextReader.h"

#include <QDialog>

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
    // receiver: its onUpdateJointPage() slot is connected to updateJointPage
    // (may be null). fieldUnits chooses captions only.
    ImportJointDlg(QObject* receiver, QString* lastFolder, morvellattice::ModelData* model, bool fieldUnits,
                   QWidget* parent = nullptr);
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
    void on_descriptionCb_currentIndexChanged(int index);
    void on_browseBt_clicked();
    void on_okBt_clicked();
    void on_cancelBt_clicked();
    void on_useRectangularFormatCkb_toggled(bool on);

private:
    int commit(JointReadResult result);
    void showProgress(int value, int maximum);

    Ui::ImportJointDlgClass* ui_;
    QString* lastFolder_;
    morvellattice::ModelData* modelData_;
    bool fieldUnits_;
    JointImportValues values_;
};
