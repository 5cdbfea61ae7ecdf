#pragma once
// The base of everything that keeps settings on a plot page: plot items,
// their display items and attributes. An entity holds child entities in
// drawing order; the base's operations pass each call on to the children,
// except those a child's skip flags keep out, so that an item's own
// override calls the base and gets its attributes read, saved, copied and
// drawn with it.
//
// modify takes the words each child knows until none takes more;
// getCommandSwitches joins the children's words; save writes the
// children's blocks in order and restore reads them in the same order.

#include "gorsk/Vector.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QDataStream;
class QPainter;
class QPoint;
class QWidget;

namespace morvel {
class IParse;
}

namespace morvel3d {

class AttributeWidget;
class LegendBase;
class RenderTarget;

using AWList = QList<AttributeWidget*>;

class Entity : public QObject {
    Q_OBJECT

public:
    // Library operations a child can be kept out of (setSkipOperation).
    enum SkipOperation : quint32 {
        SkipCopy = 0x0001,
        SkipModify = 0x0002,
        SkipSwitches = 0x0004,
        SkipHelp = 0x0008,
        SkipControls = 0x0010,
        SkipCaptionControls = 0x0020,
        SkipRender = 0x0040,
        SkipCaption = 0x0080,
        SkipExtent = 0x0100,
        SkipInitialize = 0x0200, // initialize and reset
        SkipClear = 0x0400,
        SkipSave = 0x2000,
        SkipRestore = 0x4000,
    };

    explicit Entity(QObject* parent = nullptr);
    ~Entity() override;

    // Copies the settings of an entity of the same class, child by child.
    virtual void copy(const Entity* other);
    virtual void initialize(RenderTarget* target);
    virtual void reset(RenderTarget* target);
    virtual void clear();
    // Draws the children; objects get numbers from firstNumber on. Returns
    // the next free number.
    virtual unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber);
    virtual void renderCaption(QPainter& painter, LegendBase* legend);
    virtual DCube getExtent() const;
    virtual bool modify(morvel::IParse& parse);
    virtual QStringList getCommandSwitches() const;
    virtual QStringList getHelp() const;
    virtual AWList addControls(QWidget* parent);
    virtual AWList addCaptionControls(QWidget* parent);
    virtual void save(QDataStream& stream) const;
    virtual void restore(QDataStream& stream);

    // Makes child a child entity placed before before (appended when before
    // is null or not a child). The entity does not own it: a child that is
    // destroyed leaves the list.
    void insertEntityPrivate(Entity* before, Entity* child);
    void removeEntity(Entity* child);
    const QList<Entity*>& entities() const { return children_; }
    // Sets (on) or clears the operations of flags for this entity as a child.
    void setSkipOperation(quint32 flags, bool on);
    bool skips(quint32 operation) const { return (skip_ & operation) != 0; }

    // The window [first, end) of display object numbers the entity drew
    // with at its last drawing.
    void setFirstObjectNumber(unsigned first) { firstNumber_ = first; }
    void setEndObjectNumber(unsigned end) { endNumber_ = end; }
    unsigned getFirstObjectNumber() const { return firstNumber_; }
    unsigned getEndObjectNumber() const { return endNumber_; }
    // The display's numbers as the entity's own (number - first) for those
    // in the window, in order; the others are dropped, or kept unchanged
    // when keepOthers.
    QList<unsigned> toLocalPick(const QList<unsigned>& numbers, bool keepOthers) const;
    // The entity's own number of the index-th object the target's last pick
    // found (nearest first) within its window, or -1; with keepOthers the
    // numbers outside the window count too, unchanged.
    int getObjectNumber(RenderTarget* target, const QPoint& point, int index, bool keepOthers) const;

signals:
    void renderRequired();
    void changed();

private:
    void forget(QObject* child);

    QList<Entity*> children_;
    quint32 skip_ = 0;
    unsigned firstNumber_ = 0;
    unsigned endNumber_ = 0;
};

} // namespace morvel3d
