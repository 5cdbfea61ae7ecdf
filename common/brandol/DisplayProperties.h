#pragma once
// Properties of a display that a user edits: the base of a page's display
// properties and of the properties all pages share. The base holds what
// every display has: the active switch, automatic update, the background
// colour and the outline line. copy takes every value of another object
// and signals what changed; save and restore frame the base's fields in a
// block of their own ("DisplayProperties", version 1: active, automatic
// update, background, outline block); load and store keep them in the user
// settings under the group "Display" inside the caller's current group;
// addControls puts attribute widgets that edit the object into a panel.
// Setters store only a value that differs, then emit its signal and
// changed().

#include "cassel/AttLine.h"

#include <QColor>
#include <QObject>

class QDataStream;
class QSettings;
class QWidget;

namespace morvel3d {

class DisplayProperties : public QObject {
    Q_OBJECT

public:
    explicit DisplayProperties(QObject* parent = nullptr, bool isDefault = false);
    ~DisplayProperties() override;

    bool isDefault() const { return default_; }
    bool getActive() const { return active_; }
    bool getAutoUpdate() const { return autoUpdate_; }
    const QColor& getBackground() const { return background_; }
    AttLine* getOutline() { return &outline_; }
    const AttLine* getOutline() const { return &outline_; }

    // Takes the base's values of other (any class).
    virtual void copy(const DisplayProperties* other);
    virtual void save(QDataStream& stream) const;
    // Throws Exception on a damaged or newer block.
    virtual void restore(QDataStream& stream);
    // The background and outline controls.
    virtual void addControls(QWidget* parent, bool full);
    // The settings' current group is the caller's.
    virtual void load(QSettings& settings);
    virtual void store(QSettings& settings) const;
    // Back to the start values.
    virtual void init();

public slots:
    void setActive(bool on);
    void setAutoUpdate(bool on);
    void setBackground(const QColor& color);

signals:
    void changed();
    void activeChanged(bool on);
    void autoUpdateChanged(bool on);
    void backgroundChanged(const QColor& color);

private:
    bool default_;
    bool active_ = true;
    bool autoUpdate_ = true;
    QColor background_ = Qt::white;
    AttLine outline_;
};

// The properties every display shares; the one object that is not a
// working copy is global_. Two switches of the run, never stored: drawing
// frames in picking mode (to see the object numbers) and sketch mode.
class GlobalDisplayProperties : public DisplayProperties {
    Q_OBJECT

public:
    static GlobalDisplayProperties* global_;
    GlobalDisplayProperties(QObject* parent, bool isWorkingCopy);
    ~GlobalDisplayProperties() override;

    bool getPickingRender() const { return pickingRender_; }
    bool getSketchMode() const { return sketchMode_; }

public slots:
    void setPickingRender(bool on);
    void setSketchMode(bool on);

signals:
    void pickingRenderChanged(bool on);
    void sketchModeChanged(bool on);

private:
    bool pickingRender_ = false;
    bool sketchMode_ = false;
};

} // namespace morvel3d
