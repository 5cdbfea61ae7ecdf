#pragma once
// The microcracks of the model, optionally with the springs on natural
// fractures, as a FracMan fracture file; the aperture cap is in the model's
// aperture unit (in or m).
// The frame (browse, status, buttons, cancel) is ExportDialogFrame's.

#include "ExportDialogFrame.h"

#include <memory>

namespace Ui {
class ExportFracmanDlg;
}

class ExportFracmanDlg : public ExportDialogFrame {
    Q_OBJECT

public:
    ExportFracmanDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                     QWidget* parent = nullptr);
    ~ExportFracmanDlg() override;

private slots:
    void on_browseBt_clicked();
    void on_exportBt_clicked();
    void on_cancelBt_clicked();
    void on_cancelExportBt_clicked(bool);
    void on_subGridActiveChk_clicked(bool on);

private:
    std::unique_ptr<Ui::ExportFracmanDlg> ui_;
};
