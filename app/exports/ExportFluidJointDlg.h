#pragma once
// The fluid elements of the model as CSV (optionally only connected ones,
// cracked within a time window, the aperture capped for the conductivity),
// or its pre-existing joint sets as a FracMan file. Times and the cap are
// in the model's units (minutes and in, or s and m); nothing is converted.
// The frame (browse, status, buttons, cancel) is ExportDialogFrame's.

#include "ExportDialogFrame.h"

#include <memory>

namespace Ui {
class ExportFluidJointDlg;
}

class ExportFluidJointDlg : public ExportDialogFrame {
    Q_OBJECT

public:
    ExportFluidJointDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                        QWidget* parent = nullptr);
    ~ExportFluidJointDlg() override;

private slots:
    void chooseFile();
    void exportFile();
    void cancel();
    void cancelRunningExport(bool);
    void chooseCsvFormat(bool on);
    void chooseFracmanFormat(bool on);

private:
    std::unique_ptr<Ui::ExportFluidJointDlg> ui_;
};
