#pragma once
// The model-input form: one widget that shows and edits the whole model
// description in the tabs of HfGui.ui. The generated form is private; other
// classes reach a widget by its object name (InputFormAccess) or through
// the narrow accessors below.
//
// Construction builds the form over the given model (not owned): the
// designer set-up and the connections of its widgets' handlers, number
// validators on the free-text fields, the eight table controllers,
// the explicit connections, the first load of the model and the enabled
// states that follow from it. hfGuiInstance points to the form from then on.
//
// Pressures of the fluid page are stored in Pa; in SI units the form shows
// MPa, in oil-field units the stored psi.
//
// The write-back stores only what the user changed: a widget that still
// shows what the last load (or write-back) put into it leaves its model
// value alone, so a value shown rounded, a name its list does not hold and
// a default shown for an unset value reach the model unchanged.

#include "gorsk/Vector.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace Ui {
class HfGuiClass;
}

class QComboBox;
class QDoubleValidator;
class QLineEdit;
class QTableView;

namespace morvellattice {
class ModelData;
}

class SeamGuiItem;
class JointsetGuiItem;
class HistoryGuiItem;
class HfBoreholeGuiItem;
class ResolutionSpecGuiItem;
class DepletionSpecGuiItem;
class SimSequenceItem;
class EditWellGeometryItem;
class GuiItem;

class HfGui : public QWidget {
    Q_OBJECT

public:
    HfGui(morvellattice::ModelData* model, QWidget* parent);
    ~HfGui() override;

    morvellattice::ModelData* model() const { return model_; }
    // True while no lattice model exists (no kernel, or no model built).
    static bool noLatticeModel();
    bool isLoading() const { return loading_; }
    double fluidTimeStepFactor() const;
    // Whether the flat-joint model box is ticked.
    bool flatJointModelActive() const;
    // The sub-lattice box enabled when allowed; a ticked box stays enabled
    // so that it can always be unticked.
    void allowSubGrid(bool allowed);

    SeamGuiItem* seamController() const { return seamItem_; }
    JointsetGuiItem* jointSetController() const { return jointSetItem_; }
    HistoryGuiItem* historyController() const { return historyItem_; }
    HfBoreholeGuiItem* boreholeController() const { return boreholeItem_; }
    ResolutionSpecGuiItem* resolutionController() const { return resolutionItem_; }
    DepletionSpecGuiItem* depletionController() const { return depletionItem_; }
    SimSequenceItem* simSequenceController() const { return simSequenceItem_; }
    EditWellGeometryItem* wellGeometryController() const { return wellGeometryItem_; }

