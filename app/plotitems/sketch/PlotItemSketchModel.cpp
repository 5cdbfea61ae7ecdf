/*
 * Draws the sketch of the model description by running a fixed series of passes over one shared
 * context. initialize takes the description from the kernel, and generate builds the coordinate
 * frame, empties the shapes and labels and lets the passes refill them. The element list of the
 * polygons controls visibility and colour, and cluster colours are exchanged by name with the main
 * window. Problems found while drawing are collected and reported once for as long as they last.
 */
#include "plotitems/sketch/PlotItemSketchModel.h"

#include "plotitems/sketch/SketchBlockPasses.h"
#include "plotitems/sketch/SketchContext.h"
#include "plotitems/sketch/SketchJointPasses.h"
#include "plotitems/sketch/SketchSeamPasses.h"
#include "plotitems/sketch/SketchWellPasses.h"

#include "MorvelMainWindow.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/SaveBlock.h"
#include "core/Kernel.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <QApplication>
#include <QDataStream>
#include <QMessageBox>
#include <QMetaObject>

using morvel3d::AttList;

namespace {

// The main window's cluster-colour interface, by name: its signal
// clusterColorChanged(QColor, QString) and slot onClusterColorChanged.
QObject* clusterColourHost() { return morvel3d::MorvelMainWindow::instance; }

bool hasSignal(const QObject* o, const char* signature) {
    // Normalising removes differences in spacing, so the signature is compared in the form the
    // meta-object stores. A null object simply counts as having no such signal.
    return o && o->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature)) >= 0;
}

// Title and text are captured by value, because the box opens from the event loop when the
// caller's strings may be gone.
void showWarning(const QString& title, const QString& text) {
    // after the drawing that found it, never inside it
    QMetaObject::invokeMethod(
        qApp, [title, text] { QMessageBox::warning(nullptr, title, text, QMessageBox::Ok); }, Qt::QueuedConnection);
}

} // namespace

PlotItemSketchModel::PlotItemSketchModel(QObject* parent)
    : PlotItem(parent, 0), spheres_(polygons_.getList()), warning_(showWarning) {
    insertEntityPrivate(nullptr, &polygons_);
    insertEntityPrivate(nullptr, &labels_);
    insertEntityPrivate(nullptr, &spheres_);
    spheres_.setSkipOperation(SkipRender, true);

    AttList* list = elements();
    list->setName(QStringLiteral("Elements"));
    list->setListName(QStringLiteral("Elements"));
    list->getHeading()->setText(QStringLiteral("Elements"));
    list->setIndexMode(true);
    // These labels exist before any model is drawn, and the colour set further down depends on
    // "Rock" being found.
    for (const char* name : {"Rock", "Origin", "Sub-lattice grid", "Tarqa3D Block Model"})
        list->addLabel(QString::fromLatin1(name), QColor(), true);
    labels_.getText()->setFont(QFont(QStringLiteral("Times New Roman"), 10, 75, false));
    polygons_.getPolygonAttribute()->setBackfaceCulling(false);
    polygons_.getPolygonAttribute()->setBool(false); // no edge lines

    connect(&polygons_, &morvel3d::Entity::renderRequired, this, &PlotItemSketchModel::memberChanged);
    connect(&labels_, &morvel3d::Entity::renderRequired, this, &PlotItemSketchModel::memberChanged);
    if (morvellattice::Kernel* k = morvellattice::Kernel::me_)
        connect(k, &morvellattice::Kernel::updateSketch, this, [this] { regenerateRequired(true); });
    setTransparencyActive(true);
    setTransparency(75);
    list->setColor(list->findLabel(QStringLiteral("Rock")), QColor(189, 184, 107, 255));

    // Connected after the rock colour is set, so that this initial colour is not sent on to the
    // main window.
    connect(list, &AttList::labelColorChanged, this, &PlotItemSketchModel::onClusterColorChanged);
    QObject* host = clusterColourHost();
    // A connection by string is resolved only at run time. Testing first leaves the item
    // unconnected, without a Qt warning, when there is no window or it lacks the signal.
    if (hasSignal(host, "clusterColorChanged(QColor,QString)"))
        connect(host, SIGNAL(clusterColorChanged(QColor, QString)), this,
                SLOT(regenerateClusterColors(QColor, QString)));
}

PlotItemSketchModel::~PlotItemSketchModel() = default;

void PlotItemSketchModel::memberChanged() {
    // a pass creating its element announces it: that is no change to draw
    if (!generating_) regenerateRequired(true);
}

