/*
 * Keeps a switch, a colour and two options, and carries them through commands, copies, save
 * blocks, user settings and controls. A subclass calls these methods first and then treats its own
 * fields; for save blocks it overrides saveFields and restoreFields instead, which run inside the
 * block opened here. The setters store before they emit, and ignore equal values, which also ends
 * the round trip between an attribute and its control.
 */
#include "cassel/Attribute.h"

#include "cassel/AttributeTools.h"
#include "cassel/AttributeWidget.h"
#include "cassel/ColorButton.h"
#include "cassel/SaveBlock.h"

#include "morvel/IParse.h"

#include <QDataStream>
#include <QSettings>

namespace morvel3d {

Attribute::Attribute(QObject* parent) : Entity(parent) {}

Attribute::~Attribute() = default;

bool Attribute::getOption(int index) const { return index >= 0 && index < 2 && options_[index]; }

void Attribute::setOption(int index, bool on) {
    // An index other than 0 or 1 is ignored, and a change emits nothing.
    if (index >= 0 && index < 2) options_[index] = on;
}

void Attribute::announce() {
    emit changed();
    emit renderRequired();
}

void Attribute::setBool(bool on) {
    if (on == on_) return;
    on_ = on;
    emit boolChanged(on);
    announce();
}

void Attribute::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit colorChanged(color);
    announce();
}

bool Attribute::modify(morvel::IParse& parse) {
    bool any = false;
    for (;;) {
        bool on = false;
        // Takes words in any order until one is not its own, and leaves that one to the subclass.
        // A switch or colour not in use is not tried, so its words stay unread as well. When a
        // word is repeated the last one holds.
        if (usesBool_ && parse.readOnOff(&on)) {
            setBool(on);
            any = true;
            continue;
        }
        if (usesColor_ && parse.matchKeyword(QStringLiteral("color"))) {
            setColor(colorutil::requireColor(parse));
            any = true;
            continue;
        }
        return any;
    }
}

QStringList Attribute::getCommandSwitches() const {
    QStringList words;
    if (usesBool_) words << (on_ ? QStringLiteral("on") : QStringLiteral("off"));
    if (usesColor_) words << QStringLiteral("color") << colorutil::getName(color_);
    return words;
}

void Attribute::copy(const Entity* entity) {
    const auto* other = qobject_cast<const Attribute*>(entity);
    // A null entity or one that is not an attribute fails the cast and changes nothing. Another
    // attribute class passes, and then just these shared settings are copied.
    if (!other || other == this) return;
    usesBool_ = other->usesBool_;
    usesColor_ = other->usesColor_;
    options_[0] = other->options_[0];
    options_[1] = other->options_[1];
    setBool(other->on_);
    setColor(other->color_);
}

AWList Attribute::addControls(QWidget* parent) { return {addControls(parent, name_)}; }

void Attribute::save(QDataStream& stream) const {
    SaveBlock block(stream, blockVersion(), blockName());
    // restore reads these four in the same order, and the subclass's fields follow them.
    stream << on_ << color_ << options_[0] << options_[1];
    saveFields(stream);
}

void Attribute::restore(QDataStream& stream) {
    RestoreBlock block(stream, blockVersion(), blockName());
    bool on = on_;
    QColor color = color_;
    stream >> on >> color >> options_[0] >> options_[1];
    // On a failed read the switch and colour keep their values and restoreFields is not called.
    if (stream.status() != QDataStream::Ok) return;
    setBool(on);
    setColor(color);
    // The block's version lets the subclass leave out fields that an earlier version does not
    // hold.
    restoreFields(stream, block.version());
}

void Attribute::load(QSettings& settings, const QString& key) {
    settings.beginGroup(key);
    // Writes the members directly, so no signal is emitted. A missing key falls back to the
    // current value, and an invalid colour is dropped.
    on_ = settings.value(QStringLiteral("on"), on_).toBool();
    const QColor c = settings.value(QStringLiteral("color"), color_).value<QColor>();
    if (c.isValid()) color_ = c;
    settings.endGroup();
}

void Attribute::store(QSettings& settings, const QString& key) const {
    settings.beginGroup(key);
    settings.setValue(QStringLiteral("on"), on_);
    settings.setValue(QStringLiteral("color"), color_);
    settings.endGroup();
}

AttributeWidget* Attribute::addControls(QWidget* parent, const QString& name) {
    setName(name);
    auto* w = AttributeWidget::addRow(name, parent);
    if (usesBool_) {
        w->addBoolTool(on_);
        w->boolConnect(this, SLOT(setBool(bool)), SIGNAL(boolChanged(bool)));
    }
    if (usesColor_) {
        ColorButton* button = w->addColorTool(color_);
        // Connected both ways: a picked colour reaches setColor, whose signal sets the button, and
        // a colour set by a command shows on the button too.
        connect(button, &ColorButton::colorChanged, this, &Attribute::setColor);
        connect(this, &Attribute::colorChanged, button, &ColorButton::setColor);
    }
    return w;
}

} // namespace morvel3d
