/*
 * Draws the lattice's broken springs and flat joints with broken contacts as disks, labelled by
 * damage, counter, layer, and cluster or stage. The settings feed one path: a setter stores its
 * value and requests a regeneration, and generate clears the old result and lets fill walk the
 * springs. That walk filters by creation time, type, connection and label, adds up the fracture
 * area, and stores one record for each disk kept, so that a picked disk number indexes the
 * records. Cluster colours are shared through the model data and exchanged with the main window by
 * method name.
 */
#include "plotitems/cracks/PlotItemsMicroCracks.h"

#include "plotitems/attributes/BlockRestore.h"

#include "MorvelMainWindow.h"

#include "cassel/AttributeWidget.h"
#include "cassel/CutPlaneInformation.h"
#include "cassel/LegendBase.h"
#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"

#include "core/IFlatJoint.h"
#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "fluid/ICluster.h"
#include "fluid/IFJoint.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"

#include <QCheckBox>
#include <QDataStream>
#include <QHash>
#include <QMetaObject>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using namespace morvel3d;
using morvellattice::Kernel;
namespace units = morvellattice::units;

namespace {

const char* const blockName = "PlotItemsMicroCracks";
// The order carries meaning: fill tests jointType_ as 0 for both kinds, 1 for flat joints and 2
// for broken springs, while the list control and the caption index this same text.
const char* const jointTypes = "all,flat joints,broken springs";
constexpr double largest = std::numeric_limits<double>::max();
// the smallest positive normal double: the gap scan's start
constexpr double leastGap = 2.2250738585072014e-308;

// A NaN on either side counts as a difference, so setting NaN over NaN still requests a
// regeneration. Other values are compared exactly, without a tolerance.
bool differs(double a, double b) { return a != b || std::isnan(a) || std::isnan(b); }

QString listItem(const char* list, int i) {
    const QStringList parts = QString::fromLatin1(list).split(QLatin1Char(','));
    return i >= 0 && i < parts.size() ? parts[i] : QString();
}

// The main window's cluster-colour interface, by name.
QObject* colourHost() { return MorvelMainWindow::instance; }

// Looks the signature up in the window's meta-object, after normalizing it so that spacing does
// not matter. A missing window or an unknown signature gives false, and the caller then skips the
// connection or the call.
bool hostHas(const char* signature, bool signal) {
    const QObject* host = colourHost();
    if (!host) return false;
    const QByteArray s = QMetaObject::normalizedSignature(signature);
    return (signal ? host->metaObject()->indexOfSignal(s) : host->metaObject()->indexOfMethod(s)) >= 0;
}

// Only the first disk item of the process switches its target to sketch
// drawing.
bool sketchModeSet = false;

// The shortest decimal text that reads back as the same float.
QString shortest(float value) {
    // A float's shortest form fits well within 32 characters. The result has no terminating zero,
    // so the length is taken from the returned end pointer.
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    return QString::fromLatin1(text, int(r.ptr - text));
}

void floats(const DVect3& v, float* out) {
    for (int a = 0; a < 3; ++a)
        out[a] = float(v[a]);
}

} // namespace

PlotItemsMicroCracks::PlotItemsMicroCracks(QObject* parent)
    : PlotItem(parent, 0), disks_(nullptr, nullptr, nullptr, nullptr) {
    insertEntityPrivate(nullptr, &disks_);
    // the disks go in the item's own block
    disks_.setSkipOperation(SkipSave | SkipRestore, true);
    disks_.setSides(6);
    disks_.setUsesColorByValueControls(true);
    disks_.setPointDrawMode(2);
    disks_.outlined = false;
    disks_.twoSided = true;
    AttList* list = disks_.getAttList();
    list->setName(QStringLiteral("Colors"));
    list->setListName(QStringLiteral("Colors"));
    list->getHeading()->setText(QStringLiteral("Micro Cracks"));
    list->setSwitch(0, true);
    list->setSwitch(2, true);
    list->setIndexMode(false);
    // A change in the disks' own attributes rebuilds the whole item, because records and area are
    // produced together with the disks in fill.
    connect(&disks_, &Entity::renderRequired, this, [this] { regenerateRequired(true); });
    // a label switched off takes its disks and their area with it
    connect(list, &AttList::labelBoolChanged, this, [this] { regenerateRequired(true); });
    connect(list, &AttList::labelColorChanged, this, &PlotItemsMicroCracks::onClusterColorChanged);
    if (Kernel::me_) connect(Kernel::me_, &Kernel::updatePlot, this, [this](int) { regenerateRequired(true); });
    // The signal is connected by its text, so its presence is tested first; without it the item
    // works, but does not follow colour changes made elsewhere.
    if (hostHas("clusterColorChanged(QColor,QString)", true))
        connect(colourHost(), SIGNAL(clusterColorChanged(QColor, QString)), this,
                SLOT(regenerateClusterColors(QColor, QString)));
}