void PlotItemSketchModel::copy(const morvel3d::Entity* other) {
    PlotItem::copy(other);
    const auto* o = qobject_cast<const PlotItemSketchModel*>(other);
    if (!o || o == this) return;
    // The setters are used rather than plain assignment, so that controls are notified and, with a
    // model at hand, the related labels are switched along with the flag.
    setDisplayResDomain(o->displayResDomain_);
    setDisplayHistory(o->displayHistory_);
    setConnectedOnly(o->connectedOnly_);
}

void PlotItemSketchModel::initialize(morvel3d::RenderTarget* target) {
    // generate works from the pointer taken here and does not ask the kernel again. After the
    // description is replaced, initialize has to run before the next generate.
    model_ = morvellattice::Kernel::me_ ? morvellattice::Kernel::me_->modelData() : nullptr;
    if (model_) PlotItem::initialize(target);
}

morvel3d::AWList PlotItemSketchModel::addControls(QWidget* parent) {
    morvel3d::AWList list;
    struct Row {
        const char* title;
        const char* help;
        bool value;
        const char* slot;
        const char* signal;
    };
    // SLOT and SIGNAL turn the names into strings, so renaming a setter or signal still compiles
    // and fails only when the controls are connected. A null help text selects the addRow overload
    // without one.
    const Row rows[] = {
        {"Display Resolution Domains", nullptr, displayResDomain_, SLOT(setDisplayResDomain(bool)),
         SIGNAL(displayResDomainChanged(bool))},
        {"Display History Location", nullptr, displayHistory_, SLOT(setDisplayHistory(bool)),
         SIGNAL(displayHistoryChanged(bool))},
        {"Connected DFN", "If checked only connected DFN will be rendered", connectedOnly_,
         SLOT(setConnectedOnly(bool)), SIGNAL(connectedOnlyChanged(bool))},
    };
    for (const Row& r : rows) {
        const QString title = QString::fromLatin1(r.title);
        morvel3d::AttributeWidget* w =
            r.help ? morvel3d::AttributeWidget::addRow(title, QString::fromLatin1(r.help), parent)
                   : morvel3d::AttributeWidget::addRow(title, parent);
        w->addBoolTool(r.value);
        w->addStretchTool(1);
        w->boolConnect(this, r.slot, r.signal);
        list << w;
    }
    return list + PlotItem::addControls(parent);
}

void PlotItemSketchModel::save(QDataStream& stream) const {
    PlotItem::save(stream);
    morvel3d::SaveBlock block(stream, 1, QStringLiteral("PlotItemSketchModel"));
    // One byte per flag, in the order restoreFrom reads them. The snapshot taken in restore uses
    // this format too, so both functions must change together.
    stream << quint8(displayResDomain_) << quint8(displayHistory_) << quint8(connectedOnly_);
}

void PlotItemSketchModel::restoreFrom(QDataStream& stream) {
    PlotItem::restore(stream);
    morvel3d::RestoreBlock block(stream, 1, QStringLiteral("PlotItemSketchModel"));
    // A block without content leaves the three settings as they are.
    if (block.remaining() <= 0) return;
    quint8 resolution = 1, history = 1, connected = 0;
    stream >> resolution >> history >> connected;
    // Checked before the first setter, so a truncated block changes none of the three flags. The
    // base part has already been read by then, which is why restore keeps a snapshot.
    if (stream.status() != QDataStream::Ok) throw Exception("The sketch's block is damaged.");
    setDisplayResDomain(resolution != 0);
    setDisplayHistory(history != 0);
    setConnectedOnly(connected != 0);
}

void PlotItemSketchModel::restore(QDataStream& stream) {
    // a refused block leaves the item as it was: its settings are put back
    QByteArray kept;
    {
        QDataStream out(&kept, QIODevice::WriteOnly);
        // The encoding of Qt types depends on the stream version, so the snapshot is written and
        // read back with that of the incoming stream.
        out.setVersion(stream.version());
        save(out);
    }
    try {
        restoreFrom(stream);
    } catch (...) {
        QDataStream in(kept);
        in.setVersion(stream.version());
        // Replays the snapshot through the same reader, then passes the original exception on so
        // that the caller still learns of the refusal.
        restoreFrom(in);
        throw;
    }
}

void PlotItemSketchModel::warn(const QString& title, const QString& text) {
    // Recorded even when the text was shown before, since this set replaces warned_ at the end of
    // generate. A problem met in passes 1 and 2, absent in 3 and back in 4 is shown in 1 and 4
    // only.
    warnedNow_.insert(text);
    if (warned_.contains(text)) return;
    warned_.insert(text);
    if (warning_) warning_(title, text);
}

