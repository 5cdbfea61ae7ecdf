#pragma once
// The model-input form as the sub-lattice items see it: found among the
// application's windows by its signal allowApertureChangeCbxToggled(bool),
// its check boxes by object name. Null, and the boxes false, while no form
// exists (tests, the console).

class QCheckBox;
class QWidget;

namespace SbInputForm {

QWidget* form();
// The form's check box of that object name; null without one.
QCheckBox* checkBox(const char* objectName);
// Whether that box exists and is checked.
bool isChecked(const char* objectName);

} // namespace SbInputForm
