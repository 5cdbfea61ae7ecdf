#pragma once
// The base of everything a plot page draws. An item has a type name (its
// command word, "scalebox"), a caption for lists ("Scale Box"), command
// help, an active switch and an extent; it draws through a RenderTarget and
// numbers the objects it draws for picking. Prototypes live in the
// PlotItemRegistry and pages hold clones.

#include "cassel/PickObject.h"

#include "gorsk/Vector.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVector>

namespace morvel3d {

class RenderTarget;

class PlotItem : public QObject {
    Q_OBJECT

public:
    explicit PlotItem(QObject* parent = nullptr);
    ~PlotItem() override;

    // Command word of the type (lower case, no blanks).
    virtual QString getTypeName() const = 0;
    // Caption of the type in lists and menus.
    virtual QString getTypeNameString() const = 0;
    // Lines of the type's command help, ":/doc/cmd_<type name>.txt".
    virtual QStringList getHelp() const;
    virtual PlotItem* clone(QObject* parent) const = 0;

    bool isActive() const { return active_; }
    void setActive(bool active);

    // Model extent of what the item draws; empty when it draws nothing.
    virtual DCube getExtent() const { return DCube(); }
    // A new or lost OpenGL context: build, or forget, what the item keeps
    // in it (display lists, textures).
    virtual void initialize(RenderTarget*) {}
    virtual void reset(RenderTarget*) {}
    // Draws the item; objects get the numbers from firstNumber on. Returns
    // the next free object number.
    virtual unsigned render(RenderTarget* target, bool useAlpha, unsigned firstNumber) = 0;
    // What the object numbers (from this item's range) stand for.
    virtual QVector<PickObject> getPickObjects(const QList<unsigned>& numbers) const;

signals:
    void activeChanged(bool active);
    // The item's picture changed: the page draws again.
    void renderRequired();

private:
    bool active_ = true;
};

} // namespace morvel3d
