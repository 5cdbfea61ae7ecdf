#pragma once
// Table controllers of the injection phase of a simulation sequence: the
// working copy of its entries, one row per entry. InjectionSequenceItem
// serves a model sequence (entries name wells and stages, edited in
// InjectionSequenceDlg); PumpingSchedule2SimSeqItem a library entry (no
// wells or stages). A new entry is offered the end of the last entry as its
// earliest start, an edited one its own start; the entry dialog may save
// only while no lattice model exists.

#include "dialogs/GuiItem.h"

#include "model/SimSequence.h"

#include <QObject>
#include <QStringList>
#include <QVector>

class QStandardItem;

// The distinct "well-stage" texts of an entry's pairs, in first-seen order;
// "No well-stage defined" when it has none.
QStringList wellStageNames(const morvellattice::InjectionSequence& entry);

// The largest end (start plus pumping time) over the entries, from 0.
double injectionPhaseEnd(const QVector<morvellattice::InjectionSequence>& entries);

class InjectionEntriesItem : public GuiItem {
public:
    using GuiItem::GuiItem;

    QVector<morvellattice::InjectionSequence> injectionSequences;

    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;
    void editEntry(const QModelIndex& idx);

    virtual QList<QStandardItem*> buildRow(const morvellattice::InjectionSequence& entry) const = 0;

protected:
    // Runs the entry dialog on entry; true when it was saved.
    virtual bool runEntryDialog(morvellattice::InjectionSequence& entry, double earliestStart) = 0;
    // The cells shared by both tables: mode, start, pumping time, fluid,
    // factor, balls.
    static QList<QStandardItem*> entryCells(const morvellattice::InjectionSequence& entry);
    // The base set-up with these headers, whole rows selected, these widths.
    void setupEntryTable(QWidget* view, const QStringList& labels, std::initializer_list<int> widths);
};

class InjectionSequenceItem : public QObject, public InjectionEntriesItem {
    Q_OBJECT

public:
    InjectionSequenceItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), InjectionEntriesItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    QList<QStandardItem*> buildRow(const morvellattice::InjectionSequence& entry) const override;

public slots:
    void editRow(const QModelIndex& idx) override { editEntry(idx); }

protected:
    bool runEntryDialog(morvellattice::InjectionSequence& entry, double earliestStart) override;
};

class PumpingSchedule2SimSeqItem : public QObject, public InjectionEntriesItem {
    Q_OBJECT

public:
    PumpingSchedule2SimSeqItem(morvellattice::ModelData* model, bool fieldUnits, QObject* parent)
        : QObject(parent), InjectionEntriesItem(model, fieldUnits) {}

    void setupTable(QWidget* view) override;
    QList<QStandardItem*> buildRow(const morvellattice::InjectionSequence& entry) const override;

public slots:
    void editRow(const QModelIndex& idx) override { editEntry(idx); }

protected:
    bool runEntryDialog(morvellattice::InjectionSequence& entry, double earliestStart) override;
};