PlotItemsMicroCracks::~PlotItemsMicroCracks() = default;

// ---- settings ----

void PlotItemsMicroCracks::setUsesResetCounter(bool on) {
    if (on == usesResetCounter_) return;
    usesResetCounter_ = on;
    // The counter is part of the label text, so labels made under the old setting no longer match
    // and are dropped; fill creates the new ones.
    disks_.getAttList()->clear();
    regenerateRequired(true);
}

void PlotItemsMicroCracks::setByLayer(bool on) {
    if (on == byLayer_) return;
    byLayer_ = on;
    disks_.getAttList()->clear();
    regenerateRequired(true);
}

void PlotItemsMicroCracks::setConnected(bool on) {
    if (on == connected_) return;
    connected_ = on;
    regenerateRequired(true);
}

void PlotItemsMicroCracks::setLowerCreationTime(const double& time) {
    if (!differs(time, lowerCreationTime_)) return;
    lowerCreationTime_ = time;
    regenerateRequired(true);
}

void PlotItemsMicroCracks::setUpperCreationTime(const double& time) {
    if (!differs(time, upperCreationTime_)) return;
    upperCreationTime_ = time;
    regenerateRequired(true);
}

void PlotItemsMicroCracks::setUsesGap(bool on) {
    if (on == usesGap_) return;
    usesGap_ = on;
    // Besides changing the disks' size in fill, this setting switches the display's
    // colour-by-value controls on or off.
    disks_.setUsesColorByValueControls(on);
    regenerateRequired(true);
}

void PlotItemsMicroCracks::setMaxGapValue(const double& value) {
    if (!differs(value, maxGapValue_)) return;
    maxGapValue_ = value;
    regenerateRequired(true);
}

void PlotItemsMicroCracks::setGroupBy(int group) {
    if (group == groupBy_) return;
    groupBy_ = group;
    // The list is emptied before it is filled, so that cluster and stage labels do not mix. With
    // grouping on, the labels of the model's clusters are entered at once, before a crack needs
    // them.
    disks_.getAttList()->clear();
    if (group != 0) populateColorList();
    regenerateRequired(true);
}

void PlotItemsMicroCracks::setJointType(int type) {
    if (type == jointType_) return;
    jointType_ = type;
    emit jointTypeChanged(type);
    disks_.getAttList()->clear();
    regenerateRequired(true);
}

void PlotItemsMicroCracks::setApertThreshold(const double& threshold) {
    if (!differs(threshold, apertThreshold_)) return;
    apertThreshold_ = threshold;
    regenerateRequired(true);
}

// ---- cluster colours ----

void PlotItemsMicroCracks::populateColorList() {
    // The const is cast away because this method also writes: clusters without a stored colour get
    // an entry in the model's clusterColors.
    auto* model = Kernel::me_ ? const_cast<morvellattice::ModelData*>(Kernel::me_->modelData()) : nullptr;
    if (!model) return;
    AttList* list = disks_.getAttList();
    // Signals of the list stay blocked until the method returns. Otherwise, a label or colour
    // change made here could request regenerations or be passed to the main window as if the user
    // had made it.
    const QSignalBlocker quiet(list);
    const bool byStage = groupBy_ == 2;
    for (size_t b = 0; b < model->boreholes.size(); ++b) {
        const auto& segments = model->boreholes[b].segments;
        for (size_t s = 0; s < segments.size(); ++s) {
            for (size_t c = 0; c < segments[s].clusters.size(); ++c) {
                // The key counts from 1 in each part: borehole index 0, segment index 1 and
                // cluster index 2 give "1-2-3".
                const QString key = QStringLiteral("%1-%2-%3").arg(b + 1).arg(s + 1).arg(c + 1);
                const QString label = model->clusterLabel(key, byStage);
                // Several clusters can share one label, for example when grouped by stage. They
                // then share a row, and the colour stored for the first one is found again by the
                // others.
                const int index = list->findOrCreateLabel(label, true);
                const QColor own = list->getColor(index);
                auto found = model->clusterColors.find(label);
                if (found != model->clusterColors.end()) {
                    const QColor stored(found->red, found->green, found->blue, found->transparency);
                    // A colour already in the model wins over the list's own. Components outside 0
                    // to 255 make the QColor invalid, and such an entry is left unused.
                    if (stored.isValid() && stored != own) list->setColorNoSignal(index, stored);
                    continue;
                }
                // No colour is stored for this label yet, so the one the list has given it is
                // recorded in the model, where the next lookup of the label finds it.
                morvellattice::ClusterColor& entry = model->clusterColors[label];
                entry.red = own.red();
                entry.green = own.green();
                entry.blue = own.blue();
                entry.transparency = own.alpha();
            }
        }
    }
}

