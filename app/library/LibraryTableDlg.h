#pragma once
// The frame of a library dialog over one table of records: Add, Delete and
// Clone act on the table's controller, Import reads another dataset and
// hands it to importRecords, Close ends the dialog. The subclass sets up its
// form, makes its controller and hands both to connectButtons.

#include <QDialog>

class GuiItem;
class QAbstractButton;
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

    struct Buttons {
        QAbstractButton* add;
        QAbstractButton* remove;
        QAbstractButton* clone;
        QAbstractButton* close;
        QAbstractButton* import;
    };
    void connectButtons(const Buttons& buttons, GuiItem* table);
    virtual void importRecords(morvellattice::ModelData& other) = 0;

    morvellattice::ModelData* model_;

private:
    void importFromDataset();

    GuiItem* table_ = nullptr;
};
