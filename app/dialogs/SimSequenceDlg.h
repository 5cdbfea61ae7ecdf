#pragma once
// One simulation sequence of the model: up to four phases in batch order,
// (1) adaptive resolution over the sequence's own domains, (2) mechanical
// equilibration, (3) the injection entries, (4) equilibration after an
// optional pressure reset, each with its save-state options. The entries
// and the domains are edited on working copies; Save checks that no entry
// starts before the one above it ends and only then writes the record and
// marks the dataset changed. Values are shown as held, in the model's unit
// system; the field-units flag picks captions. SimSequenceForm holds what
// this dialog shares with the library-entry dialog (SimSequenceResourceDlg).

#include "InjectionSequenceItem.h"

#include "model/SimSequence.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QModelIndex>
#include <QPushButton>

#include <memory>
#include <vector>

namespace morvellattice {
class ModelData;
}

// Raises each entry's start, in list order, to the end of the entry above
// it; a raised start carries on to the entries below.
void raiseStartTimes(QVector<morvellattice::InjectionSequence>& entries);

// False, after the warning under title, when an entry starts before the one
// above it ends.
bool entriesInOrder(QWidget* parent, const QString& title, const QVector<morvellattice::InjectionSequence>& entries);

// The fields, captions and enabling rules of the two simulation-sequence
// forms, whose widgets share their names.
template <class Ui> struct SimSequenceForm {
    static void setUnitCaptions(Ui& ui, bool fieldUnits) {
        ui.resetPressurePhase4Box->setText(fieldUnits ? QStringLiteral("Pressure (psi)")
                                                      : QStringLiteral("Pressure (MPa)"));
        const QString time = fieldUnits ? QStringLiteral("Equilibrate model- Time (min)")
                                        : QStringLiteral("Equilibrate model- Time (sec)");
        ui.equilibrateModelPhase2Chk->setText(time);
        ui.equilibrateModelPhase4Chk->setText(time);
        ui.pumpTimeGb->setTitle(fieldUnits ? QStringLiteral("Total pump Time (min)")
                                           : QStringLiteral("Total pump time (sec)"));
    }

    // The record as it opens, in the order the toggles fire; the entries go
    // to the table's working copy.
    static void show(Ui& ui, const morvellattice::SimSequence& s, InjectionEntriesItem& item) {
        ui.nameEdt->setText(s.name);
        ui.resetSubGrid3Chk->setChecked(s.resetSubGridPhase3);
        item.injectionSequences = s.injectionSequences;
        ui.resolutionGroupApplyChk->setChecked(s.resolutionGroupActive);
        ui.incrementCrackCounterBox->setChecked(s.incrementCrackCounter);
        ui.saveStatePhase1Chk->setChecked(s.saveStatePhase1);
        ui.savedStateSameNamePhase1Chk->setChecked(s.saveStateProjectNamePhase1);
        ui.saveStateResultsFilePhase1Chk->setChecked(s.saveStateResultsFilePhase1);
        ui.equilibrateModelPhase2Chk->setChecked(s.equilibrateActivePhase2);
        ui.equilibriumTimePhase2Dsb->setValue(s.equilibrateTimePhase2);
        ui.elasticFlagPhase2Cbx->setChecked(s.elasticModePhase2);
        ui.resetDisplacementsPhase2Box->setChecked(s.resetNodeDisplacementPhase2);
        ui.resetSubGrid2Chk->setChecked(s.resetSubGridPhase2);
        ui.saveStatePhase2Chk->setChecked(s.saveStatePhase2);
        ui.savedStateSameNamePhase2Chk->setChecked(s.saveStateProjectNamePhase2);
        ui.saveStateResultsFilePhase2Chk->setChecked(s.saveStateResultsFilePhase2);
        ui.saveStatePhase3Chk->setChecked(s.saveStatePhase3);
        ui.savedStateSameNamePhase3Chk->setChecked(s.saveStateProjectNamePhase3);
        ui.saveStateResultsFilePhase3Chk->setChecked(s.saveStateResultsFilePhase3);
        ui.equilibrateModelPhase4Chk->setChecked(s.equilibrateActivePhase4);
        ui.equilibriumTimePhase4Dsb->setValue(s.equilibrateTimePhase4);
        ui.elasticFlagPhase4Cbx->setChecked(s.elasticModePhase4);
        ui.resetDisplacementsPhase4Box->setChecked(s.resetNodeDisplacementPhase4);
        ui.resetPressurePhase4Box->setChecked(s.resetPressure);
        ui.pressurePhase4Dsb->setValue(s.uniformPressureValue);
        ui.allowApertureChangeCbx->setChecked(s.allowApertureChange);
        ui.resetSubGrid4Chk->setChecked(s.resetSubGridPhase4);
        ui.saveStatePhase4Chk->setChecked(s.saveStatePhase4);
        ui.savedStateSameNamePhase4Chk->setChecked(s.saveStateProjectNamePhase4);
        ui.saveStateResultsFilePhase4Chk->setChecked(s.saveStateResultsFilePhase4);
    }

    // Save: the entries' order checked, then every field but the domains
    // from its widget, enabled or not; false when refused.
    static bool save(QDialog& dialog, Ui& ui, const QString& title, const InjectionEntriesItem& item,
                     morvellattice::SimSequence& s) {
        if (!entriesInOrder(&dialog, title, item.injectionSequences)) return false;
        dialog.accept();
        s.injectionSequences = item.injectionSequences;
        s.name = ui.nameEdt->text();
        s.resetSubGridPhase3 = ui.resetSubGrid3Chk->isChecked();
        s.resolutionGroupActive = ui.resolutionGroupApplyChk->isChecked();
        s.incrementCrackCounter = ui.incrementCrackCounterBox->isChecked();
        s.saveStatePhase1 = ui.saveStatePhase1Chk->isChecked();
        s.saveStateProjectNamePhase1 = ui.savedStateSameNamePhase1Chk->isChecked();
        s.saveStateResultsFilePhase1 = ui.saveStateResultsFilePhase1Chk->isChecked();
        s.equilibrateActivePhase2 = ui.equilibrateModelPhase2Chk->isChecked();
        s.equilibrateTimePhase2 = ui.equilibriumTimePhase2Dsb->value();
        s.elasticModePhase2 = ui.elasticFlagPhase2Cbx->isChecked();
        s.resetNodeDisplacementPhase2 = ui.resetDisplacementsPhase2Box->isChecked();
        s.resetSubGridPhase2 = ui.resetSubGrid2Chk->isChecked();
        s.saveStatePhase2 = ui.saveStatePhase2Chk->isChecked();
        s.saveStateProjectNamePhase2 = ui.savedStateSameNamePhase2Chk->isChecked();
        s.saveStateResultsFilePhase2 = ui.saveStateResultsFilePhase2Chk->isChecked();
        s.saveStatePhase3 = ui.saveStatePhase3Chk->isChecked();
        s.saveStateProjectNamePhase3 = ui.savedStateSameNamePhase3Chk->isChecked();
        s.saveStateResultsFilePhase3 = ui.saveStateResultsFilePhase3Chk->isChecked();
        s.equilibrateActivePhase4 = ui.equilibrateModelPhase4Chk->isChecked();
        s.equilibrateTimePhase4 = ui.equilibriumTimePhase4Dsb->value();
        s.elasticModePhase4 = ui.elasticFlagPhase4Cbx->isChecked();
        s.resetNodeDisplacementPhase4 = ui.resetDisplacementsPhase4Box->isChecked();
        s.resetPressure = ui.resetPressurePhase4Box->isChecked();
        s.uniformPressureValue = ui.pressurePhase4Dsb->value();
        s.allowApertureChange = ui.allowApertureChangeCbx->isChecked();
        s.resetSubGridPhase4 = ui.resetSubGrid4Chk->isChecked();
        s.saveStatePhase4 = ui.saveStatePhase4Chk->isChecked();
        s.saveStateProjectNamePhase4 = ui.savedStateSameNamePhase4Chk->isChecked();
        s.saveStateResultsFilePhase4 = ui.saveStateResultsFilePhase4Chk->isChecked();
        return true;
    }

    // The total pump time: the latest end of the entries, from 0.
    static void showPumpTime(Ui& ui, const InjectionEntriesItem& item) {
        ui.pumpTimeLbl->setText(QString::number(injectionPhaseEnd(item.injectionSequences), 'f', 6));
    }
    // An add, delete or clone of the entries, then the total.
    static void changeEntries(Ui& ui, InjectionEntriesItem& item, void (InjectionEntriesItem::*change)()) {
        (item.*change)();
        showPumpTime(ui, item);
    }
    static void updateStartTimes(Ui& ui, InjectionEntriesItem& item) {
        raiseStartTimes(item.injectionSequences);
        item.clearRows();
        item.populate();
        showPumpTime(ui, item);
    }

    // The phase toggles and the entry buttons of either form on dialog,
    // before the record is shown (show fires the toggles); add, remove,
    // clone and raise are the form's own entry buttons.
    static void connectPhases(QDialog& dialog, Ui& ui, InjectionEntriesItem& item, QPushButton* add,
                              QPushButton* remove, QPushButton* clone, QPushButton* raise) {
        Ui* f = &ui;
        InjectionEntriesItem* entries = &item;
        QObject::connect(ui.resolutionGroupApplyChk, &QCheckBox::toggled, &dialog, [f](bool on) { phase1(*f, on); });
        QObject::connect(ui.saveStatePhase1Chk, &QCheckBox::toggled, &dialog, [f](bool on) { saveOptions1(*f, on); });
        QObject::connect(ui.equilibrateModelPhase2Chk, &QCheckBox::toggled, &dialog, [f](bool on) { phase2(*f, on); });
        QObject::connect(ui.saveStatePhase2Chk, &QCheckBox::toggled, &dialog, [f](bool on) { saveOptions2(*f, on); });
        QObject::connect(ui.saveStatePhase3Chk, &QCheckBox::toggled, &dialog, [f](bool on) { saveOptions3(*f, on); });
        QObject::connect(ui.equilibrateModelPhase4Chk, &QCheckBox::toggled, &dialog, [f](bool on) { phase4(*f, on); });
        QObject::connect(ui.resetPressurePhase4Box, &QCheckBox::toggled, ui.pressurePhase4Dsb, &QWidget::setEnabled);
        QObject::connect(ui.saveStatePhase4Chk, &QCheckBox::toggled, &dialog, [f](bool on) { saveOptions4(*f, on); });
        QObject::connect(add, &QPushButton::clicked, &dialog,
                         [f, entries] { changeEntries(*f, *entries, &InjectionEntriesItem::addRow); });
        QObject::connect(remove, &QPushButton::clicked, &dialog,
                         [f, entries] { changeEntries(*f, *entries, &InjectionEntriesItem::deleteRows); });
        QObject::connect(clone, &QPushButton::clicked, &dialog,
                         [f, entries] { changeEntries(*f, *entries, &InjectionEntriesItem::cloneRows); });
        QObject::connect(raise, &QPushButton::clicked, &dialog, [f, entries] { updateStartTimes(*f, *entries); });
    }

    // What each toggle switches; the phase switches take the save options
    // with them whatever the save-state box shows.
    static void phase1(Ui& ui, bool on) {
        for (QWidget* w :
             {static_cast<QWidget*>(ui.incrementCrackCounterBox), static_cast<QWidget*>(ui.saveStatePhase1Chk)})
            w->setEnabled(on);
        saveOptions1(ui, on);
    }
    static void saveOptions1(Ui& ui, bool on) {
        ui.savedStateSameNamePhase1Chk->setEnabled(on);
        ui.saveStateResultsFilePhase1Chk->setEnabled(on);
    }
    static void phase2(Ui& ui, bool on) {
        for (QWidget* w :
             {static_cast<QWidget*>(ui.equilibriumTimePhase2Dsb), static_cast<QWidget*>(ui.elasticFlagPhase2Cbx),
              static_cast<QWidget*>(ui.resetDisplacementsPhase2Box), static_cast<QWidget*>(ui.resetSubGrid2Chk),
              static_cast<QWidget*>(ui.saveStatePhase2Chk)})
            w->setEnabled(on);
        saveOptions2(ui, on);
    }
    static void saveOptions2(Ui& ui, bool on) {
        ui.savedStateSameNamePhase2Chk->setEnabled(on);
        ui.saveStateResultsFilePhase2Chk->setEnabled(on);
    }
    static void saveOptions3(Ui& ui, bool on) {
        ui.savedStateSameNamePhase3Chk->setEnabled(on);
        ui.saveStateResultsFilePhase3Chk->setEnabled(on);
    }
    static void phase4(Ui& ui, bool on) {
        for (QWidget* w :
             {static_cast<QWidget*>(ui.equilibriumTimePhase4Dsb), static_cast<QWidget*>(ui.elasticFlagPhase4Cbx),
              static_cast<QWidget*>(ui.resetDisplacementsPhase4Box), static_cast<QWidget*>(ui.resetPressurePhase4Box),
              static_cast<QWidget*>(ui.allowApertureChangeCbx), static_cast<QWidget*>(ui.resetSubGrid4Chk),
              static_cast<QWidget*>(ui.saveStatePhase4Chk)})
            w->setEnabled(on);
        saveOptions4(ui, on);
    }
    static void saveOptions4(Ui& ui, bool on) {
        ui.savedStateSameNamePhase4Chk->setEnabled(on);
        ui.saveStateResultsFilePhase4Chk->setEnabled(on);
    }

    // The enabled states on opening: each phase's widgets follow its
    // switch, the phase-3 save options its save-state box, the pressure the
    // reset box, Save the editable flag.
    static void applyOpeningRule(Ui& ui, const morvellattice::SimSequence& s, bool editable) {
        ui.saveBt->setEnabled(editable);
        phase1(ui, s.resolutionGroupActive);
        phase2(ui, s.equilibrateActivePhase2);
        saveOptions3(ui, s.saveStatePhase3);
        phase4(ui, s.equilibrateActivePhase4);
        ui.pressurePhase4Dsb->setEnabled(s.resetPressure);
    }
};

namespace Ui {
class SimSequenceDlgClass;
}

class SimSequenceDlg : public QDialog {
    Q_OBJECT

public:
    SimSequenceDlg(bool editable, bool fieldUnits, morvellattice::ModelData* model, morvellattice::SimSequence* record,
                   QWidget* parent = nullptr);
    ~SimSequenceDlg() override;

    InjectionSequenceItem* entryItem() const { return item_; }
    const std::vector<morvellattice::ResolutionSpecification>& workingDomains() const { return domains_; }

public slots:
    void updatePumpTime(const QModelIndex& = QModelIndex());

private:
    void saveAndClose();
    void editDomainResolution();

private:
    using Form = SimSequenceForm<Ui::SimSequenceDlgClass>;

    std::unique_ptr<Ui::SimSequenceDlgClass> ui_;
    morvellattice::ModelData* model_;
    morvellattice::SimSequence* record_;
    bool fieldUnits_;
    std::vector<morvellattice::ResolutionSpecification> domains_;
    InjectionSequenceItem* item_ = nullptr;
};
