#pragma once
// A corner-point grid file for a reservoir simulator, in global coordinates
// and divided at the model's seams. The grid's box (model length unit):
// x from West over NI cells, y from North down over NJ cells, z from Bottom
// up over NK cells, each cell of the edge given; the writer widens the box
// to whole cells and clamps its height to the model.
// The frame (browse, status, buttons, cancel) is ExportDialogFrame's.

#include "ExportDialogFrame.h"

#include <memory>

namespace Ui {
class ExportGemDlg;
}

class ExportGemDlg : public ExportDialogFrame {
    Q_OBJECT

public:
    ExportGemDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model, QWidget* parent = nullptr);
    ~ExportGemDlg() override;

    // The browse of browseGemFileBt (connected by the constructor).
    void chooseFile();

private slots:
    void createGrid();
    void cancel();
    void cancelRunningExport(bool);

private:
    std::unique_ptr<Ui::ExportGemDlg> ui_;
};
