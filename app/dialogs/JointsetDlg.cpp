/*
 * Edits one joint set of the model, adds a new one, or makes one crack set for each cluster of the
 * model. The constructor picks the set by row, loads it into the form and then locks what does not
 * apply to it. From there signals drive the form: the description rules the strength boxes, and
 * the shape and stiffness switches rule their own boxes. On Save the form is copied into a working
 * record, checked by formAccepted, and only then written to the model and reported to the input
 * form. JointSetStat sets are edited in full; other kinds keep their geometry.
 */
#include "JointsetDlg.h"

#include "ui_JointsetDlg.h"

#include "InputFormAccess.h"
#include "JointConditions.h"
#include "JointFracmanDlg.h"

#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include <QMessageBox>

#include <algorithm>

namespace ml = morvellattice;

namespace {

const QString invalidEntry = QStringLiteral("Invalid Entry - Unable to save data");

// The entry whose text is the name. A distribution name that differs only
// in case names the same distribution (draws compare names without case),
// so it selects that entry rather than none.
void selectDistribution(QComboBox* combo, const QString& name) {
    // The exact match goes first so that entries differing only in case stay distinct;
    // MatchFixedString then ignores case, so "NORMAL" finds "Normal". A name found by neither
    // search gives -1 and leaves nothing selected.
    int index = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && !name.isEmpty()) index = combo->findText(name, Qt::MatchFixedString);
    combo->setCurrentIndex(index);
}

void showDistribution(const ml::Distribution& d, QDoubleSpinBox* mean, QDoubleSpinBox* stdDev, QComboBox* name) {
    mean->setValue(d.val());
    stdDev->setValue(d.stdDev());
    selectDistribution(name, d.distribution());
}

// The counterpart of showDistribution. The name is taken from the combo entry, so a stored name
// that matched only without case is saved in the entry's spelling.
ml::Distribution shownDistribution(const QDoubleSpinBox* mean, const QDoubleSpinBox* stdDev, const QComboBox* name) {
    return ml::Distribution(mean->value(), stdDev->value(), name->currentText());
}

} // namespace

