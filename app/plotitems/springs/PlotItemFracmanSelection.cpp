/*
 * Shows the fractures of one FracMan set and lets the user delete some of them from the model.
 * Drawing gives each fracture a list label with its id as text; switching a label off puts that id
 * into the set of marks, switching it on takes it out. Saving passes an edit that drops the marked
 * ids to an editor installed from outside, since the item itself has just read access to the
 * model. The chosen name, the marks and the list's switches belong together and change together
 * when another set is chosen.
 */
#include "plotitems/springs/PlotItemFracmanSelection.h"

#include "plotitems/springs/SpringItemModel.h"
#include "plotitems/springs/SpringItemText.h"

#include "cassel/AttributeWidget.h"
#include "cassel/LegendBase.h"
#include "cassel/SaveBlock.h"

#include "geometry/Util.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include <QComboBox>
#include <QMessageBox>
#include <QToolButton>

#include <cmath>

namespace {

const char* const blockName = "PlotItemFracmanSelection";
constexpr double radiansPerDegree = 0.017453292519943295;

PlotItemFracmanSelection::DescriptionEditor& editor() {
    // One editor serves every item of this class. It is created at first use and stays empty until
    // one is installed, which saving checks for.
    static PlotItemFracmanSelection::DescriptionEditor e;
    return e;
}

// The FracMan set of the description labelled name, or null.
const morvellattice::JointSetFracman* fracmanSet(const morvellattice::ModelData& model, const QString& name) {
    // The first set with a matching label wins, and sets of other kinds with that label are passed
    // over.
    for (const morvellattice::JointSet* set : model.jointSets)
        if (auto* fracman = dynamic_cast<const morvellattice::JointSetFracman*>(set); fracman && fracman->label == name)
            return fracman;
    return nullptr;
}

} // namespace

void PlotItemFracmanSelection::setDescriptionEditor(DescriptionEditor e) { editor() = std::move(e); }

PlotItemFracmanSelection::PlotItemFracmanSelection(QObject* parent) : SpringRecordItem(parent, false) {
    insertEntityPrivate(nullptr, &polygons_);
    morvel3d::AttList* list = polygons_.getAttList();
    list->setListName(QStringLiteral("Fractures"));
    list->getHeading()->setText(QStringLiteral("Fractures"));
    for (int k = 0; k < 3; ++k)
        list->setSwitch(k, true);
    list->setIndexMode(true);
    polygons_.getAttPolygons()->setBackfaceCulling(false);
    polygons_.getAttLine()->setBool(false);
    regenerateOn(polygons_, false);
    // Keeps the marks in step with the list's switches.
    connect(list, &morvel3d::AttList::labelBoolChanged, this, &PlotItemFracmanSelection::fractureListChanged);
}

PlotItemFracmanSelection::~PlotItemFracmanSelection() = default;

QStringList PlotItemFracmanSelection::fractureSetNames() {
    QStringList names;
    if (const morvellattice::ModelData* model = SpringItemModel::description())
        for (const morvellattice::JointSet* set : model->jointSets)
            if (dynamic_cast<const morvellattice::JointSetFracman*>(set)) names << set->label;
    return names;
}

void PlotItemFracmanSelection::setFractureName(const QString& name) {
    // Choosing the current set again must keep its marks, so it ends before they are cleared.
    if (name == fractureName_) return;
    if (!fractureName_.isEmpty() && !removed_.isEmpty()) {
        const QMessageBox::StandardButton answer =
            QMessageBox::information(nullptr, QStringLiteral("Save"), QStringLiteral("Remove selected fractures?"),
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
        // Saving reads the current name and marks, so it has to run before both are replaced
        // below.
        if (answer == QMessageBox::Ok) saveButtonPressed();
    }
    // The ids belong to the old set and could match unrelated fractures of the new one. After
    // Cancel they are dropped without a change to the model.
    removed_.clear();
    fractureName_ = name;
    polygons_.getAttList()->clear(); // the newly selected set's fractures start switched on
    emit fractureNameChanged(name);
    regenerateRequired(true);
}

void PlotItemFracmanSelection::saveButtonPressed() {
    const morvellattice::ModelData* model = SpringItemModel::description();
    if (!model || model->jointSets.empty() || removed_.isEmpty()) return;
    // Local copies, so the edit does not depend on the item's own name and marks while the model
    // changes. The edit refers to these locals, so the editor has to run it before returning.
    const QString name = fractureName_;
    const QSet<int> removed = removed_;
    auto edit = [&name, &removed](morvellattice::ModelData& description) {
        for (morvellattice::JointSet* set : description.jointSets) {
            auto* fracman = dynamic_cast<morvellattice::JointSetFracman*>(set);
            if (!fracman || fracman->label != name) continue;
            // Rebuilds the list in its old order: ids 1, 2, 3 with 2 marked leave 1, 3. Every
            // FracMan set with this label is treated so, not just the first.
            QVector<morvellattice::JointFracture> kept;
            for (const morvellattice::JointFracture& f : fracman->fractures)
                if (!removed.contains(f.id)) kept.push_back(f);
            fracman->fractures = kept;
        }
    };
    // A missing editor and a refused edit are handled alike: the user is warned and the marks stay
    // for another attempt.
    if (!editor() || !editor()(edit)) {
        QMessageBox::warning(nullptr, QStringLiteral("Save"),
                             QStringLiteral("The fractures cannot be removed now (a simulation runs or no project "
                                            "is open); they stay marked."));
        return;
    }
    removed_.clear();
    regenerateRequired(true);
}

void PlotItemFracmanSelection::fractureListChanged(bool on, int label) {
    // The signal carries the label's index in the list, not the fracture's id; the id is read back
    // from the label's text.
    const int id = polygons_.getAttList()->getLabel(label).toInt();
    if (on)
        removed_.remove(id);
    else
        removed_.insert(id);
}

void PlotItemFracmanSelection::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    // Takes over the other item's set name but not its marks. If the name differs, this passes
    // through the same question about unsaved marks as a choice in the combo box.
    if (const auto* o = qobject_cast<const PlotItemFracmanSelection*>(other)) setFractureName(o->fractureName_);
}

