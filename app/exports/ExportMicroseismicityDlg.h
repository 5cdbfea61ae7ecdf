#pragma once
// The microseismic events of the model (slip-joint and broken-spring events) as
// CSV, optionally in global coordinates.
// The frame (browse, status, buttons, cancel) is ExportDialogFrame's.

#include "ExportDialogFrame.h"

#include <memory>

namespace Ui {
class ExportMicroseismicityDlg;
}

class ExportMicroseismicityDlg : public ExportDialogFrame {
    Q_OBJECT

public:
    ExportMicroseismicityDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                             QWidget* parent = nullptr);
    ~ExportMicroseismicityDlg() override;

private slots:
    void chooseFile();
    void exportFile();
    void cancel();
    void cancelRunningExport(bool);

private:
    std::unique_ptr<Ui::ExportMicroseismicityDlg> ui_;
};