JointsetDlg::JointsetDlg(bool editable, ml::ModelData* model, int row, bool fieldUnits, QWidget* parent,
                         bool initialCracks, QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::JointsetDlgClass>()), modelData_(model), row_(row),
      initialCracks_(initialCracks), inputForm_(inputForm) {
    ui_->setupUi(this);
    // Connected before the combo is filled, so the first condition added already sets the strength
    // boxes through selectDescription.
    connect(ui_->jointSetDescriptionCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { selectDescription(ui_->jointSetDescriptionCb->itemText(index)); });
    connect(ui_->shapeCircularBt, &QRadioButton::toggled, this, &JointsetDlg::selectShapeCircular);
    connect(ui_->useFiniteStifnessChk, &QCheckBox::toggled, this, &JointsetDlg::enableFiniteStiffness);
    connect(ui_->jointSetSaveBt, &QPushButton::clicked, this, &JointsetDlg::saveAndClose);
    connect(ui_->jointSetCancelBt, &QPushButton::clicked, this, &QDialog::reject);
    ui_->jointSetSaveBt->setEnabled(editable);
    fillJointConditions(*ui_->jointSetDescriptionCb, modelData_);
    // The list type is spelled out because these controls have different widget classes, from
    // which the compiler could not deduce a common element type.
    if (initialCracks_) // each crack takes its cluster's centre and label
        for (QWidget* w : std::initializer_list<QWidget*>{ui_->referencePointGb, ui_->label_4, ui_->labelLbl})
            w->setEnabled(false);
    if (modelData_)
        for (const auto& entry : modelData_->distributions) {
            const QString name = QString::fromStdString(entry.second);
            for (QComboBox* c : {ui_->jointSetDipDistributionCb, ui_->jointSetDipDirectionDistributionCb,
                                 ui_->jointSetSpacingDistributionCb, ui_->jointSetRadiusDistributionCb,
                                 ui_->jointSetApertureDistributionCb})
                c->addItem(name);
        }

    // A null result means a new set, and the form then shows the defaults of a fresh JointSetStat.
    // A stored set of another class counts as imported.
    const ml::JointSet* stored = editedSet();
    const bool imported = stored && !dynamic_cast<const ml::JointSetStat*>(stored);
    if (stored) {
        loadJointSet(*stored);
    } else {
        const ml::JointSetStat fresh;
        loadJointSet(fresh);
    }
    // Connected only after loading, so that filling the boxes is not reported to the input form as
    // a series of user changes.
    connectChangeReports();
    setUnitTexts(fieldUnits);
    // Called directly because toggled fires only on a change: if the circular button already had
    // the loaded state, the two size groups would not have been set.
    selectShapeCircular(ui_->shapeCircularBt->isChecked());
    // A condition always opens with its own properties.
    if (ui_->jointSetDescriptionCb->currentIndex() < 0) ui_->jointSetDescriptionCb->setCurrentIndex(0);
    // For a named condition this replaces the strengths just loaded: a set stored as "Medium
    // (0.50)" with friction 30 opens at about 26.6. For "User Defined" the loaded values stay and
    // become editable.
    applyDescription(ui_->jointSetDescriptionCb->currentText());
    // This has to follow selectShapeCircular, which enables either the radius or the rectangle
    // group and would undo part of the locking.
    if (imported) // their geometry comes from the file
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ui_->dipAngleGb, ui_->dipDirGb, ui_->radiusGb, ui_->jointSetNumberDsb, ui_->referencePointGb,
                 ui_->spacingGb, ui_->jointSetGapDsb, ui_->shapeGb, ui_->rectangularDimensionGb,
                 ui_->jointSetDipDirectionDsb, ui_->jointSetDipDirectionStdDeviationDsb,
                 ui_->jointSetDipDirectionDistributionCb, ui_->crackInitializationChk,
                 ui_->jointSetApertureStdDeviationDsb, ui_->jointSetApertureDistributionCb})
            w->setEnabled(false);
    // A zero in either box stands for no finite stiffness. The two spin boxes are set explicitly
    // below because setChecked emits toggled only when the state changes, so enableFiniteStiffness
    // may not run.
    const bool finite = ui_->normalStiffnessDsb->value() != 0.0 && ui_->shearStiffnessDsb->value() != 0.0;
    ui_->useFiniteStifnessChk->setChecked(finite);
    ui_->normalStiffnessDsb->setEnabled(finite);
    ui_->shearStiffnessDsb->setEnabled(finite);
}

JointsetDlg::~JointsetDlg() = default;

// The set is looked up by row on each call and stays owned by the model. Null, for a missing model
// or a row outside the list such as -1, is what the callers take as a new set.
ml::JointSet* JointsetDlg::editedSet() const {
    if (!modelData_ || row_ < 0 || row_ >= int(modelData_->jointSets.size())) return nullptr;
    return modelData_->jointSets[size_t(row_)];
}

// Only the texts change; no number is converted, so the values must already be in the chosen
// units. In field units the gap, the aperture and the zero dilation slip are in inches, while
// spacing, radius and the other lengths are in feet.
void JointsetDlg::setUnitTexts(bool fieldUnits) {
    auto pick = [fieldUnits](const char* si, const char* field) {
        return QString::fromLatin1(fieldUnits ? field : si);
    };
    ui_->tensileStrengthLbl->setText(pick("Tensile strength (MPa)", "Tensile strength (psi)"));
    ui_->cohesionLbl->setText(pick("Cohesion (MPa)", "Cohesion (psi)"));
    ui_->zeroDilationSlipLbl->setText(pick("Zero dilation slip (mm)", "Zero dilation slip (inch)"));
    ui_->gapLbl->setText(pick("Gap (m)", "Gap (in)"));
    ui_->stiffnessGb->setTitle(pick("Stiffness (GPa/m)", "Stiffness (psi/ft)"));
    ui_->referencePointGb->setTitle(pick("Reference Point (m)", "Reference Point (ft)"));
    ui_->spacingGb->setTitle(pick("Spacing (m)", "Spacing (ft)"));
    ui_->radiusGb->setTitle(pick("Radius (optional) (m)", "Radius (optional) (ft)"));
    ui_->apertureGb->setTitle(pick("Aperture (fluid) (m)", "Aperture (fluid) (in)"));
    ui_->rectangularDimensionGb->setTitle(pick("Rectangular Dimension (m)", "Rectangular Dimension (ft)"));
}

