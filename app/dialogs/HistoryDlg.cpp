/*
 * Builds the dialog for one history and turns its widgets back into a record on Save. The table in
 * historykinds drives it: each kind names its radio button, and the family of the checked kind
 * decides through applyFamily which option groups are open. The constructor fills the lists,
 * connects the kind buttons, loads the record or the defaults, and connects the change reports
 * last. saveAndClose reads the widgets again and hands a fresh record to the form helper.
 */
#include "HistoryDlg.h"

#include "ui_HistoryDlg.h"

#include "HistoryKinds.h"
#include "InputFormAccess.h"

#include "model/ModelData.h"

#include <QDoubleValidator>
#include <QLocale>

#include <cmath>

using morvellattice::History;
using morvellattice::Segment;
namespace hk = historykinds;

namespace {

// A coordinate as the C locale reads it; empty or unreadable text is 0.
double coordinate(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

// The first key wins for a repeated text. If tunnels 1-1-1, 1-1-2 and 1-1-3 share one stage, its
// single entry keeps "1-1-1".
void addUnique(QComboBox* list, const QString& text, const QString& key) {
    if (list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) list->addItem(text, key);
}

} // namespace

HistoryDlg::HistoryDlg(bool editable, morvellattice::ModelData* model, int row, QWidget* parent, QWidget* inputForm)
    : QDialog(parent), ui_(std::make_unique<Ui::HistoryDlgClass>()), model_(model), row_(row), inputForm_(inputForm) {
    ui_->setupUi(this);
    connect(ui_->historySaveBt, &QPushButton::clicked, this, &HistoryDlg::saveAndClose);
    connect(ui_->historyCancelBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->saByLayerChb, &QCheckBox::toggled, this, &HistoryDlg::enableLayerChoice);
    ui_->historySaveBt->setEnabled(editable);
    for (QLineEdit* field : {ui_->historyRefEastEdt, ui_->historyRefNorthEdt, ui_->historyRefUpEdt}) {
        // The validator limits typing but lets unfinished text such as "1e" stand, and Save does
        // not ask it; coordinate() then reads such text as 0.
        auto* validator = new QDoubleValidator(-1e15, 1e15, 14, field);
        validator->setNotation(QDoubleValidator::ScientificNotation);
        validator->setLocale(QLocale::c());
        field->setValidator(validator);
    }
    fillClustersAndStages();
    fillLayers();
    // The option groups start closed, and applyFamily opens those that the checked kind uses.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->clusterIndexGb, ui_->stumulatedAreaGb, ui_->layersGb,
                                                      ui_->microcrackAreaGb, ui_->stageGb})
        w->setEnabled(false);

    // The stress list sits in the same group box as the direction buttons, and applyFamily shows
    // one or the other.
    stressComponentCb_ = new QComboBox(this);
    stressComponentCb_->addItems(hk::stressComponents());
    stressComponentCb_->hide();
    ui_->axisDirectionGb->layout()->addWidget(stressComponentCb_);

    // Capturing kind by reference holds because kinds() returns a static table that outlives the
    // dialog. toggled fires for the button going off as well, hence the test of on.
    for (const hk::Kind& kind : hk::kinds())
        connect(kindButton(kind), &QAbstractButton::toggled, this, [this, &kind](bool on) {
            if (on) applyFamily(kind);
        });

    // Row -1, a row past the end or a null model opens the dialog as a new history, preset to
    // velocity in X.
    const bool existing = model_ && row_ >= 0 && row_ < int(model_->histories.size());
    if (existing) {
        loadHistory(model_->histories[size_t(row_)]);
    } else {
        ui_->historyVelocityRbt->setChecked(true);
        ui_->historyXDirectionRbt->setChecked(true);
    }
    // toggled is silent when a button already had the state it is given, so the rules are applied
    // once by hand, and the layer box is set from its check box for the same reason.
    if (const hk::Kind* kind = selectedKind()) applyFamily(*kind);
    ui_->saLayersCb->setEnabled(ui_->saByLayerChb->isChecked());

    // Kinds that may occur once are closed when the model already has one. This includes the kind
    // of the record being edited: its button stays checked though disabled, so selectedKind still
    // finds it on Save.
    if (model_)
        for (const History& h : model_->histories)
            if (const hk::Kind* kind = hk::kindOf(h.type); kind && kind->single) kindButton(*kind)->setEnabled(false);
    // Comes after the loading, because setText emits textChanged and would report a change that
    // nobody made.
    connectChangeReports();
}

