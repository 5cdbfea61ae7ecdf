#pragma once
// The model-input form as the crack items' controls read it, by name: the
// form is the widget of class HfGui (none before the main window builds
// it), its controls are found by object name.

class QAbstractButton;
class QWidget;

namespace inputformlink {

// The model-input form, or null.
QWidget* form();
// Its check button of that object name, or null.
QAbstractButton* button(const char* name);

} // namespace inputformlink