void JointsetDlg::connectChangeReports() {
    // The slot is looked up once, so a form without it gets no connections at all instead of a
    // failed call on each change. With the form as context object, Qt drops the connections when
    // the form is destroyed, and the captured pointer is not used after that.
    if (!inputForm_ || inputForm_->metaObject()->indexOfSlot("valueChanged(double)") < 0) return;
    for (QDoubleSpinBox* box : {ui_->jointSetNumberDsb, ui_->jointSetRefEastDsb, ui_->jointSetRefNorthDsb,
                                ui_->jointSetRefUpDsb, ui_->jointSetDipDsb, ui_->jointSetDipDirectionDsb,
                                ui_->jointSetSpacingDsb, ui_->normalStiffnessDsb, ui_->shearStiffnessDsb})
        connect(box, qOverload<double>(&QDoubleSpinBox::valueChanged), inputForm_,
                [form = inputForm_](double v) { InputFormAccess::call(form, "valueChanged", v); });
}

// Each change fires its slot, as the user's would: selecting the description
// applies its rule, which the stored properties then replace.
void JointsetDlg::loadJointSet(const ml::JointSet& s) {
    ui_->labelLbl->setText(s.label);
    // For other set classes this block is skipped and the geometry boxes keep the form's initial
    // values. The constructor disables them and storeJointSet does not read them.
    if (const auto* stat = dynamic_cast<const ml::JointSetStat*>(&s)) {
        (stat->jointShape == 0 ? ui_->shapeCircularBt : ui_->shapeRectangularBt)->setChecked(true);
        ui_->lengthDsb->setValue(stat->length);
        ui_->widthDsb->setValue(stat->width);
        ui_->jointSetRefEastDsb->setValue(s.referencePoint.x());
        ui_->jointSetRefNorthDsb->setValue(s.referencePoint.y());
        ui_->jointSetRefUpDsb->setValue(s.referencePoint.z());
        showDistribution(stat->spacing, ui_->jointSetSpacingDsb, ui_->jointSetSpacingStdDeviationDsb,
                         ui_->jointSetSpacingDistributionCb);
        showDistribution(stat->dipAngle, ui_->jointSetDipDsb, ui_->jointSetDipStdDeviationDsb,
                         ui_->jointSetDipDistributionCb);
        showDistribution(stat->dipDirection, ui_->jointSetDipDirectionDsb, ui_->jointSetDipDirectionStdDeviationDsb,
                         ui_->jointSetDipDirectionDistributionCb);
        ui_->jointSetAreaRatioDsb->setValue(stat->areaRatio.val());
        showDistribution(stat->radius, ui_->jointSetRadiusDsb, ui_->jointSetRadiusStdDeviationDsb,
                         ui_->jointSetRadiusDistributionCb);
        ui_->jointSetNumberDsb->setValue(s.number);
        ui_->jointSetGapDsb->setValue(s.gap);
    }
    // A description that is not in the combo selects nothing here; the constructor then falls back
    // to the first condition.
    ui_->jointSetDescriptionCb->setCurrentIndex(ui_->jointSetDescriptionCb->findText(
        QString::fromStdString(s.description), Qt::MatchExactly | Qt::MatchCaseSensitive));
    showDistribution(s.distribution(), ui_->jointSetApertureDsb, ui_->jointSetApertureStdDeviationDsb,
                     ui_->jointSetApertureDistributionCb);
    ui_->tensileStrengthDsb->setValue(s.tensileStrength);
    ui_->frictionDsb->setValue(s.friction);
    ui_->cohesionDsb->setValue(s.cohesion);
    ui_->dilationAngleDsb->setValue(s.dilationAngle);
    ui_->zeroDilationSlipDsb->setValue(s.zeroDilationSlip);
    ui_->normalStiffnessDsb->setValue(s.normalStiffness);
    ui_->shearStiffnessDsb->setValue(s.shearStiffness);
    ui_->jointGlobalCordinateCkb->setChecked(s.usesGlobalCoordinate);
    ui_->crackInitializationChk->setChecked(s.crackInitialization);
    ui_->jointImpermeableCkb->setChecked(s.impermeable);
    ui_->excludeFromSubLatticeCreationCkb->setChecked(s.excludeFromSubLattice);
}

