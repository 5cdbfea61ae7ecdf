/*
 * Implements the generic editor whose virtual methods the special kinds override. The kernel
 * element is held as a plain pointer that may be null, so the name and the copy test it first; the
 * label built by addControls takes its text from that same name.
 */
#include "brandol/GuiRangeElement.h"

#include "vessik/IRangeElement.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

namespace morvel3d {

GuiRangeElement::GuiRangeElement(IRangeElement* element, QObject* parent) : QObject(parent), element_(element) {}

GuiRangeElement::~GuiRangeElement() = default;

GuiRangeElement* GuiRangeElement::create(IRangeElement* element, QObject* parent) const {
    return new GuiRangeElement(element, parent);
}

void GuiRangeElement::addControls(QWidget* parent) {
    if (!parent) return;
    auto* label = new QLabel(getName(), parent);
    label->setObjectName(QStringLiteral("elementName"));
    // Without a layout the label is still a child of parent, which deletes it.
    if (parent->layout()) parent->layout()->addWidget(label);
}

QIcon GuiRangeElement::getIcon() const { return QIcon(QStringLiteral(":/Icons/addtorange.png")); }

QString GuiRangeElement::getName() const { return element_ ? element_->getName() : QString(); }

void GuiRangeElement::calculateDefault(IView*, morvel::IProgram*, bool) {}

void GuiRangeElement::copy(const IRangeElement* backup) {
    // Copying an element onto itself is skipped too, so elementModified always follows an actual
    // copy call.
    if (!element_ || !backup || backup == element_) return;
    element_->copy(backup);
    emit elementModified();
}

} // namespace morvel3d