void PlotItemSketchModel::generate(morvel3d::RenderTarget* target) {
    if (!model_) return;
    const morvellattice::ModelData& m = *model_;
    // Kept as a member because getSurfacePosition needs the same frame to turn a picked point back
    // into global coordinates.
    frame_ = SketchFrame(m.referencePoint, m.azimuth);
    PlotItem::generate(target);
    polygons_.clear();
    labels_.clear();
    generating_ = true;
    warnedNow_.clear();
    SketchShapes shapes(polygons_);
    // The context refers to locals and members and is meant for this call only, so a pass must not
    // keep it.
    SketchContext c{
        m, frame_, shapes, *elements(), labels_, connectedOnly_, [this](const QString& title, const QString& text) {
            warn(title, text);
        }};
    try {
        SketchBlockPasses::drawRock(c);
        SketchBlockPasses::drawOrigin(c);
        SketchJointPasses::drawJointSets(c);
        SketchSeamPasses::drawSeams(c);
        SketchSeamPasses::drawResolutionDomains(c);
        SketchBlockPasses::drawSubLatticeGrid(c);
        SketchBlockPasses::drawBlockModel(c);
        SketchSeamPasses::drawDepletionDomains(c);
        SketchBlockPasses::drawHistoryLocations(c);
        SketchWellPasses::drawWells(c);
        SketchWellPasses::drawClusters(c);
        SketchBlockPasses::drawSink(c);
    } catch (const std::exception& e) {
        warn(getTypeName(), QString::fromUtf8(e.what()));
    }
    // a problem fixed since is shown again should it come back
    warned_ = warnedNow_;
    generating_ = false;
}

QStringList PlotItemSketchModel::processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) {
    QStringList lines = PlotItem::processMouseOver(target, point);
    // The constructor turns transparency on, so this line appears only after the user has switched
    // it off. The condition matches the one under which getSurfacePosition updates the picked
    // point.
    if (!getTransparencyActive())
        lines << QStringLiteral("Global coordinates at: %L1  %L2  %L3")
                     .arg(picked_.x(), 0, 'f', 2)
                     .arg(picked_.y(), 0, 'f', 2)
                     .arg(picked_.z(), 0, 'f', 2);
    return lines;
}

bool PlotItemSketchModel::getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index,
                                             DVect3* position) {
    // A null position is a request to forget the last pick, not a query.
    if (!position) {
        picked_ = DVect3();
        return true;
    }
    polygons_.getIntersection(target, point, index, position);
    // The intersection is in the sketch's own frame; the inverse gives the global coordinates that
    // the hover text shows.
    if (!getTransparencyActive()) picked_ = frame_.inverse(*position);
    return true;
}

void PlotItemSketchModel::onClusterColorChanged(const QColor& colour, int element) {
    const QString name = elements()->getLabel(element);
    QObject* host = clusterColourHost();
    // The slot is looked up by name first, so a missing window or one without it is passed over
    // silently.
    if (host && host->metaObject()->indexOfMethod("onClusterColorChanged(QColor,QString)") >= 0)
        QMetaObject::invokeMethod(host, "onClusterColorChanged", Q_ARG(QColor, colour), Q_ARG(QString, name));
}

void PlotItemSketchModel::regenerateClusterColors(const QColor& colour, const QString& name) {
    AttList* list = elements();
    const int i = list->findLabel(name);
    // The comparison stops an echo: a colour changed here goes to the main window, and when it
    // comes back the list already holds it and nothing is set again. Names that are not in the
    // list are ignored, not added.
    if (i >= 0 && list->getColor(i) != colour) list->setColor(i, colour);
}

void PlotItemSketchModel::setDisplayResDomain(bool on) {
    if (on == displayResDomain_) return;
    displayResDomain_ = on;
    // Labels are created where needed, so a domain that has not been drawn yet already has the
    // right state when its pass runs.
    if (model_)
        for (const auto& r : model_->resolutionSpecifications)
            elements()->setBool(elements()->findOrCreateLabel(SketchSeamPasses::resolutionDomainLabel(r), true), on);
    emit displayResDomainChanged(on);
    regenerateRequired(true);
}

void PlotItemSketchModel::setDisplayHistory(bool on) {
    if (on == displayHistory_) return;
    displayHistory_ = on;
    // Labels go by history type, so several histories of one type share a label and merely set it
    // to the same state again.
    if (model_)
        for (const auto& h : model_->histories)
            elements()->setBool(elements()->findOrCreateLabel(SketchBlockPasses::historyTypeLabel(h.type), true), on);
    emit displayHistoryChanged(on);
    regenerateRequired(true);
}

void PlotItemSketchModel::setConnectedOnly(bool on) {
    if (on == connectedOnly_) return;
    // Touches no labels: the passes read this flag through the context, so it takes effect with
    // the regeneration requested below.
    connectedOnly_ = on;
    emit connectedOnlyChanged(on);
    regenerateRequired(true);
}
