#pragma once
// The options of one building of boreholes from a well trajectory: the name
// to build under, the depth method (measured depth or true vertical depth
// of the survey stations), the coordinate system, the start point (ft under
// field units, else m), a clockwise rotation about the vertical (degrees)
// and whether data built earlier is deleted first. The dialog changes no
// record; its caller reads the accessors after an accepted exec(). OK
// refuses an empty name and a name holding '-'.

#include "gorsk/Vector.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class WellBuildDlgClass;
}

class WellBuildDlg : public QDialog {
    Q_OBJECT

public:
    // start: east, north, top. The dialog has no parent.
    WellBuildDlg(bool fieldUnits, bool usesGlobalCoordinates, const DVect3& start, const QString& name);
    ~WellBuildDlg() override;

    QString name() const;
    // False: true vertical depth.
    bool useMeasureDepth() const;
    bool useGlobalCoordinates() const;
    // East, north, top.
    DVect3 startPoint() const;
    // Degrees, clockwise seen from above.
    double rotation() const;
    bool deleteBuiltData() const;

private:
    void saveAndClose();

private:
    std::unique_ptr<Ui::WellBuildDlgClass> ui_;
};