// A named condition fixes all five properties: friction comes from its name and the others are 0.
// "User Defined" only unlocks the boxes and leaves their numbers, so switching to it from a named
// condition starts from that condition's friction angle.
void JointsetDlg::applyDescription(const QString& text) {
    const bool user = text == userDefinedText();
    QDoubleSpinBox* const properties[] = {ui_->tensileStrengthDsb, ui_->frictionDsb, ui_->cohesionDsb,
                                          ui_->dilationAngleDsb, ui_->zeroDilationSlipDsb};
    for (QDoubleSpinBox* box : properties)
        box->setEnabled(user);
    if (user) return;
    for (QDoubleSpinBox* box : properties)
        box->setValue(0.0);
    ui_->frictionDsb->setValue(conditionFrictionAngle(text));
}

// With statistical false the geometry fields of t are left alone. For an imported set these
// include the reference point, number and gap that saveAndClose copied from the stored set, so
// they survive the write back.
void JointsetDlg::storeJointSet(ml::JointSetStat& t, bool statistical) const {
    if (statistical) {
        t.jointShape = ui_->shapeCircularBt->isChecked() ? 0 : 1;
        t.length = ui_->lengthDsb->value();
        t.width = ui_->widthDsb->value();
        t.referencePoint =
            DVect3(ui_->jointSetRefEastDsb->value(), ui_->jointSetRefNorthDsb->value(), ui_->jointSetRefUpDsb->value());
        t.spacing = shownDistribution(ui_->jointSetSpacingDsb, ui_->jointSetSpacingStdDeviationDsb,
                                      ui_->jointSetSpacingDistributionCb);
        t.dipAngle =
            shownDistribution(ui_->jointSetDipDsb, ui_->jointSetDipStdDeviationDsb, ui_->jointSetDipDistributionCb);
        t.dipDirection = shownDistribution(ui_->jointSetDipDirectionDsb, ui_->jointSetDipDirectionStdDeviationDsb,
                                           ui_->jointSetDipDirectionDistributionCb);
        t.radius = shownDistribution(ui_->jointSetRadiusDsb, ui_->jointSetRadiusStdDeviationDsb,
                                     ui_->jointSetRadiusDistributionCb);
        // Only the ratio's mean has a box, so it is stored with a deviation of 0.
        t.areaRatio = ml::Distribution(ui_->jointSetAreaRatioDsb->value(), 0.0, QString());
        // The count is edited in a double box and cut to a whole number: 12.7 is stored as 12.
        t.number = int(ui_->jointSetNumberDsb->value());
        t.gap = ui_->jointSetGapDsb->value();
    }
    t.label = ui_->labelLbl->text();
    t.description = ui_->jointSetDescriptionCb->currentText().toStdString();
    t.aperture = shownDistribution(ui_->jointSetApertureDsb, ui_->jointSetApertureStdDeviationDsb,
                                   ui_->jointSetApertureDistributionCb);
    t.tensileStrength = ui_->tensileStrengthDsb->value();
    t.friction = ui_->frictionDsb->value();
    t.cohesion = ui_->cohesionDsb->value();
    t.dilationAngle = ui_->dilationAngleDsb->value();
    t.zeroDilationSlip = ui_->zeroDilationSlipDsb->value();
    t.normalStiffness = ui_->normalStiffnessDsb->value();
    t.shearStiffness = ui_->shearStiffnessDsb->value();
    t.usesGlobalCoordinate = ui_->jointGlobalCordinateCkb->isChecked();
    t.impermeable = ui_->jointImpermeableCkb->isChecked();
    t.crackInitialization = ui_->crackInitializationChk->isChecked();
    t.excludeFromSubLattice = ui_->excludeFromSubLatticeCreationCkb->isChecked();
}