HistoryDlg::~HistoryDlg() = default;

// Finds the button by its object name in the form. Callers use the result without a null test, so
// each name in the kinds table must exist in the .ui file.
QAbstractButton* HistoryDlg::kindButton(const hk::Kind& kind) const {
    return findChild<QAbstractButton*>(QLatin1String(kind.button));
}

const hk::Kind* HistoryDlg::selectedKind() const {
    for (const hk::Kind& kind : hk::kinds())
        if (kindButton(kind)->isChecked()) return &kind;
    return nullptr;
}

// The order X, Y, Z, Magnitude is that of Kind::codes, so the result indexes it directly; -1 means
// none is checked, which hk::code turns into 0.
int HistoryDlg::checkedComponent() const {
    const QAbstractButton* buttons[] = {ui_->historyXDirectionRbt, ui_->historyYDirectionRbt, ui_->historyZDirectionRbt,
                                        ui_->historyMagnitudeRbt};
    for (int c = 0; c < 4; ++c)
        if (buttons[c]->isChecked()) return c;
    return -1;
}

// Cluster keys "b-s-k" and stage entries from the boreholes, in list order.
void HistoryDlg::fillClustersAndStages() {
    if (!model_) return;
    // Returns the key so that a stage entry can carry it too. b, s and k count from 1.
    const auto addCluster = [this](int b, int s, int k) {
        const QString key = QStringLiteral("%1-%2-%3").arg(b).arg(s).arg(k);
        ui_->clusterIndexCb->addItem(model_->clusterLabel(key, false), key);
        return key;
    };
    int b = 0;
    for (const morvellattice::HfBorehole& borehole : model_->boreholes) {
        ++b;
        int s = 0;
        for (const Segment& segment : borehole.segments) {
            ++s;
            const QString stage = QStringLiteral("%1-%2").arg(b).arg(segment.tunnelStageName);
            if (segment.type == Segment::PerforationTunnel) {
                // A density of zero or less places no tunnel.
                if (segment.tunnelsPerLength > 0) {
                    const double spacing = 1.0 / segment.tunnelsPerLength;
                    const DVect3 d(segment.end.x() - segment.start.x(), segment.end.y() - segment.start.y(),
                                   segment.end.z() - segment.start.z());
                    const double length = std::sqrt(d.x() * d.x() + d.y() * d.y() + d.z() * d.z());
                    // Tunnels sit at the middle of each spacing. With 0.5 tunnels per unit over a
                    // length of 10 the spacing is 2, the positions are 1, 3, 5, 7 and 9, and the
                    // sixth at 11 ends the loop, giving five clusters. A segment of zero length
                    // gets none.
                    for (int k = 1; (k - 0.5) * spacing < length; ++k)
                        addUnique(ui_->stagesCb, stage, addCluster(b, s, k));
                }
            } else if (segment.type == Segment::OpenHole) {
                // An open-hole segment counts as a single cluster, number 1.
                addUnique(ui_->stagesCb, stage, addCluster(b, s, 1));
            } else if (segment.type == Segment::ClusterSegment) {
                for (size_t i = 1; i <= segment.clusters.size(); ++i)
                    addCluster(b, s, int(i));
            }
            int i = 0;
            for (const morvellattice::ClusterSpecification& cluster : segment.clusters) {
                ++i;
                // A stage name with a comma gets no entry. The counter has already moved on, so
                // the next clusters keep their true position in the key: after a skipped cluster 2
                // comes "1-1-3", not "1-1-2".
                if (cluster.stageName.contains(QLatin1Char(','))) continue;
                const QString text = borehole.name.isEmpty() ? QStringLiteral("%1-%2").arg(b).arg(cluster.stageName)
                                                             : borehole.name + QLatin1Char('-') + cluster.stageName;
                addUnique(ui_->stagesCb, text, QStringLiteral("%1-%2-%3").arg(b).arg(s).arg(i));
            }
        }
    }
}

