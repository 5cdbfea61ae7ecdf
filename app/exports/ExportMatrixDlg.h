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
    void chooseFile();
    void exportFile();
    void cancel();
    void cancelRunningExport(bool);
    void chooseGridFile();
    void applyUsesExportGrid(bool on);

private:
    std::unique_ptr<Ui::ExportMatrixDlg> ui_;
};