    // Fill the two rock combo boxes (kernel spring models, model rock
    // materials) and reconnect them to their slots.
    void populateRockComboBoxes(QComboBox* springModels, QComboBox* materials);
    // Keeps the current text; the base-fluid box gets "NONE" first, the
    // high-viscosity box leaves out the chosen base fluid.
    void populateFluidComboBox(QComboBox* box);
    // Exact name, else the name with its first letter upper-cased, else none.
    void selectFluid(QComboBox* box, const QString& name);
    void populateProppantProp();
    void loadRockPage();
    void loadRockPicture();
    void loadFluidPage();
    void loadProppantPage();
    void loadThermalPage();
    void loadSolutionPage();
    // Reloads the whole form from the model without writing back, then
    // refreshes the eight tables.
    void resetGui();
    // Writes every value the user changed since the last load into the
    // model, as shown (pressures of the fluid page in Pa in SI units);
    // nothing while the form is loading. A line edit that holds no number
    // gives 0.
    void updateModelData();
    // Whether the widget shows something else than the last load or
    // write-back left in it (a widget never shown counts as changed).
    bool edited(const QWidget* widget) const;
    // The model's conductivity curves, reconnected to their slot.
    void populateConductivityCurveCombo();
    // Bounds the six sub-lattice extent boxes by the model's size.
    void setSubGridExtentLimits();
    // Appends every borehole of another project file to the model and the
    // borehole table; the rest of that file is dropped. Files the project
    // loader refuses (unreadable, too large, other versions, failed tables,
    // values not of their kind) are reported and change nothing.
    void importBoreholes(const QString& fileName);

signals:
    void setChanged();
    void createPerfTunnelResolution();
    void buildSimulationSequence();
    void allowApertureChangeCbxToggled(bool on);
    void permFunctionStressChkToggled(bool on);

public slots:
    // A record of the model was changed elsewhere (a table, a dialog).
    void guiChanged() { emit setChanged(); }
    void valueChanged(double);
    void valueChanged(const QString&);
    void valueChanged(bool);
    void onCalibrationModeChanged(bool on);
    void onEnableSimulationVariables(bool on);
    void loadLabels(bool fieldUnits);
    void applyFluidTimeStepFactor(double factor);
    void onUpdateHFPage();
    void onUpdateJointPage();
    void onUpdateSeamPage();
    void onUpdateHistoryPage();
    void onUpdateResolutionSpecPage();
    // After a resource table changed: refill the combo boxes and keep the
    // current names; a deleted rock material or conductivity curve is
    // replaced by the first entry with a warning.
    void populateFluidPropComboBoxes();
    void refreshRockMaterials();
    void refreshConductivityCurves();

    // Values set outside the form (the kernel during a batch step's
    // pre-process, the start-simulation dialog): shown, and the solver
    // settings stored in the model at once.
    void onUpdateFluidTimeStepFactor(const double& factor);
    void onUpdateFluidMaxTimeStep(double value);
    void onUpdateAdvectionTimeStepFactor(double value);
    void onUpdateImplicitConvergenceFactor(double value);
    void onUpdateSimpPressureDropRelaxFact(double value);
    void onUpdateSimplifiedRelaxationFactor(double value);
    // Truncated toward zero.
    void onUpdateSimplifiedMaxNoMechSteps(double value);
    void onUpdateThermalTimeStepFactor(int factor);
    void onUpdateHistorySamplingInterval(int cycles);
    // Shown only.
    void onUpdateEventMinMag(double value);
    void onUpdateActivateSink(bool on);
    void onUpdateActivateMultistep(bool on);
    void onUpdateActivateMicroseismicity(bool active);
    // The block-model import's reference point and model size (length,
    // width, height); the widgets report the change.
    void setGeometry(const DVect3& referencePoint, const DVect3& size);