void PlotItemsMicroCracks::onClusterColorChanged(const QColor& color, int index) {
    // The window is reached by method name rather than by a compiled call, so the method's
    // presence is checked before invoking it. The label text is sent instead of the index, which
    // has meaning in this list alone.
    if (!hostHas("onClusterColorChanged(QColor,QString)", false)) return;
    QMetaObject::invokeMethod(colourHost(), "onClusterColorChanged", Q_ARG(QColor, color),
                              Q_ARG(QString, disks_.getAttList()->getLabel(index)));
}

void PlotItemsMicroCracks::regenerateClusterColors(const QColor& color, const QString& label) {
    AttList* list = disks_.getAttList();
    const int index = list->findLabel(label);
    // Labels this item does not have are ignored, and so is a colour the list already holds. The
    // second test keeps a change reported back by the window from being applied and announced
    // again.
    if (index < 0 || list->getColor(index) == color) return;
    list->setColor(index, color);
}

// ---- library operations ----

void PlotItemsMicroCracks::copy(const Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemsMicroCracks*>(other);
    if (!o) return;
    // The setters are used rather than plain assignments, so that a differing value also clears
    // the labels or switches the colour controls as needed. setGroupBy follows the two setters
    // that clear the label list, because it fills that list itself.
    setUsesResetCounter(o->usesResetCounter_);
    setByLayer(o->byLayer_);
    setGroupBy(o->groupBy_);
    setConnected(o->connected_);
    setLowerCreationTime(o->lowerCreationTime_);
    setUpperCreationTime(o->upperCreationTime_);
    setMaxGapValue(o->maxGapValue_);
    setApertThreshold(o->apertThreshold_);
    setUsesGap(o->usesGap_);
    jointType_ = o->jointType_;
    crackArea_ = o->crackArea_;
}

void PlotItemsMicroCracks::reset(RenderTarget* target) {
    PlotItem::reset(target);
    jointType_ = 0;
}

void PlotItemsMicroCracks::initialize(RenderTarget* target) {
    PlotItem::initialize(target);
    // The flag is set when a target is actually present, so a call with a null target does not use
    // up the one switch per process.
    if (target && !sketchModeSet) {
        sketchModeSet = true;
        target->setSketchMode(true);
    }
}

void PlotItemsMicroCracks::renderCaption(QPainter& painter, LegendBase* legend) {
    PlotItem::renderCaption(painter, legend);
    if (!legend) return;
    // Grouping has an effect on labels in connected mode alone, so its text is part of this line
    // and does not appear without it.
    if (connected_) {
        QString line = QStringLiteral("Connected microcracks");
        if (groupBy_ == 2)
            line += QStringLiteral(" by stage");
        else if (groupBy_ == 1)
            line += QStringLiteral(" by cluster");
        legend->add(painter, line, 2, true);
    }
    legend->add(painter, QStringLiteral("Joint Type: ") + listItem(jointTypes, jointType_), 4, true);
    if (usesGap_)
        legend->add(painter,
                    (fieldUnits_ ? QStringLiteral("Max gap threshold %1 in") : QStringLiteral("Max gap threshold %1 m"))
                        .arg(maxGapValue_, 0, 'g', 6),
                    4, true);
}

