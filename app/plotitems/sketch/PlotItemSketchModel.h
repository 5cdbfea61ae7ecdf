#pragma once
// The model sketch: a schematic of the model description drawn before and
// independently of any lattice (rock block, origin, joint sets, seams,
// resolution domains, sub-lattice grid, block model, depletion domains,
// history locations, wells with their tunnels, clusters and the sink), in
// the model's own frame and length unit (SketchFrame).
//
// Every face is a polygon of one display item tied to one element of its
// element list "Elements": a named entry with a colour and a switch; a
// pass draws a thing only while its element is on, and elements are never
// removed. The labels item carries "0,0,0" and the history names. The
// item is drawn translucent (75 %) at the start.
//
// The model description is the kernel's (Kernel::modelData), taken at
// initialize and kept; the sketch regenerates on Kernel::updateSketch, when
// an element or setting changes, never on the run's plot refresh. A
// recoloured element goes to the main window's onClusterColorChanged; its
// clusterColorChanged recolours the element of that name (both by name, the
// main window's interface).
//
// Save block "PlotItemSketchModel" version 1 after the base's: display
// resolution domains, display history location, connected DFN, each a
// quint8. A block that cannot be read leaves the item as it was.

#include "cassel/DI2Labels.h"
#include "cassel/DI2Polygons.h"
#include "cassel/DI2Spheres.h"
#include "cassel/PlotItem.h"

#include "plotitems/sketch/SketchFrame.h"

#include <QSet>
#include <functional>

namespace morvellattice {
class ModelData;
}

class PlotItemSketchModel : public morvel3d::PlotItem {
    Q_OBJECT

public:
    using Warning = std::function<void(const QString& title, const QString& text)>;

    explicit PlotItemSketchModel(QObject* parent = nullptr);
    ~PlotItemSketchModel() override;

    void copy(const morvel3d::Entity* other) override;
    void initialize(morvel3d::RenderTarget* target) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Sketch Model"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }
    bool mixedSolidTransparent() const override { return false; }
    // Rebuilds every polygon and label; without a model it leaves them. A
    // failing pass (an invalid cluster shape) keeps what was drawn before
    // it and is reported once; nothing is thrown.
    void generate(morvel3d::RenderTarget* target) override;
    // The base's lines; with transparency off also "Global coordinates at:"
    // and the last picked point in global coordinates.
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    // The polygon under the point, in the model frame.
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index,
                            DVect3* position) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemSketchModel(parent); }
    QString getKeyword() const override { return QStringLiteral("sketch"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Sketch Model"), QString(), 0, 0}}; }

    bool getDisplayResDomain() const { return displayResDomain_; }
    bool getDisplayHistory() const { return displayHistory_; }
    bool getConnectedOnly() const { return connectedOnly_; }
    const DVect3& pickedPosition() const { return picked_; }
    morvel3d::DI2Polygons* polygons() { return &polygons_; }
    morvel3d::DI2Labels* labels() { return &labels_; }
    morvel3d::AttList* elements() { return polygons_.getList(); }

    // The description drawn; initialize takes the kernel's.
    void setModel(const morvellattice::ModelData* model) { model_ = model; }
    const morvellattice::ModelData* model() const { return model_; }
    // Where problems of the description go (default: a warning box shown
    // after the drawing). A text is shown once while it persists from one
    // generation to the next.
    void setWarning(Warning warning) { warning_ = std::move(warning); }

public slots:
    void onClusterColorChanged(const QColor& colour, int element);
    void regenerateClusterColors(const QColor& colour, const QString& name);
    void setDisplayResDomain(bool on);
    void setDisplayHistory(bool on);
    void setConnectedOnly(bool on);

signals:
    void displayResDomainChanged(bool on);
    void displayHistoryChanged(bool on);
    void connectedOnlyChanged(bool on);

private:
    void memberChanged();
    void warn(const QString& title, const QString& text);
    void restoreFrom(QDataStream& stream);

    morvel3d::DI2Polygons polygons_;
    morvel3d::DI2Labels labels_;
    // kept for the page's saved layout; nothing is drawn into it
    morvel3d::DI2Spheres spheres_;
    const morvellattice::ModelData* model_ = nullptr;
    SketchFrame frame_; // taken at each generation
    bool displayResDomain_ = true;
    bool displayHistory_ = true;
    bool connectedOnly_ = false;
    DVect3 picked_;
    bool generating_ = false;
    Warning warning_;
    QSet<QString> warned_;    // texts shown at the last generation
    QSet<QString> warnedNow_; // texts of this generation
};
