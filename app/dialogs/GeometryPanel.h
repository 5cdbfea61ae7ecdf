#pragma once
// The placement and shape widgets that the seam and resolution-domain
// dialogs share: type (infinite plane or closed volume), reference point
// with dip and dip direction, a shape (box, cylinder, triangle) with its
// dimensions and the triangle's two further points, and its picture. Each
// dialog has its own widgets; the panel holds pointers to them and applies
// the same set-ups. Lengths are shown in the model's unit system.

#include <QString>

#include <array>

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QWidget;

struct GeometryPanel {
    // The panel over a form whose shared widgets carry the common names;
    // each form names its thickness field and triangle points itself.
    template <class Form>
    static GeometryPanel over(Form& f, QDoubleSpinBox* thickness, const std::array<QWidget*, 12>& points) {
        return {f.refPointAndOrientationGb,
                f.geometryGb,
                f.trianglePointsGb,
                f.shapeLbl,
                f.shapeCb,
                f.lengthLabel,
                f.lengthDsb,
                f.widthLbl,
                f.widthDsb,
                f.heightLbl,
                thickness,
                f.typePicture,
                points};
    }

    // Shape codes of the records: 0 box, 1 cylinder, 2 triangle.
    static int shapeCodeFromName(const QString& name);
    // The name of a code, empty for any other code.
    static QString shapeName(int code);

    // The shape names, the triangle left out when withTriangle is false.
    void fillShapes(bool withTriangle) const;
    // Selects the record's shape; none when the list lacks it.
    void showShape(int code) const;
    void setRectangularShape(bool infinitePlane) const;
    void setCylinderShape() const;
    void setTriangularShape() const;
    void enableTrianglePoints(bool on) const;
    // The set-up of the shape the combo shows (an empty one is a box).
    void applyShownShape() const;
    // The geometry part of a change to type t (0 infinite plane).
    void typeChanged(int t) const;
    // The set-up of a record's shape once it is loaded.
    void setUpShape(int code, bool infinitePlane) const;
    void setUnitTitles(bool fieldUnits) const;

    QGroupBox* reference = nullptr;
    QGroupBox* geometry = nullptr;
    QGroupBox* triangle = nullptr;
    QLabel* shapeLbl = nullptr;
    QComboBox* shape = nullptr;
    QLabel* lengthLbl = nullptr;
    QDoubleSpinBox* length = nullptr;
    QLabel* widthLbl = nullptr;
    QDoubleSpinBox* width = nullptr;
    QLabel* heightLbl = nullptr;
    QDoubleSpinBox* thickness = nullptr;
    QLabel* picture = nullptr;
    std::array<QWidget*, 12> trianglePoints{}; // the six fields and their labels
};
