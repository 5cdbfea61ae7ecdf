/*
 * Fills a combo with joint conditions and works out a friction angle from the number in a
 * condition's name.
 */
#include "JointConditions.h"

#include "model/ModelData.h"

#include <QComboBox>

#include <cmath>

QString userDefinedText() { return QStringLiteral("User Defined"); }

void fillJointConditions(QComboBox& combo, const morvellattice::ModelData* model) {
    combo.clear();
    if (model)
        for (const std::string& name : model->jointConditions)
            combo.addItem(QString::fromStdString(name));
    combo.addItem(userDefinedText());
    combo.setCurrentIndex(0);
}

double conditionFrictionAngle(const QString& condition) {
    const int open = condition.indexOf(QLatin1Char('('));
    double coefficient = 0.0;
    if (open >= 0) {
        // For "Medium (0.50)" open is 7 and close is 12, so mid(8, 4) gives "0.50" and the angle
        // is about 26.565 degrees.
        const int close = condition.indexOf(QLatin1Char(')'), open + 1);
        coefficient = condition.mid(open + 1, close < 0 ? -1 : close - open - 1).toDouble();
    }
    // 3.1416 for pi, as the conditions' angles have always been shown
    return std::atan(coefficient) * 180.0 / 3.1416;
}