void JointsetDlg::selectDescription(const QString& text) { applyDescription(text); }

void JointsetDlg::selectShapeCircular(bool checked) {
    ui_->radiusGb->setEnabled(checked);
    ui_->rectangularDimensionGb->setEnabled(!checked);
}

// Switching off zeroes both values, which is how a set without finite stiffness is stored and
// recognised on the next opening. Switching on again only unlocks the boxes; the earlier numbers
// do not come back.
void JointsetDlg::enableFiniteStiffness(bool checked) {
    ui_->normalStiffnessDsb->setEnabled(checked);
    ui_->shearStiffnessDsb->setEnabled(checked);
    if (checked) return;
    ui_->normalStiffnessDsb->setValue(0.0);
    ui_->shearStiffnessDsb->setValue(0.0);
}

// The checks run in order and stop at the first failure, so the user sees one message at a time.
// On false the caller returns without closing, and the entries stay in the form. w must have been
// filled from the form just before, since some checks read w and others the controls.
bool JointsetDlg::formAccepted(const ml::JointSetStat& w, bool imported) {
    if (ui_->jointSetDescriptionCb->currentIndex() < 0) {
        QMessageBox::warning(nullptr, invalidEntry, QStringLiteral("You must select a 'Joint Property Description'"));
        ui_->jointSetDescriptionCb->setFocus();
        return false;
    }
    // Shape 1 is the rectangle, for which both sides are needed. Imported sets are exempt because
    // their shape is not edited here and w holds only defaults for it.
    if (!imported && w.jointShape == 1 && (w.length == 0.0 || w.width == 0.0)) {
        QMessageBox::warning(nullptr, invalidEntry,
                             QStringLiteral("When you specify a 'rectangular geometry for the joint' fields 'Length' "
                                            "and 'Width' must be greater than Zero!"));
        return false;
    }
    // An area ratio needs a radius to go with it: ratio 0.5 with radius 0 is refused, while 0 for
    // both passes. The limit of 0.0001 stands in for a comparison with exact zero.
    if (!imported && ui_->jointSetAreaRatioDsb->value() > 0.0001 && ui_->jointSetRadiusDsb->value() < 0.0001) {
        QMessageBox::warning(nullptr, invalidEntry,
                             QStringLiteral("When you specify a 'Radius Area Ratio' field, the 'Radius Average' field "
                                            "must be greater than Zero!"));
        return false;
    }
    // Only typed strengths are held to this; a condition without a number in brackets yields
    // friction 0 and is let through.
    if (QString::fromStdString(w.description) == userDefinedText() && w.friction == 0.0) {
        QMessageBox::warning(this, QStringLiteral("Invalid entry"),
                             QStringLiteral("Please enter a value greater that ZERO for 'Friction'"));
        return false;
    }
    if (w.dilationAngle > w.friction) {
        QMessageBox::warning(nullptr, invalidEntry, QStringLiteral("Dilation angle must be less than friction angle!"));
        return false;
    }
    // Zero is refused only while the box is checked, because zeros are the normal state of an
    // unchecked one.
    if (ui_->useFiniteStifnessChk->isChecked() && (w.normalStiffness == 0.0 || w.shearStiffness == 0.0)) {
        QMessageBox::warning(nullptr, QStringLiteral("INVALID STIFFNESS VALUES"),
                             QStringLiteral("You must enter stiffness values greater that Zero."));
        return false;
    }
    return true;
}

