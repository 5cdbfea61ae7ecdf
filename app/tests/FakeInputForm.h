/*
 * Builds a widget with named child controls and two public slots, enough for a dialog that looks
 * its input form up by object name. A test reaches the same controls through the public pointers,
 * sets them before it opens a dialog, and afterwards reads the two lists that the slots append to.
 * The children belong to the widget, so the pointers are valid just as long as the form lives.
 */
#pragma once
// A stand-in for the model-input form as the dialogs see it: the controls
// they read, found by object name, and the slots they call, recorded.

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QWidget>

class FakeInputForm : public QWidget {
    Q_OBJECT

public:
    FakeInputForm() {
        useFieldUnits = addChild<QCheckBox>("useFieldUnitsChk");
        allowApertureChange = addChild<QCheckBox>("allowApertureChangeCbx");
        fluidTimeStepFactor = addChild<QDoubleSpinBox>("fluidTimeStepFactorDsb");
        // A new QDoubleSpinBox stops at 99.99 and clamps setValue silently, hence a range for each
        // spin box here.
        fluidTimeStepFactor->setRange(0.0, 99999999.999);
        fluidTimeStepFactor->setDecimals(5);
        latticeGridEdge = addChild<QDoubleSpinBox>("latticeGridEdgeDsb");
        latticeGridEdge->setRange(0.0, 1e9);
        interGridFactor = addChild<QDoubleSpinBox>("interGridFactorDsb");
        interGridFactor->setRange(0.0, 1e6);
        baseFluid = addChild<QComboBox>("baseFluidPropCb");
        fluid = addChild<QComboBox>("fluidPropCb");
        simpPressureDropRelaxFact = addChild<QLineEdit>("simpPressureDropRelaxFactEdt");
        simplifiedRelaxFactor = addChild<QDoubleSpinBox>("simplifiedRelaxFactorDsb");
        simplifiedRelaxFactor->setRange(0.0, 1e7);
        propParticleDensity = addChild<QDoubleSpinBox>("propParticleDensityDsb");
        propParticleDensity->setRange(0.0, 1e7);
    }

    QCheckBox* useFieldUnits;
    QCheckBox* allowApertureChange;
    QDoubleSpinBox* fluidTimeStepFactor;
    QDoubleSpinBox* latticeGridEdge;
    QDoubleSpinBox* interGridFactor;
    QComboBox* baseFluid;
    QComboBox* fluid;
    QLineEdit* simpPressureDropRelaxFact;
    QDoubleSpinBox* simplifiedRelaxFactor;
    QDoubleSpinBox* propParticleDensity;
    QList<double> updatedFactors;
    QList<bool> apertureToggles;

public slots:
    // Also moves the spin box, so a dialog opened later reads the new factor.
    void onUpdateFluidTimeStepFactor(const double& factor) {
        updatedFactors << factor;
        fluidTimeStepFactor->setValue(factor);
    }
    // Records the call alone; the check box keeps its state.
    void applyAllowApertureChange(bool on) { apertureToggles << on; }

private:
    template <class W> W* addChild(const char* name) {
        // Passing the form as parent lets findChild reach the control and hands its deletion to
        // Qt.
        auto* w = new W(this);
        w->setObjectName(QLatin1String(name));
        return w;
    }
};
