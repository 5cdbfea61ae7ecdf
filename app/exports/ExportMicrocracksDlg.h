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
    void chooseFile();
    void exportFile();
    void cancel();
    void cancelRunningExport(bool);
    void chooseGridFile();
    void applyUsesExportGrid(bool on);
    void applySubGridActive(bool on);

private:
    std::unique_ptr<Ui::ExportMicrocracksDlg> ui_;
};
