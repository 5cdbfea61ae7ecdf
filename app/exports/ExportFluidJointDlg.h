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
    void on_browseBt_clicked();
    void on_exportBt_clicked();
    void on_cancelBt_clicked();
    void on_cancelExportBt_clicked(bool);
    void on_formatCSVBt_clicked(bool on);
    void on_fracmanFormatBt_clicked(bool on);

private:
    std::unique_ptr<Ui::ExportFluidJointDlg> ui_;
};
