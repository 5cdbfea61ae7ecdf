#pragma once
// One simulation-sequence file of a parametric study: its file id and its
// simulation sequences, edited on a working copy through
// Param0SimSequenceBoreholeItem (add, delete, clone, move, copy the model's
// own sequences, double-click to edit). Save refuses a file id that is not a
// plain file name (an empty one is kept) and writes it and, when the list
// was changed, the working copy into the record; any other way out leaves
// the record as it was.

#include "model/SimSequence.h"

#include <QDialog>
#include <QVector>
#include <memory>

namespace Ui {
class Param0SimSequenceDesignDlgClass;
}

namespace morvellattice {
class ModelData;
class Param0SimSequence;
} // namespace morvellattice
class Param0SimSequenceBoreholeItem;

class Param0SimSequenceDlg : public QDialog {
    Q_OBJECT

public:
    Param0SimSequenceDlg(morvellattice::Param0SimSequence* record, morvellattice::ModelData* model, bool fieldUnits,
                         QWidget* parent = nullptr);
    ~Param0SimSequenceDlg() override;

    const QVector<morvellattice::SimSequence>& working() const { return workingSequences; }

private slots:
    void cancel() { reject(); }
    void saveFile();
    void addSimSequence();
    void deleteSimSequence();
    void cloneSimSequence();
    void moveSimSequenceUp();
    void moveSimSequenceDown();
    void getSimSequence();

private:
    void loadFromRecord();
    void saveToRecord();

    morvellattice::ModelData* modelData;
    morvellattice::Param0SimSequence* simSequenceFile;
    bool fieldUnits;
    Param0SimSequenceBoreholeItem* sequenceItems = nullptr;
    // Shares the record's list until its first change.
    QVector<morvellattice::SimSequence> workingSequences;
    std::unique_ptr<Ui::Param0SimSequenceDesignDlgClass> ui_;
};
