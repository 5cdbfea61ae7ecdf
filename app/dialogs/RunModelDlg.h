#pragma once
// The dialog shown at every start of a simulation: run time, the physics of
// the run (mechanical, fluid flow, thermal) and their sub-options, a summary
// of the model's solution settings. OK checks two rules and fills the
// caller's run options; the choices are remembered for the program's
// lifetime (shared by every instance, never saved).

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

namespace morvellattice {
class ModelData;
}
struct SimulationOptions;

namespace Ui {
class RunModelDlg;
}

class RunModelDlg : public QDialog {
    Q_OBJECT

public:
    // The remembered choices; time in the unit the time label shows.
    struct Choices {
        double time = 100.0;
        bool timeEntered = false; // the user has set the time in the dialog
        bool mechanical = true;
        bool elastic = false;
        bool preventMicroCracking = false;
        bool reduceMatrixStiffness = false;
        bool fluid = true;
        bool fullFlow = true;
        bool simplified = false;
        bool approximateGradient = false;
        bool thermal = false;
    };
    static Choices& remembered();
    // The time the dialog opens with when the user has entered none: the
    // dataset's own (its first batch step's), in the unit the time label
    // shows (s, or min in field units). Not positive: left as it is.
    static void offerDatasetTime(double time);

    // A refused OK: the warning's title and text.
    struct Refusal {
        QString title;
        QString text;
    };

    // simplifiedAvailable: the form's base fluid is "NONE". inputForm: the
    // model-input form (null when none), which gives the fluid time-step
    // factor and the unit system of the summary and takes the accepted
    // factor through its slot onUpdateFluidTimeStepFactor.
    RunModelDlg(morvellattice::ModelData* model, SimulationOptions* options, bool simplifiedAvailable,
                QWidget* parent = nullptr, QWidget* inputForm = nullptr);
    ~RunModelDlg() override;

    // The summary lines under the rows, in order.
    QStringList summary() const;
    // The rule OK refuses by, after refreshing the remembered choices from
    // the widgets; none when the run may start.
    std::optional<Refusal> check();
    // Why a run in the simplified toughness-dominated regime cannot start
    // over model (no well with an injection schedule); empty when it can.
    static QString simplifiedRegimeRefusal(const morvellattice::ModelData* model);

public slots:
    void accept() override;
    void setTime(double v);
    void setMechActive(bool on);
    void setElastic(bool on);
    void setPreventMCAfterElasticEqu(bool on);
    void setReduceMatrixStiff(bool on);
    void setFluidActive(bool on);
    void setThermalActive(bool on);
    void setSimplifiedActive(bool on);
    void setFullFlowActive(bool on);
    void setSimplifiedPresGrad(bool on);

private:
    void addSummary(bool fieldUnitsShown);
    void fill(SimulationOptions& o) const;
    bool allPhysicsChecked() const;
    void updateEquilibration();

    std::unique_ptr<Ui::RunModelDlg> ui_;
    morvellattice::ModelData* model_;
    SimulationOptions* options_;
    QWidget* inputForm_;
    bool fieldUnits_;
};
