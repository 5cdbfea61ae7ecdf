#pragma once
// The rock matrix of the model as CSV: the matrix flow at the cell centres of
// an export grid file (placed by a reference point and rotation in the grid
// file's coordinates and units), or one row per intact spring.
// The frame (browse, status, buttons, cancel) is ExportDialogFrame's.

#include "ExportDialogFrame.h"

#include <memory>

namespace Ui {
class ExportMatrixDlg;
}

class ExportMatrixDlg : public ExportDialogFrame {
    Q_OBJECT

public:
    ExportMatrixDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                    QWidget* parent = nullptr);
    ~ExportMatrixDlg() override;

private slots:
    void on_browseBt_clicked();
    void on_exportBt_clicked();
    void on_cancelBt_clicked();
    void on_cancelExportBt_clicked(bool);
    void on_browseGridBt_clicked();
    void on_usesExportGridCbx_clicked(bool on);

private:
    std::unique_ptr<Ui::ExportMatrixDlg> ui_;
};