    // The aperture-change box; also called by name by the reset launcher.
    void applyAllowApertureChange(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    // The handlers of the form's widgets, connected by the constructor.
    void applySpringModel(const QString& name);
    void applyRockMaterial(const QString& name);
    void applyUnitSystem(bool fieldUnits);
    void applyStressRollerFarFieldBound(bool on);
    void applyCalibBendingTest(bool on);
    void addResolutionSpec();
    void deleteResolutionSpec();
    void cloneResolutionSpec();
    void nestResolutionSpec();
    void addPerfTunnelResolution();
    // Only on the features tab: the joint-set page (0) or the seam page (1).
    void addFeature();
    void deleteFeature();
    void cloneFeature();
    // Only on the features tab: a joint set at every cluster.
    void createInitialCracks();
    void addDepletion();
    void deleteDepletion();
    void cloneDepletion();
    void importConductivityVsStressTable();
    void importVelocityVsConcentrationTable();
    void eraseConductivityVsStressTable();
    void eraseVelocityVsConcentrationTable();
    void importWellTrajectory();
    void addWellTrajectory();
    void deleteWellTrajectory();
    void cloneWellTrajectory();
    void buildWellTrajectory();
    // Only on the hydraulic-fracturing tab; the initial-cracks button
    // follows whether boreholes exist.
    void addCluster();
    void deleteCluster();
    void cloneCluster();
    void importCluster();
    void addSimSequence();
    void deleteSimSequence();
    void cloneSimSequence();
    void moveSimSequenceUp();
    void moveSimSequenceDown();
    void addHistory();
    void deleteHistory();
    void cloneHistory();
    void followFeaturesTab(int index);
    void applyBaseFluidProp(const QString& name);
    void applyFluidResolution(double value);
    void applyPresGradFracture(bool on);
    void applyPresGradMatrix(bool on);
    void applyGradientPressure(bool on);
    void applyPropEffectSlurryViscActive(bool on);
    void applyPermFunctionStress(bool on);
    void applyPermFunctionConductivityCurveName(const QString& name);
    void applyRockTempGradient(bool on);
    void applyFluidGradientTemp(bool on);
    void applyThermalBCN(bool on);
    void applyThermalBCS(bool on);
    void applyThermalBCE(bool on);
    void applyThermalBCW(bool on);
    void applyThermalBCU(bool on);
    void applyThermalBCD(bool on);
    void applySinkActive(bool on);
    void applySinkConstPressure(bool on);
    void requestSequenceBuild();
    void applyHistSaUseThisApertureCap(bool on);
    void applySolutionSubstepActive(bool on);
    void applyFjModelActive(bool on);
    void applySolutionFluidFlow(bool on);
    void applySolutionMatrixFlow(bool on);
    void applySolutionCarterLeakoff(bool on);
    void applySimpUseYoungMinVal(bool on);
    void applyDoNotApplyCap(bool on);
    void applyFixedApertureCap(bool on);
    void applyClusterAverageApertureFactor(bool on);
    void applyNoPressureDrop(bool on);
    void applySolutionThermal(bool on);
    void applySubGridActive(bool on);
    void applyAccumDeterministicInteger64(bool on);

private:
    // Whether the form shows oil-field units.
    bool fieldUnits() const;
    void setValidator(QLineEdit* edit, QDoubleValidator*& member, double bottom, double top, int decimals);
    // Double click to the controller's editRow, set-up, first fill.
    template <class Item> void bindTable(QTableView* view, Item* item);
    void setModelEnabledStates();
    void writeRockPage();
    void writeFluidPage();
    void writeProppantPage();
    void writeThermalPage();
    void writeHistoryValues();
    void writeSolutionPage();
    // member = the line edit's number when its validator accepts the text;
    // otherwise a warning, the focus on the field, and member kept.
    // Only an edited field is checked and stored.
    void storeChecked(QLineEdit* edit, const QString& title, const QString& field, double& member);
    // A warning for each axis whose bottom is not below its top.
    void checkSubLatticeExtent();
    // Sets a spin box from the model; a value outside its range is noted
    // for reportOutOfRange instead of being clamped silently.
    template <class Box> void showValue(Box* box, double value);
    // One warning naming every noted field, after a load.
    void reportOutOfRange();
    // What a widget shows, as the write-back compares it.
    struct Shown {
        double number = 0;
        QString text;
        bool operator==(const Shown& o) const { return number == o.number && text == o.text; }
    };
    static Shown shownBy(const QWidget* widget);
    // Notes what every input widget shows now (refused fields keep their
    // earlier note; fields the load changed on purpose count as edited).
    void rememberShown();
    void rememberShown(const QWidget* widget) { shown_[widget] = shownBy(widget); }
    bool edited(std::initializer_list<const QWidget*> widgets) const;
    // member = value when the widget was edited.
    template <class T, class V> void put(const QWidget* widget, T& member, const V& value) {
        if (edited(widget)) member = T(value);
    }
    // Constant pressure or pressure gradient, in the form's units.
    void setSinkPressureLabel(bool constant, bool fieldUnits);
    // The constant pressure and the gradient widgets follow the two
    // pressure-initialisation targets.
    void setPressureInitialisationEnabled();
    // The value in exponent format with 6 digits after the point, and in the
    // model at once.
    void showAndStore(QLineEdit* edit, double morvellattice::ModelData::*member, double value);
    // At load: the flat joint model (its box, or a seam on it) and the
    // sub-lattice exclude each other. Both selected asks "Invalid settings"
    // which stays (Yes the sub-lattice, No the flat joint model); otherwise
    // the selected one disables the other's box.
    void resolveFlatJointAndSubLattice();
    // The model's spring model selected in springModelCb; no name selects
    // the built-in "Default Model", whose name the model then does not take.
    void selectSpringModel();
    // After a refill: name selected again, or, when it is gone, the first
    // entry stored through store and the warning deleted (%1 the name).
    void reselect(QComboBox* box, const QString& name, void (HfGui::*store)(const QString&), const QString& deleted);
    // The joint-set or seam controller of the current features page, while
    // the features tab is shown; null otherwise.
    GuiItem* currentFeatureController() const;
    // The borehole controller while the hydraulic-fracturing tab is shown.
    GuiItem* boreholeControllerOnItsTab() const;
    // The eight table controllers.
    std::array<GuiItem*, 8> controllers() const;

    morvellattice::ModelData* model_;
    SeamGuiItem* seamItem_ = nullptr;
    JointsetGuiItem* jointSetItem_ = nullptr;
    HistoryGuiItem* historyItem_ = nullptr;
    HfBoreholeGuiItem* boreholeItem_ = nullptr;
    ResolutionSpecGuiItem* resolutionItem_ = nullptr;
    DepletionSpecGuiItem* depletionItem_ = nullptr;
    SimSequenceItem* simSequenceItem_ = nullptr;
    EditWellGeometryItem* wellGeometryItem_ = nullptr;
    QDoubleValidator* referenceYoungModulusValidator_ = nullptr;
    QDoubleValidator* maxFluidTimeStepValidator_ = nullptr;
    QDoubleValidator* advectionTimeStepFactorValidator_ = nullptr;
    QDoubleValidator* pressureDropRelaxFactValidator_ = nullptr;
    std::vector<std::pair<QDoubleValidator**, QLineEdit*>> accumulatorValidators_;
    QDoubleValidator* accumAvePipeLenValidator_ = nullptr;
    QDoubleValidator* accumUnbalFlowRateValidator_ = nullptr;
    QDoubleValidator* accumMaxFlowRateValidator_ = nullptr;
    QDoubleValidator* accumFlowRateValidator_ = nullptr;
    QDoubleValidator* accumPropConcIncValidator_ = nullptr;
    QDoubleValidator* accumNodalForcesValidator_ = nullptr;
    QDoubleValidator* accumMomentValidator_ = nullptr;
    bool loading_ = false;
    QStringList outOfRange_;                 // fields a load could not show
    std::vector<const QWidget*> inputs_;     // every value-holding widget of the form
    QHash<const QWidget*, Shown> shown_;     // what each showed after the last load or write-back
    QSet<const QWidget*> refused_;           // refused by the current write-back
    std::vector<const QWidget*> loadWrites_; // changed by the load itself, to be written
    QDoubleValidator* particleSizeValidator_ = nullptr;
    QDoubleValidator* lengthValidator_ = nullptr;
    QDoubleValidator* widthValidator_ = nullptr;
    QDoubleValidator* heightValidator_ = nullptr;
    QDoubleValidator* calibVelocityValidator_ = nullptr;
    QDoubleValidator* sigma1Validator_ = nullptr;
    QDoubleValidator* sigma2Validator_ = nullptr;
    QDoubleValidator* sigma3Validator_ = nullptr;
    QDoubleValidator* minStressRefValidator_ = nullptr;
    QDoubleValidator* implicitConvergenceValidator_ = nullptr;
    std::unique_ptr<Ui::HfGuiClass> ui_;
};

// The program's one form; null until the project page has created it.
extern HfGui* hfGuiInstance;
