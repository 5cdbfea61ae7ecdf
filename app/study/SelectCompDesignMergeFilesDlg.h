#pragma once
// Pairs of merge files for "Merge files": which completion-design
// (stage-design) merge file goes with which simulation-sequence merge file.
// Rows are typed or browsed and kept as they stand; OK hands them over as a
// set (identical rows count once). Reads and writes no file.

#include "ui_SelectCompDesignMergeFilesDlg.h"

#include <QDialog>
#include <QPair>
#include <QSet>
#include <QString>

class QStandardItemModel;

class SelectCompDesignMergeFilesDlg : public QDialog {
    Q_OBJECT

public:
    SelectCompDesignMergeFilesDlg(const QString& workingDirectory, QWidget* parent = nullptr);

    // (stage-design file, simulation-sequence file); filled by OK only.
    QSet<QPair<QString, QString>> mergeFilePairs;
    Ui::SelectCompDesignMergeFilesDlg ui;

private slots:
    void on_addBt_clicked();
    void on_deleteBt_clicked();
    void on_browseStageDesignFileBt_clicked();
    void on_browseSimSequenceFileBt_clicked();
    void on_saveBt_clicked();
    void on_cancelBt_clicked() { reject(); }

private:
    QString workingDirectory;
    QStandardItemModel* rows;
};