AWList PlotItemsMicroCracks::addControls(QWidget* parent) {
    AWList list;
    // Adds a check box row to the result and returns it, so that the caller can nest a dependent
    // row under it.
    auto check = [&](const QString& caption, bool value, const char* slot, const char* signal) {
        AttributeWidget* row = AttributeWidget::addRow(caption, parent);
        row->addBoolTool(value);
        row->addStretchTool(1);
        row->boolConnect(this, slot, signal);
        list.append(row);
        return row;
    };
    auto number = [&](QWidget* owner, const QString& caption, const QString& help, double value, const char* slot,
                      const char* signal) {
        AttributeWidget* row =
            help.isEmpty() ? AttributeWidget::addRow(caption, owner) : AttributeWidget::addRow(caption, help, owner);
        row->addDoubleTool(value, -largest, largest);
        row->addStretchTool(1);
        row->doubleConnect(this, slot, signal);
        return row;
    };
    auto choice = [&](QWidget* owner, const QString& caption, const char* items, int value, const char* slot,
                      const char* signal) {
        AttributeWidget* row = AttributeWidget::addRow(caption, owner);
        row->addListTool(QString::fromLatin1(items).split(QLatin1Char(',')), value);
        row->addStretchTool(1);
        row->listConnect(this, slot, signal);
        return row;
    };
    // a nested row shown while its owner's check box is on
    auto nest = [](AttributeWidget* owner, AttributeWidget* row) {
        owner->addContentWidget(row);
        owner->setOpen(true);
        // The check box is the first tool that check adds, hence index 0. Its toggled signal
        // drives the visibility of the nested row.
        if (auto* box = qobject_cast<QAbstractButton*>(owner->toolAt(0)))
            QObject::connect(box, &QAbstractButton::toggled, row, &QWidget::setVisible);
    };
    check(QStringLiteral("By layer"), byLayer_, SLOT(setByLayer(bool)), SIGNAL(byLayerChanged(bool)));
    check(QStringLiteral("Use counter"), usesResetCounter_, SLOT(setUsesResetCounter(bool)),
          SIGNAL(usesResetCounterChanged(bool)));
    list.append(number(parent, QStringLiteral("Min. Creation Time"), QString(), lowerCreationTime_,
                       SLOT(setLowerCreationTime(const double&)), SIGNAL(lowerCreationTimeChanged(const double&))));
    list.append(number(parent, QStringLiteral("Max. Creation Time"), QString(), upperCreationTime_,
                       SLOT(setUpperCreationTime(const double&)), SIGNAL(upperCreationTimeChanged(const double&))));
    AttributeWidget* gap =
        check(QStringLiteral("Use gap"), usesGap_, SLOT(setUsesGap(bool)), SIGNAL(usesGapChanged(bool)));
    // The caption's unit comes from fieldUnits_, which fill last set from the model; it is fixed
    // when the row is built.
    nest(gap, number(gap, fieldUnits_ ? QStringLiteral("Max gap value (in)") : QStringLiteral("Max gap value (m)"),
                     QStringLiteral("Max gap Value"), maxGapValue_, SLOT(setMaxGapValue(const double&)),
                     SIGNAL(maxGapValueChanged(const double&))));
    AttributeWidget* connectedRow =
        check(QStringLiteral("Connected"), connected_, SLOT(setConnected(bool)), SIGNAL(connectedChanged(bool)));
    nest(connectedRow, choice(connectedRow, QStringLiteral("Group by"), "no filter, by cluster,by stage", groupBy_,
                              SLOT(setGroupBy(int)), SIGNAL(groupByChanged(int))));
    list.append(choice(parent, QStringLiteral("Joint Type"), jointTypes, jointType_, SLOT(setJointType(int)),
                       SIGNAL(jointTypeChanged(int))));
    list.append(number(parent, QStringLiteral("Apert. Threshold (area calculation)"),
                       QStringLiteral("Aperture Threshold for area calculation, (m) or (in)"), apertThreshold_,
                       SLOT(setApertThreshold(const double&)), SIGNAL(apertThresholdChanged(const double&))));
    list.append(PlotItem::addControls(parent));
    return list;
}

void PlotItemsMicroCracks::save(QDataStream& stream) const {
    PlotItem::save(stream);
    SaveBlock block(stream, 9, QLatin1String(blockName));
    // The disks are written inside this block because the constructor takes them out of the base's
    // save and restore. restore must read them at the same place, before the settings.
    disks_.save(stream);
    // The constants 0.0 and false hold the places of two values that restore reads and discards
    // from versions 2 and 5 on. Removing either would shift the fields after it.
    stream << usesResetCounter_ << usesGap_ << 0.0 << byLayer_ << connected_ << false << qint32(jointType_)
           << qint32(groupBy_) << lowerCreationTime_ << upperCreationTime_ << maxGapValue_ << apertThreshold_;
}

