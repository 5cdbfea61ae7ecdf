#pragma once
// The base of everything a plot page draws. An item has a type name, a
// caption for lists ("Scale Box"), a command keyword (the word of the PLOT
// command's add, "scalebox"), tree entries for the menus, command help, an
// active switch and an extent; it draws through a RenderTarget and numbers
// the objects it draws for picking. Prototypes live in the
// PlotItemRegistry and pages hold clones (getClone, wrapped by safeClone,
// which turns a failure into null).
//
// Geometry an item builds from the model is made by generate, which runs
// before the next drawing once regenerateRequired() has been called; a
// change of display only emits renderRequired().
//
// generate never nests: a drawing asked for while it runs (from events it
// lets through, keepGenerating) draws what is there, and a regeneration
// asked for meanwhile runs before the drawing after it. An exception out of
// generate is caught: the item's display items are emptied, the failure
// reported once (until a generation succeeds) and the drawing goes on.
//
// Transparency: with it active the item's display items draw in the
// translucent pass with alpha 255 x (100 - transparency) / 100.
//
// Command words: "on" or "off" (the active switch) then the children's
// keywords; getFullCommand is the keyword followed by getCommandSwitches.
// Save block: "PlotItem" version 2 with the active switch, the
// transparency switch and percentage (version 1 has the active switch
// only), then the children's blocks.

#include "cassel/CutPlaneInformation.h"
#include "cassel/Entity.h"
#include "cassel/InteractiveTarget.h"
#include "cassel/PickObject.h"

#include <QVariant>
#include <QVector>

#include <functional>

namespace morvel3d {

class GuiRange;

class PlotItem : public Entity, public InteractiveTarget {
    Q_OBJECT

public:
    // A place in the menus of plot items: "group/name" (parts separated
    // by "/"), a description, the subtype number handed on when the entry
    // is chosen and the entry's place among its siblings.
    struct Entry {
        QString path;
        QString description;
        int type = 0;
        int order = 0;
    };

    explicit PlotItem(QObject* parent = nullptr, int type = 0);
    ~PlotItem() override;

    // Type name (unique among the registered prototypes).
    virtual QString getTypeName() const = 0;
    // Caption of the type in lists and menus.
    virtual QString getTypeNameString() const = 0;
    // Caption of this item; the type caption unless the item says more.
    virtual QString getSpecificName() const { return getTypeNameString(); }
    // Command word of the type (lower case, no blanks); the type name in
    // lower case unless the item says otherwise.
    virtual QString getKeyword() const { return getTypeName().toLower(); }
    virtual QList<Entry> getTreeNames() const { return {}; }
    virtual PlotItem* getClone(QObject* parent) const = 0;
    // The same, with any failure given as null, an empty text or list.
    PlotItem* safeClone(QObject* parent) const;
    QString safeKeyword() const;
    QList<Entry> safeTreeNames() const;
    int getType() const { return type_; }
    // 3 for items drawn in the model's space, 2 for charts.
    virtual int dimension() const { return 3; }

    bool isActive() const { return active_; }

    // Lines of ":/doc/cmd_<keyword>.txt", then the children's.
    QStringList getHelp() const override;
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QString getFullCommand() const;
    void copy(const Entity* other) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;

    // Draws the item: generate first when it is required, then the
    // children.
    unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) override;
    // Builds the item's geometry from the model.
    virtual void generate(RenderTarget*) {}
    // Paints over the page after its drawing, before the legend (texts
    // laid out in window pixels); what the page counts as painted objects,
    // 0 for none. Nothing unless the item says.
    virtual unsigned renderDevice(QPainter&, RenderTarget*, unsigned) { return 0; }
    bool getRegenerate() const { return regenerate_; }
    bool isGenerating() const { return generating_; }
    // For long generations: lets the pending events through (input left
    // out) and answers whether to go on, the readiness test's answer after
    // the events.
    bool keepGenerating();
    // The test keepGenerating asks (the model can be read); none: ready.
    static void setReadinessTest(std::function<bool()> test);
    static bool isReady();
    // The failure of the last generation, empty after one that succeeded.
    const QString& getGenerateError() const { return generateError_; }

    // What the item is told of the page's cut; a change regenerates.
    const CutPlaneInformation& getCutPlaneInformation() const { return cut_; }
    void setCutPlaneInformation(const CutPlaneInformation& cut);

    bool getTransparencyActive() const { return transparencyActive_; }
    // Percent, 0 opaque to 100 invisible (75 at the start).
    int getTransparency() const { return transparencyPercent_; }
    // 255 without transparency.
    quint8 getAlpha() const;

    // An item may be drawn only for a range of the model's objects.
    virtual bool usesRange() const { return false; }
    virtual GuiRange* getRange() const { return range_; }
    virtual void setRange(GuiRange* range);
    // What the range dialog hands to the item's range plot item.
    virtual QVariant getRangePlotItemData() const { return QVariant(); }
    virtual bool usesCutPlane() const { return false; }
    virtual bool usesClipBox() const { return true; }
    virtual bool usesTransparency() const { return transparency_; }
    virtual void setUsesTransparency(bool on) { transparency_ = on; }
    // True when the item draws both opaque and translucent parts.
    virtual bool mixedSolidTransparent() const { return false; }

    // What the user drags of the item spans its extent.
    DCube getInteractiveExtent() const override { return getExtent(); }

    // Kernel notices of a type regenerate the item (through Listen::global_);
    // notInterestedIn with Listen::allNotices forgets them all.
    void interestedIn(quint32 type);
    void notInterestedIn(quint32 type);
    // Whether a notice of an interesting type calls for new geometry.
    virtual bool getInterestedIn(quint32 type, const quint64& value);

    // The extent of the model the item shows; its own extent unless it
    // says more.
    virtual DCube getModelExtent() const { return getExtent(); }

    // What the object numbers (from this item's range) stand for.
    virtual QVector<PickObject> getPickObjects(const QList<unsigned>& numbers) const;
    // What the item's own object number stands for; nothing (no source)
    // unless the item says.
    virtual PickObject getPickObject(unsigned) const { return PickObject(); }
    // The model point of an object (the item's own number) under a window
    // point; false when there is none.
    virtual bool getObjectPosition(RenderTarget*, const QPoint&, unsigned, DVect3*) { return false; }
    // Tells the user about an object (the item's own number); false when
    // the item has nothing to tell.
    virtual bool query(RenderTarget*, const QPoint&, unsigned, bool) { return false; }
    // Lines telling what lies under the mouse.
    virtual QStringList processMouseOver(RenderTarget*, const QPoint&) { return {}; }
    // The model point of an object under a window point.
    virtual bool getSurfacePosition(RenderTarget*, const QPoint&, unsigned, DVect3*) { return false; }

public slots:
    void setActive(bool active);
    void setTransparencyActive(bool on);
    // Clamped to 0..100.
    void setTransparency(int percent);
    // The model changed: generate runs before the next drawing.
    void regenerateRequired(bool required = true);

signals:
    void activeChanged(bool active);
    void transparencyChanged();
    void rangeChanged();

private:
    void runGenerate(RenderTarget* target);

    int type_;
    bool active_ = true;
    bool regenerate_ = true;
    bool transparency_ = false;
    GuiRange* range_ = nullptr;
    CutPlaneInformation cut_;
    bool transparencyActive_ = false;
    int transparencyPercent_ = 75;
    bool generating_ = false;
    bool deferred_ = false;
    bool failed_ = false;
    QString generateError_;
};

} // namespace morvel3d

Q_DECLARE_METATYPE(morvel3d::PlotItem::Entry)
