/*
 * Holds a list of texts and draws them centred on their positions, with the font from one
 * attribute and colours from another. The two attributes are members inserted as private child
 * entities, and their change signals are passed on as this item's own. Copying and saving cover
 * these attributes and leave the labels out, so the labels have to be added again afterwards.
 */
#include "cassel/DI2Labels.h"

#include "cassel/RenderTarget.h"
#include "cassel/SaveBlock.h"

#include <QDataStream>

namespace morvel3d {

DI2Labels::DI2Labels(QObject* parent) : Entity(parent) {
    text_.setName(QStringLiteral("Text"));
    list_.setName(QStringLiteral("Colors"));
    for (Entity* e : {static_cast<Entity*>(&text_), static_cast<Entity*>(&list_)}) {
        insertEntityPrivate(nullptr, e);
        // copy, save and restore below handle both attributes explicitly, hence the skip flags.
        e->setSkipOperation(SkipSave | SkipRestore | SkipCopy, true);
        connect(e, &Entity::changed, this, &Entity::changed);
        connect(e, &Entity::renderRequired, this, &Entity::renderRequired);
    }
}

DI2Labels::~DI2Labels() = default;

void DI2Labels::clear() { labels_.clear(); }

void DI2Labels::addLabel(const DVect3& position, const DVect3& anchor, const QString& text, int index) {
    labels_.push_back({position, anchor, text, index});
}

unsigned DI2Labels::render(RenderTarget* target, bool useAlpha, unsigned firstNumber) {
    // Labels are drawn in the pass without alpha and cannot be picked. They use up no numbers, so
    // firstNumber goes back unchanged and the items drawn next keep their numbering.
    if (!target || useAlpha || target->getPickingMode()) return firstNumber;
    if (text_.getUsesBool() && !text_.getBool()) return firstNumber;
    const QFont font = text_.getFont();
    for (const Label& l : labels_) {
        const int n = list_.size();
        // The double modulo brings negative indices into range: index -1 with 3 colours gives (-1
        // + 3) % 3 = 2. An empty list takes the text attribute's colour, which also avoids a
        // division by zero.
        target->setColor(n > 0 ? list_.getColor(((l.index % n) + n) % n) : text_.getColor(), 255);
        target->renderText(l.position, l.text, font, Qt::AlignHCenter | Qt::AlignVCenter);
    }
    return firstNumber;
}

DCube DI2Labels::getExtent() const {
    DCube extent;
    for (const Label& l : labels_)
        extent.expand(l.position);
    return extent;
}

void DI2Labels::copy(const Entity* other) {
    const auto* o = qobject_cast<const DI2Labels*>(other);
    if (!o || o == this) return;
    text_.copy(&o->text_);
    list_.copy(&o->list_);
}

void DI2Labels::save(QDataStream& stream) const {
    SaveBlock block(stream, 1, QStringLiteral("DI2Labels"));
    text_.save(stream);
    list_.save(stream);
}

void DI2Labels::restore(QDataStream& stream) {
    RestoreBlock block(stream, 1, QStringLiteral("DI2Labels"));
    text_.restore(stream);
    list_.restore(stream);
}

} // namespace morvel3d
