#pragma once
// The microcracks (broken springs) of the model as CSV: one row per microcrack,
// its position shifted by the reference point and turned by the rotation,
// or ("Use export grid") summarised on the cells of an export grid file
// placed by the same reference point and rotation, in the grid file's
// units. The aperture cap is in the model's aperture unit (in or m).
// The frame (browse, status, buttons, cancel) is ExportDialogFrame's.

#include "ExportDialogFrame.h"

#include <memory>

namespace Ui {
class ExportMicrocracksDlg;
}

class ExportMicrocracksDlg : public ExportDialogFrame {
    Q_OBJECT

public:
    ExportMicrocracksDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                         QWidget* parent = nullptr);
    ~ExportMicrocracksDlg() override;

private slots:
    void on_browseBt_clicked();
    void on_exportBt_clicked();
    void on_cancelBt_clicked();
    void on_cancelExportBt_clicked(bool);
    void on_browseGridBt_clicked();
    void on_usesExportGridCbx_clicked(bool on);
    void on_subGridActiveChk_clicked(bool on);

private:
    std::unique_ptr<Ui::ExportMicrocracksDlg> ui_;
};