void PlotItemsMicroCracks::restore(QDataStream& stream) {
    blockrestore::restoreOrKeep(*this, [&] {
        PlotItem::restore(stream);
        RestoreBlock block(stream, 9, QLatin1String(blockName));
        disks_.restore(stream);
        const quint32 v = block.version();
        // The locals start from the current settings, so a field an older block lacks keeps its
        // value. A version 5 block, for example, ends before the joint type and the grouping, and
        // both stay as they are.
        bool counter = usesResetCounter_, gap = usesGap_, layer = byLayer_, connected = connected_, unusedBool = false;
        double unusedDouble = 0.0, lower = lowerCreationTime_, upper = upperCreationTime_, cap = maxGapValue_,
               threshold = apertThreshold_;
        qint32 type = jointType_, group = groupBy_;
        stream >> counter;
        if (v >= 1) stream >> gap;
        if (v >= 2) stream >> unusedDouble;
        if (v >= 3) stream >> layer;
        if (v >= 4) stream >> connected;
        if (v >= 5) stream >> unusedBool;
        if (v >= 6) stream >> type;
        if (v >= 7) stream >> group;
        if (v >= 8) stream >> lower >> upper;
        if (v >= 9) stream >> cap >> threshold;
        blockrestore::checkStream(stream, QLatin1String(blockName));
        block.end();
        // Settings change from here on, after the stream check and the end of the block.
        // setGroupBy comes after the three setters that can clear the label list, so the cluster
        // labels it enters are not wiped again.
        setUsesResetCounter(counter);
        setUsesGap(gap);
        setByLayer(layer);
        setConnected(connected);
        setJointType(type);
        setGroupBy(group);
        setLowerCreationTime(blockrestore::limitOrUnset(lower, 0.0));
        setUpperCreationTime(blockrestore::limitOrUnset(upper, 1e30));
        setMaxGapValue(blockrestore::limitOrUnset(cap, 99999.99));
        setApertThreshold(blockrestore::limitOrUnset(threshold, 0.0));
    });
}

// ---- generate ----

void PlotItemsMicroCracks::clear() {
    PlotItem::clear();
    // Records and area belong to the disks of one generation and must go with them: old records
    // would answer for new disks, and fill adds to crackArea_ without resetting it.
    records_.clear();
    crackArea_ = 0.0;
}

void PlotItemsMicroCracks::generate(RenderTarget* target) {
    clear();
    PlotItem::generate(target);
    // a failure leaves no pick records behind (the base empties the displays and reports it)
    try {
        fill(target);
    } catch (...) {
        clear();
        throw;
    }
}