void PlotItemFracmanSelection::reset(morvel3d::RenderTarget* target) {
    PlotItem::reset(target);
    removed_.clear();
}

void PlotItemFracmanSelection::walk() {
    const morvellattice::ModelData* model = SpringItemModel::description();
    if (!model) return;
    const double angle = model->azimuth * radiansPerDegree;
    const double c = std::cos(angle), s = std::sin(angle);
    const DVect3 reference = model->referencePoint;
    const morvellattice::JointSetFracman* set = fracmanSet(*model, fractureName_);
    if (!set) return;
    morvel3d::AttList* list = polygons_.getAttList();
    for (const morvellattice::JointFracture& fracture : set->fractures) {
        // The label is created before its switch is tested, so a fracture that is switched off
        // stays in the list and can be switched on again.
        const int label = list->findOrCreateLabel(QString::number(fracture.id), true);
        if (!list->getBool(label)) continue;
        // v is a copy, so turning it leaves the model's vertices as they are.
        for (DVect3 v : fracture.vertexes) {
            // The turn by the azimuth comes before the reference point is subtracted; the other
            // order would turn the reference point too and shift the drawing.
            if (angle > 1e-14) morvellattice::Util::rotateZ(s, c, v, false);
            polygons_.addVertex(v - reference, true);
        }
        // An id is recorded only if the polygon was accepted, which keeps records_ in step with
        // the polygon numbers that picking uses.
        if (polygons_.markObject(label, 0) >= 0) records_.push_back(fracture.id);
    }
}

QStringList PlotItemFracmanSelection::pickLines(const int32_t& id) const {
    // An id of 0 produces no text; id 17 of the set "A" gives "A 17".
    if (id == 0) return {};
    return {QStringLiteral("%1 %2").arg(fractureName_).arg(id)};
}

void PlotItemFracmanSelection::renderCaption(QPainter& painter, morvel3d::LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (legend) legend->add(painter, QStringLiteral("Selected Fracture: %1").arg(fractureName_), 1, true);
}

morvel3d::AWList PlotItemFracmanSelection::addControls(QWidget* parent) {
    morvel3d::AWList list;
    morvel3d::AttributeWidget* save =
        morvel3d::AttributeWidget::addRow(QStringLiteral("Save removed fractures"), parent);
    QToolButton* button = save->addButtonTool(QStringLiteral(":/Icons/saveall_normal.png"));
    connect(button, &QToolButton::clicked, this, &PlotItemFracmanSelection::saveButtonPressed);
    list.append(save);
    const QStringList names = fractureSetNames();
    int index = names.indexOf(fractureName_);
    // Covers an item with no set yet and one whose set is gone from the model. If the model has no
    // FracMan sets, the index stays -1 and nothing is selected.
    if (index < 0 && !names.isEmpty()) {
        fractureName_ = names.first(); // no signal, no regeneration
        index = 0;
    }
    morvel3d::AttributeWidget* sets = morvel3d::AttributeWidget::addRow(QStringLiteral("Fractures"), parent);
    QComboBox* combo = sets->addListTool(names, 0);
    combo->setCurrentIndex(index);
    sets->addStretchTool(1);
    // Connected after the initial index is set, so filling the controls does not count as a choice
    // by the user. The index is -1 when the combo box has no selection.
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, combo](int i) {
        if (i >= 0) setFractureName(combo->itemText(i));
    });
    list.append(sets);
    list.append(PlotItem::addControls(parent));
    return list;
}

bool PlotItemFracmanSelection::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n,
                                                  DVect3* out) {
    // n is a position in records_, so one past its end is no hit. The point is calculated when
    // both out and target are given, but the hit is reported either way.
    if (n >= records_.size()) return false;
    if (out && target) polygons_.getIntersection(target, point, n, out);
    return true;
}

void PlotItemFracmanSelection::save(QDataStream& stream) const {
    // The base class data comes first, then this block with the name; restoreBlock reads in the
    // same order and has to change along with it.
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 0, QLatin1String(blockName));
    stream << fractureName_;
}

void PlotItemFracmanSelection::restoreBlock(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 0, QLatin1String(blockName));
    QString name;
    stream >> name;
    block.end();
    // the restored colour list belongs to the restored set: its labels switched off are the marks
    removed_.clear();
    const morvel3d::AttList* list = polygons_.getAttList();
    for (int i = 0; i < list->size(); ++i)
        if (!list->getBool(i)) removed_.insert(list->getLabel(i).toInt());
    // The name is assigned directly: setFractureName would clear the list just restored, and the
    // marks gathered from it.
    if (name != fractureName_) {
        fractureName_ = name;
        emit fractureNameChanged(name);
        regenerateRequired(true);
    }
}
