#pragma once
// The joint conditions a joint-property form offers: the model's names in
// their order, then "User Defined", the condition whose strengths the user
// types. A condition's name carries its friction coefficient (the tangent of
// the friction angle) in brackets, as in "Medium (0.50)".

#include <QString>

class QComboBox;

namespace morvellattice {
class ModelData;
}

QString userDefinedText();

// The model's joint conditions in order, then "User Defined"; the first is
// current. Without a model only "User Defined".
void fillJointConditions(QComboBox& combo, const morvellattice::ModelData* model);

// The friction angle in degrees of a condition: atan(c) * 180 / 3.1416, c the
// characters after the first "(" up to the next ")" (to the end when no ")"
// follows) read as a number; c is 0 without a "(" or when it is no number.
double conditionFrictionAngle(const QString& condition);
