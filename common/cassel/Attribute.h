#pragma once
// The base of the attributes of plot items, legends and display
// properties: a named setting with an on/off switch and a colour, each of
// which the owner may mark as in use (shown in the controls, read from
// keywords). Attributes take their own command keywords (modify), give
// them back (getCommandSwitches), keep their settings in a save block
// (save, restore) and in the user settings (load, store), and build their
// controls (addControls). Every change emits its own signal, then changed()
// and renderRequired(); setting an equal value emits nothing. An attribute
// is an entity, so an item that makes it a child entity has it read,
// copied, saved and restored with itself.

#include "cassel/Entity.h"

#include <QColor>

class QDataStream;
class QSettings;
class QWidget;

namespace morvel {
class IParse;
}

namespace morvel3d {

class AttributeWidget;

class Attribute : public Entity {
    Q_OBJECT

public:
    explicit Attribute(QObject* parent = nullptr);
    ~Attribute() override;

    const QString& getName() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    bool getBool() const { return on_; }
    bool getUsesBool() const { return usesBool_; }
    void setUsesBool(bool uses) { usesBool_ = uses; }
    const QColor& getColor() const { return color_; }
    bool getUsesColor() const { return usesColor_; }
    void setUsesColor(bool uses) { usesColor_ = uses; }
    // Two switches of the owner's own meaning, kept and copied.
    bool getOption(int index) const;
    void setOption(int index, bool on);

    // Keywords: "on" or "off" (when the switch is in use), "color" name.
    // Returns whether anything was taken.
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    // Copies the settings of an attribute of the same class (not the name,
    // parent or connections).
    void copy(const Entity* other) override;
    // Own block, class name and version from the class.
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    // Keys under the group key inside the settings' current group.
    virtual void load(QSettings& settings, const QString& key);
    virtual void store(QSettings& settings, const QString& key) const;
    // An attribute widget titled name on parent (added to its layout when it
    // has one) with the switch and colour tools in use; returns it so that
    // a subclass adds its own tools.
    virtual AttributeWidget* addControls(QWidget* parent, const QString& name);
    // The controls under the attribute's name.
    AWList addControls(QWidget* parent) override;

public slots:
    void setBool(bool on);
    void setColor(const QColor& color);

signals:
    void boolChanged(bool on);
    void colorChanged(const QColor& color);

protected:
    // Emits changed() and renderRequired().
    void announce();
    // Name and version of the block (save, restore) and what is in it
    // after the base's fields.
    virtual QString blockName() const { return QStringLiteral("Attribute"); }
    virtual quint32 blockVersion() const { return 1; }
    virtual void saveFields(QDataStream&) const {}
    virtual void restoreFields(QDataStream&, quint32) {}

private:
    QString name_;
    bool on_ = true;
    bool usesBool_ = true;
    QColor color_ = Qt::black;
    bool usesColor_ = true;
    bool options_[2] = {false, false};
};

} // namespace morvel3d
