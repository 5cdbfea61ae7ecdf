#pragma once
// "Test Sub-lattice zone activation": switches the sub-lattice zones inside
// the box spanned by two corners on or off and redraws the plots. The
// corners (in the model's length unit as typed) are kept for the program
// run and shown by the next opening.

#include "gorsk/Vector.h"

#include <QDialog>

#include <memory>

namespace Ui {
class ActivateZoneDlgClass;
}

class ActivateZoneDlg : public QDialog {
    Q_OBJECT

public:
    explicit ActivateZoneDlg(bool fieldUnits);
    ~ActivateZoneDlg() override;

    // Shared by every instance, never saved.
    static DVect3 zoneCorner0;
    static DVect3 zoneCorner1;

public slots:
    void setX0(double v) { zoneCorner0.x() = v; }
    void setY0(double v) { zoneCorner0.y() = v; }
    void setZ0(double v) { zoneCorner0.z() = v; }
    void setX1(double v) { zoneCorner1.x() = v; }
    void setY1(double v) { zoneCorner1.y() = v; }
    void setZ1(double v) { zoneCorner1.z() = v; }
    void setActive(bool active) { active_ = active; }
    // Activates (or deactivates) the zones in the box; stays open with a
    // warning when none was found.
    void accept() override;

private:
    std::unique_ptr<Ui::ActivateZoneDlgClass> ui_;
    bool active_ = true;
    bool fieldUnits_;
};