void PlotItemsMicroCracks::fill(RenderTarget*) {
    using morvellattice::ISpring;
    Kernel* kernel = Kernel::me_;
    auto* global = kernel ? const_cast<morvellattice::IGlobal*>(kernel->getGlobal()) : nullptr;
    // Without a kernel, a ready model, a lattice or model data, the method returns early and the
    // item stays empty, which is not treated as an error.
    if (!global || !global->isModelReady()) return;
    const morvellattice::ILattice* lattice = global->getLattice();
    const morvellattice::ModelData* model = kernel->modelData();
    if (!lattice || !model) return;
    // Kept as a member because the caption, the controls and the mouse-over text need the unit
    // these disks were built in.
    fieldUnits_ = model->useFieldUnits;
    const bool field = fieldUnits_;
    const CutPlaneInformation& cut = getCutPlaneInformation();
    // Reset for each run, since the scale from an earlier one would otherwise remain when the gaps
    // need no enlarging.
    gapScale_ = 1.0;
    const int64_t n = lattice->springCount();
    auto inWindow = [this](const ISpring* s) {
        // Both ends of the window count as inside. A NaN limit fails the comparison, so no spring
        // passes.
        const double t = s->breakTime();
        return t >= lowerCreationTime_ && t <= upperCreationTime_;
    };
    // Gap sizing, in metres: the largest aperture of the window, capped.
    double g = leastGap;
    if (usesGap_) {
        // The limit is entered in the display unit but apertures are compared in metres: 0.5 in
        // becomes 0.0127 m.
        const double cap = field ? maxGapValue_ / units::inchesPerMetre : maxGapValue_;
        for (int64_t i = 0; i < n; ++i) {
            if (!global->isModelReady()) return;
            const ISpring* s = lattice->spring(i);
            if (!inWindow(s)) continue;
            if (s->brokenState() != 0) g = std::max(g, s->aperture(false));
            // Once the cap is exceeded, no later spring can change the result, so the scan ends.
            if (g > cap) {
                g = cap;
                break;
            }
        }
        // Gaps under a millimetre would be invisible at true size, so the widest is drawn with a
        // radius of one lattice resolution and the rest in proportion. With a resolution of 0.5 m
        // and g = 0.0002 m the scale is 2500, and a gap of 0.0001 m gets a radius of 0.25 m.
        if (g < 0.001) gapScale_ = global->resolution() / g;
    }
    if (n == 0) return;
    const double lengthUnit = field ? units::feetPerMetre : 1.0;
    const double apertureUnit = field ? units::inchesPerMetre : 1.0;
    const bool byStage = groupBy_ == 2;
    AttList* labels = disks_.getAttList();
    uint64_t ordinal = 1;
    QStringList parts;
    int plainLabel = -1;
    // Both tables save repeated work in the spring loop: one maps a finished text to its row in
    // the list, the other a cluster to its label, with the null cluster standing for "no group".
    QHash<QString, int> labelIndex;
    QHash<const morvellattice::ICluster*, QString> clusterLabels;
    for (int64_t i = 0; i < n; ++i) {
        const ISpring* s = lattice->spring(i);
        if (!inWindow(s)) continue;
        // which cracks show: broken springs, flat joints with broken contacts
        const morvellattice::IFlatJoint* flat = s->flatJoint();
        int broken = 0, contacts = 0;
        if (flat && (jointType_ == 0 || jointType_ == 1)) {
            contacts = flat->elementCount();
            for (int32_t e = 0; e < contacts; ++e)
                if (flat->element(e)->state() != 0) ++broken;
        }
        const bool plain = s->brokenState() != 0 && (jointType_ == 0 || jointType_ == 2);
        // A spring passes if either test holds. A flat joint with some broken contacts therefore
        // shows even when its spring is not marked broken, provided the joint type allows it.
        if (!plain && broken == 0) continue;
        if (connected_ && !lattice->hasActiveFluidJoint(s)) continue;
        if (!global->isModelReady()) return;

        // the label: its parts joined, each text looked up once
        int label = plainLabel;
        // A crack with no label part shares the single "Microcracks" row. Otherwise the parts are
        // joined by hyphens: 3 broken contacts of 8 with break stamp 2 and the counter on give "FJ
        // 37.50 % broken-Counter 2". The division is defined, because a broken contact implies a
        // contact count above zero.
        if (broken > 0 || usesResetCounter_ || byLayer_ || (connected_ && groupBy_ != 0)) {
            parts.clear();
            if (broken > 0)
                parts << QStringLiteral("FJ %1 % broken").arg(double(broken) * 100.0 / double(contacts), 0, 'f', 2);
            if (usesResetCounter_) parts << QStringLiteral("Counter %1").arg(s->breakStamp());
            // The layer is that of the spring's first end node, even where the spring crosses into
            // another layer.
            if (byLayer_) parts << kernel->getLayer(lattice->node(s->end1()), false);
            if (connected_ && groupBy_ != 0) {
                const morvellattice::IFJoint* joint = s->fluidElement();
                const morvellattice::ICluster* cluster = joint ? joint->getCluster() : nullptr;
                auto known = clusterLabels.constFind(cluster);
                if (known == clusterLabels.constEnd())
                    known = clusterLabels.insert(cluster,
                                                 cluster ? model->clusterLabel(cluster->getPrintableIndex(), byStage)
                                                         : QStringLiteral("no group"));
                parts << *known;
            }
            const QString text = parts.join('-');
            auto index = labelIndex.constFind(text);
            if (index == labelIndex.constEnd()) index = labelIndex.insert(text, labels->findOrCreateLabel(text, true));
            label = *index;
        } else if (label < 0) {
            label = plainLabel = labels->findOrCreateLabel(QStringLiteral("Microcracks"), true);
        }
        // A label switched off ends the work on this crack before the area is summed, so the
        // reported area follows the label switches.
        if (!labels->getBool(label)) continue;

        // the fracture area of the shown cracks: fluid volume over aperture
        if (const morvellattice::IFJoint* joint = s->fluidElement()) {
            // The threshold is compared in the display unit, while the division uses SI values. A
            // volume of 0.002 m3 at an aperture of 0.0005 m adds 4 m2, or about 43 ft2 in field
            // units. Apertures up to 1e-10 m are left out, as dividing by them would swamp the
            // sum.
            if (joint->getAperture(field) >= apertThreshold_) {
                const double metres = joint->getAperture(false);
                if (metres > 1e-10)
                    crackArea_ += joint->getVolume(false) / metres * (field ? units::squareFeetPerSquareMetre : 1.0);
            }
        }

        const DVect3 p1 = lattice->nodePosition(s->end1(), field);
        const DVect3 p2 = lattice->nodePosition(s->end2(), field);
        const DVect3 crack = s->location(field);
        // A location of exactly zero is taken as not set, and the midpoint between the two nodes
        // is used instead.
        const DVect3 centre = crack == DVect3(0.0, 0.0, 0.0) ? (p1 + p2) * 0.5 : crack;
        DVect3 normal = p2 - p1;
        const double length = normal.mag();
        // Coinciding nodes leave a zero vector here instead of dividing by zero and passing NaN to
        // the display.
        if (length > 0.0) normal = normal / length;
        double radius = lattice->springRadius(s) * lengthUnit;
        double gap = 0.0;
        if (usesGap_) {
            const double a = s->aperture(false);
            // Practically closed cracks get neither a disk nor a record in gap mode, as their
            // radius would be next to nothing.
            if (std::abs(a) <= 1e-8) continue;
            gap = std::min(g, a);
            // The gap is limited to g, so no disk exceeds the size the scale was chosen for. The
            // radius is a length in metres or feet, whereas the record below keeps the unscaled
            // gap in metres or inches.
            radius = gap * gapScale_ * lengthUnit;
        }
        // a record only for a disk the display kept, so that disk n is record n
        if (!disks_.addDisk(cut, centre, normal, radius, label, 0.0)) continue;
        MicroCrackRecord r;
        // Counting from 1 leaves 0 free as the mark of an empty record, which processMouseOver
        // tests for.
        r.ordinal = ordinal++;
        floats(p1, r.end1);
        floats(p2, r.end2);
        r.gap = float(gap * apertureUnit);
        records_.push_back(r);
    }
}

