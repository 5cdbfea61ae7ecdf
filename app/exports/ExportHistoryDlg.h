#pragma once
// The history records of the model as CSV, from the first sample, in the model's
// own coordinates: the stage selector and the global-coordinates box are
// filled and kept hidden.
// The frame (browse, status, buttons, cancel) is ExportDialogFrame's.

#include "ExportDialogFrame.h"

#include <memory>

namespace Ui {
class ExportHistoryDlg;
}

class ExportHistoryDlg : public ExportDialogFrame {
    Q_OBJECT

public:
    ExportHistoryDlg(QWidget* mainWindow, QString* lastFolder, morvellattice::ModelData* model,
                     QWidget* parent = nullptr);
    ~ExportHistoryDlg() override;

private slots:
    void chooseFile();
    void exportFile();
    void cancel();
    void cancelRunningExport(bool);

private:
    std::unique_ptr<Ui::ExportHistoryDlg> ui_;
};
