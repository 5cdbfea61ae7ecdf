#pragma once
// The frame of a library dialog over one table of records: the buttons
// Add, Delete and Clone act on the table's controller, Import reads another
// dataset and hands it to importRecords, Close ends the dialog. The
// subclass sets up its form (whose buttons addBt, deleteBt, cloneBt,
// importBt and okButton reach these slots by name) and hands its controller
// to setTable.

#include <QDialog>

class GuiItem;
class QString;

namespace morvellattice {
class ModelData;
}

class LibraryTableDlg : public QDialog {
    Q_OBJECT

public:
    ~LibraryTableDlg() override;

    // Copies every library entry of the project file fileName into the library.
    void importFrom(const QString& fileName);

protected:
    LibraryTableDlg(morvellattice::ModelData* model, QWidget* parent);

    void setTable(GuiItem* table) { table_ = table; }
    virtual void importRecords(morvellattice::ModelData& other) = 0;

    morvellattice::ModelData* model_;

private slots:
    void on_addBt_clicked();
    void on_deleteBt_clicked();
    void on_cloneBt_clicked();
    void on_okButton_clicked() { accept(); }
    void on_importBt_clicked();

private:
    GuiItem* table_ = nullptr;
};
