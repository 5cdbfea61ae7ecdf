#pragma once
// Pairs of merge files for "Merge files": which completion-design
// (stage-design) merge file goes with which simulation-sequence merge file.
// Rows are typed or browsed and kept as they stand; OK hands them over as a
// set (identical rows count once). Reads and writes no file.

#include <QDialog>
#include <QPair>
#include <QSet>
#include <QString>
#include <memory>

namespace Ui {
class SelectCompDesignMergeFilesDlg;
}

class QStandardItemModel;

class SelectCompDesignMergeFilesDlg : public QDialog {
    Q_OBJECT

public:
    SelectCompDesignMergeFilesDlg(const QString& workingDirectory, QWidget* parent = nullptr);
    ~SelectCompDesignMergeFilesDlg() override;

    // (stage-design file, simulation-sequence file); filled by OK only.
    QSet<QPair<QString, QString>> mergeFilePairs;

private slots:
    void addItem();
    void deleteSelected();
    void chooseStageDesignFile();
    void chooseSimSequenceFile();
    void saveFile();
    void cancel() { reject(); }

private:
    QString workingDirectory;
    QStandardItemModel* rows;
    std::unique_ptr<Ui::SelectCompDesignMergeFilesDlg> ui_;
};