void HistoryDlg::fillLayers() {
    // The item data is the seam's index from 0 while the label counts from 1, so "2 - ..." stores
    // 1; -1 stands for the main rock.
    ui_->saLayersCb->addItem(QStringLiteral("(0 - Main Rock)"), -1);
    if (!model_) return;
    for (size_t i = 0; i < model_->seams.size(); ++i)
        ui_->saLayersCb->addItem(
            QStringLiteral("%1 - %2").arg(i + 1).arg(QString::fromStdString(model_->seams[i]->material())), int(i));
}

void HistoryDlg::loadHistory(const History& h) {
    ui_->historyNameTxt->setText(h.name);
    const auto shown = [](double v) { return QStringLiteral("%1").arg(v, 0, 'e', 8); };
    ui_->historyRefEastEdt->setText(shown(h.location.x()));
    ui_->historyRefNorthEdt->setText(shown(h.location.y()));
    ui_->historyRefUpEdt->setText(shown(h.location.z()));
    ui_->histUsesGlobalCoordinatesCkb->setChecked(h.usesGlobalCoordinate);
    ui_->saByLayerChb->setChecked(h.accumulateByLayer);
    ui_->includePreExistingJointsCkb->setChecked(h.includePreexistingJoints);
    ui_->microcrackAreaCkb->setChecked(h.macrocrackAreaMethod);
    // The two buttons encode one number: 0 checks the first, 1 the second and 2 both. saveAndClose
    // reverses this.
    ui_->saConnInjectionPointsRbt->setChecked(h.stimulatedAreaType == 0 || h.stimulatedAreaType == 2);
    ui_->saProppedRbt->setChecked(h.stimulatedAreaType == 1 || h.stimulatedAreaType == 2);
    // A layer that is not in the list falls back to the main rock entry.
    const int layer = ui_->saLayersCb->findData(h.stimulatedAreaLayer);
    ui_->saLayersCb->setCurrentIndex(layer < 0 ? 0 : layer);

    int component = 0;
    // kindOf also yields the position within the kind: type 57 is displacement with component 3,
    // so Magnitude gets checked. For an unknown type the kind is left as the form has it.
    const hk::Kind* kind = hk::kindOf(h.type, &component);
    if (!kind) return;
    kindButton(*kind)->setChecked(true);
    if (kind->family == hk::Family::Component) {
        QAbstractButton* buttons[] = {ui_->historyXDirectionRbt, ui_->historyYDirectionRbt, ui_->historyZDirectionRbt,
                                      ui_->historyMagnitudeRbt};
        buttons[component]->setChecked(true);
    } else if (kind->family == hk::Family::Stress) {
        stressComponentCb_->setCurrentIndex(component);
    }
    // A key that is not in the list clears the selection, and Save would then store an empty key.
    if (kind->family == hk::Family::Cluster || kind->family == hk::Family::FractureArea)
        ui_->clusterIndexCb->setCurrentIndex(ui_->clusterIndexCb->findData(h.clusterIndex));
    if (kind->family == hk::Family::Stage)
        ui_->stagesCb->setCurrentIndex(ui_->stagesCb->findText(h.stageName, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void HistoryDlg::applyFamily(const hk::Kind& kind) {
    const hk::Family f = kind.family;
    const bool component = f == hk::Family::Component || f == hk::Family::Stress;
    ui_->axisDirectionGb->setEnabled(component);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->historyXDirectionRbt, ui_->historyYDirectionRbt,
                                                      ui_->historyZDirectionRbt, ui_->historyMagnitudeRbt})
        w->setVisible(f != hk::Family::Stress);
    stressComponentCb_->setVisible(f == hk::Family::Stress);
    // A kind without a magnitude code (total displacement) offers no Magnitude.
    const bool magnitude = f != hk::Family::Component || kind.codes[3] != 0;
    // Without this move Magnitude could stay checked under a kind that has no code for it, and
    // Save would get type 0.
    if (!magnitude && ui_->historyMagnitudeRbt->isChecked()) ui_->historyXDirectionRbt->setChecked(true);
    ui_->historyMagnitudeRbt->setEnabled(magnitude);
    ui_->clusterIndexGb->setEnabled(f == hk::Family::Cluster || f == hk::Family::FractureArea);
    ui_->stageGb->setEnabled(f == hk::Family::Stage);
    ui_->stumulatedAreaGb->setEnabled(f == hk::Family::StimulatedArea);
    ui_->layersGb->setEnabled(f == hk::Family::StimulatedArea || f == hk::Family::FractureArea);
    ui_->microcrackAreaGb->setEnabled(f == hk::Family::FractureArea);
}

void HistoryDlg::enableLayerChoice(bool on) { ui_->saLayersCb->setEnabled(on); }

void HistoryDlg::connectChangeReports() {
    if (!inputForm_) return;
    const QMetaObject* form = inputForm_->metaObject();
    // A form without this slot gets no reports from clicks and typing.
    if (form->indexOfSlot("guiChanged()") < 0) return;
    // clicked comes from the user and not from setChecked. With the form as context object the
    // connection also ends when the form is destroyed.
    for (const hk::Kind& kind : hk::kinds())
        connect(kindButton(kind), &QAbstractButton::clicked, inputForm_,
                [form = inputForm_](bool on) { InputFormAccess::call(form, "valueChanged", on); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             ui_->historyXDirectionRbt, ui_->historyYDirectionRbt, ui_->historyZDirectionRbt, ui_->historyMagnitudeRbt,
             ui_->histUsesGlobalCoordinatesCkb})
        connect(b, &QAbstractButton::clicked, inputForm_,
                [form = inputForm_](bool on) { InputFormAccess::call(form, "valueChanged", on); });
    connect(ui_->historyNameTxt, &QLineEdit::textChanged, inputForm_,
            [form = inputForm_] { InputFormAccess::reportChange(form); });
    for (QLineEdit* field : {ui_->historyRefEastEdt, ui_->historyRefNorthEdt, ui_->historyRefUpEdt})
        connect(field, &QLineEdit::textChanged, inputForm_,
                [form = inputForm_](const QString& text) { InputFormAccess::call(form, "valueChanged", text); });
}

void HistoryDlg::saveAndClose() {
    // accept() hides the dialog but leaves its widgets readable. A caller waiting in exec()
    // resumes after this method has returned, when the record is stored, whereas slots connected
    // directly to accepted() run before that.
    accept();
    History h;
    h.name = ui_->historyNameTxt->text();
    h.location = DVect3(coordinate(ui_->historyRefEastEdt->text()), coordinate(ui_->historyRefNorthEdt->text()),
                        coordinate(ui_->historyRefUpEdt->text()));
    h.usesGlobalCoordinate = ui_->histUsesGlobalCoordinatesCkb->isChecked();
    const bool connected = ui_->saConnInjectionPointsRbt->isChecked();
    const bool propped = ui_->saProppedRbt->isChecked();
    // With the first button alone, or neither, the type keeps the default of a new History.
    if (connected && propped)
        h.stimulatedAreaType = 2;
    else if (propped)
        h.stimulatedAreaType = 1;
    h.accumulateByLayer = ui_->saByLayerChb->isChecked();
    h.stimulatedAreaLayer = ui_->saLayersCb->currentData().toInt();
    h.includePreexistingJoints = ui_->includePreExistingJointsCkb->isChecked();
    h.macrocrackAreaMethod = ui_->microcrackAreaCkb->isChecked();
    if (const hk::Kind* kind = selectedKind()) {
        h.type = History::HistType(hk::code(*kind, checkedComponent(), stressComponentCb_->currentText()));
        if (kind->family == hk::Family::Cluster || kind->family == hk::Family::FractureArea)
            h.clusterIndex = ui_->clusterIndexCb->currentData().toString();
        // A stage history also stores the cluster key kept with its entry, that of the first
        // cluster found for the stage. With no stage selected both members keep their defaults.
        if (kind->family == hk::Family::Stage && ui_->stagesCb->currentIndex() >= 0) {
            h.stageName = ui_->stagesCb->currentText();
            h.clusterIndex = ui_->stagesCb->currentData().toString();
        }
    }
    if (model_) InputFormAccess::storeRecord(model_->histories, row_, h, inputForm_);
}