void JointsetDlg::saveAndClose() {
    ml::JointSet* stored = editedSet();
    // Two casts tell three cases apart: a statistical set, an imported one (stored but not
    // statistical) and a new one (nothing stored).
    auto* storedStat = dynamic_cast<ml::JointSetStat*>(stored);
    const bool imported = stored && !storedStat;
    // The working record starts from the stored set, so that what the form
    // does not show stays as it was.
    ml::JointSetStat working;
    if (storedStat)
        working = *storedStat;
    else if (stored)
        static_cast<ml::JointSet&>(working) = *stored;
    // Everything goes into the working record first, so a refused form leaves the model as it was.
    storeJointSet(working, !imported);
    if (!formAccepted(working, imported)) return;

    // An existing set is changed in place, so pointers to it stay valid. For an imported set only
    // the JointSet part is assigned, which leaves the members of its own class, such as the
    // fractures, untouched. The crack branch is reached only when the row names no stored set.
    if (storedStat) {
        *storedStat = working;
    } else if (stored) {
        *stored = static_cast<const ml::JointSet&>(working);
        // This runs after the set has been written, because the second dialog loads its aperture
        // and stiffness from the set and should show the values just saved. Its result is not
        // needed: cancelling it leaves the fractures alone, and this save stands either way.
        if (auto* fracman = dynamic_cast<ml::JointSetFracman*>(stored)) {
            JointFracmanDlg overrides(fracman, modelData_->useFieldUnits, this);
            overrides.exec();
        }
    } else if (initialCracks_) {
        createInitialCracks(working);
    } else if (modelData_) {
        // The counter is raised before use, so after a last id of 4 the new set gets 5. The
        // model's list takes the heap copy.
        working.itemId = ++modelData_->lastJointSetId;
        modelData_->jointSets.push_back(new ml::JointSetStat(working));
    }
    InputFormAccess::reportChange(inputForm_);
    accept();
}

void JointsetDlg::createInitialCracks(ml::JointSetStat& working) {
    if (!modelData_) return;
    // Ids continue above every id in use, so that a crack set never takes
    // the id of a set that stayed when others were deleted.
    int& lastId = modelData_->lastJointSetId;
    // lastId refers to the model's own counter, so the raised value remains for later sets. With a
    // counter of 2, three sets and a highest id of 7 it becomes 7, and the first crack gets 8.
    lastId = std::max(lastId, int(modelData_->jointSets.size()));
    for (const ml::JointSet* set : modelData_->jointSets)
        lastId = std::max(lastId, int(set->itemId));
    bool anyCluster = false;
    // The counters start at 1, with s restarting for each borehole and c for each segment: the
    // third cluster of the first segment in the second borehole is "2-1-3".
    int b = 0;
    for (ml::HfBorehole& borehole : modelData_->boreholes) {
        ++b;
        int s = 0;
        for (ml::Segment& segment : borehole.segments) {
            ++s;
            int c = 0;
            for (ml::ClusterSpecification& cluster : segment.clusters) {
                ++c;
                anyCluster = true;
                // The same record serves all clusters: id, label and reference point are
                // overwritten on each pass, and the other properties are shared by all the cracks.
                // A copy is stored, so later passes do not alter earlier cracks.
                working.itemId = ++lastId;
                working.label = modelData_->clusterLabel(QStringLiteral("%1-%2-%3").arg(b).arg(s).arg(c), false);
                working.referencePoint = DVect3(cluster.originEast, cluster.originNorth, cluster.originUp);
                modelData_->jointSets.push_back(new ml::JointSetStat(working));
                // Records the new id with the cluster, which ties the crack to the cluster it was
                // made for.
                cluster.jointSetIncludeList.insert(uint32_t(working.itemId));
            }
        }
    }
    // This only informs the user: no set has been added, but saveAndClose still goes on to report
    // the change and close the dialog.
    if (!anyCluster)
        QMessageBox::warning(this, QStringLiteral("No Clusters Found"),
                             QStringLiteral("Warning: No clusters were found during processing."));
}
