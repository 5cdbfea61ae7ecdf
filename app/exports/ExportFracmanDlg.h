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
    void chooseFile();
    void exportFile();
    void cancel();
    void cancelRunningExport(bool);
    void applySubGridActive(bool on);

private:
    std::unique_ptr<Ui::ExportFracmanDlg> ui_;
};