QStringList PlotItemsMicroCracks::processMouseOver(RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    const int n = getObjectNumber(target, point, 0, false);
    // The number from the display is tested against the records, so a miss returns the base's
    // lines alone.
    if (n < 0 || size_t(n) >= records_.size() || records_[size_t(n)].ordinal == 0) return lines;
    const MicroCrackRecord& r = records_[size_t(n)];
    lines << QStringLiteral("End1 (%1,%2,%3) End2 (%4,%5,%6)")
                 .arg(shortest(r.end1[0]), shortest(r.end1[1]), shortest(r.end1[2]), shortest(r.end2[0]),
                      shortest(r.end2[1]), shortest(r.end2[2]));
    if (usesGap_)
        lines << (fieldUnits_ ? QStringLiteral("Gap = %1 (in)") : QStringLiteral("Gap = %1 (m)"))
                     .arg(double(r.gap), 0, 'g', 6);
    // The area is the sum over the whole plot, not that of the crack under the cursor, and is
    // therefore the same for each disk.
    lines << (fieldUnits_ ? QStringLiteral("Area of nodes (apert. above %1 in) %2 ft2")
                          : QStringLiteral("Area of nodes (apert. above %1 m) %2 m2"))
                 .arg(apertThreshold_, 0, 'g', 6)
                 .arg(crackArea_, 0, 'e', 4);
    return lines;
}

bool PlotItemsMicroCracks::getSurfacePosition(RenderTarget*, const QPoint&, unsigned n, DVect3* out) {
    // Disk n and record n belong together, so the number of records bounds the valid indices;
    // beyond it, out is left untouched.
    if (n >= records_.size()) return false;
    if (out) *out = disks_.getVertex(int(n));
    return true;
}
