#pragma once
// An export grid file over a box of the model (lower and upper bounds of
// length, width and height in the model's length unit, opening on the model
// block itself), with cells of the edge given, optionally divided at the
// model's seams and in global coordinates. The matrix and microcrack
// exports read such a file back.
// The frame (browse, status, buttons, cancel) is ExportDialogFrame's.

#include "ExportDialogFrame.h"

#include <memory>

namespace Ui {
class CreateExportGridDlg;
}

class CreateExportGridDlg : public ExportDialogFrame {
    Q_OBJECT

public:
    CreateExportGridDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                        QWidget* parent = nullptr);
    ~CreateExportGridDlg() override;

private slots:
    void chooseFile();
    void createGrid();
    void cancel();
    void cancelRunningExport(bool);

private:
    std::unique_ptr<Ui::CreateExportGridDlg> ui_;
};
