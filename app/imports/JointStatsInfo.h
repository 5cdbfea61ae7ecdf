#pragma once
// The properties of one joint that its file leaves out (a truncated DFN
// joint): joint condition or user-defined strengths, dilation, and whether
// the answers hold for the following joints of the file.

#include <QDialog>
#include <QString>
#include <memory>

namespace morvellattice {
class ModelData;
}
namespace Ui {
class JointStatsInfoClass;
}

class JointStatsInfo : public QDialog {
    Q_OBJECT

public:
    JointStatsInfo(morvellattice::ModelData* model, QWidget* parent = nullptr);
    ~JointStatsInfo() override;

    // Titles the dialog with the joint's number and takes the previous
    // answers as the results; the widgets are not changed.
    void setJointData(int number, const QString& description, double tensileStrength, double friction, double cohesion,
                      double dilationAngle, double zeroDilationSlip);

    QString description;
    double tensileStrength = 0.0;
    double friction = 0.0;
    double cohesion = 0.0;
    double dilationAngle = 0.0;
    double zeroDilationSlip = 0.0;
    bool applyToNextJoints = false;
    int jointNumber = 0;

private slots:
    void acceptEntries();
    void applyChosenDescription(int index);

private:
    void applyDescription(const QString& text);

    std::unique_ptr<Ui::JointStatsInfoClass> ui_;
};
