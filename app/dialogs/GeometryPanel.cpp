/*
 * Enables, captions and limits the shared geometry widgets to suit a shape. A shape's code is its
 * position in one list of names, which serves both directions of the conversion as well as the
 * combo. The panel keeps no state of its own: the set-ups act on the widgets it points to, which
 * is why they can be const. typeChanged builds on the box set-up and then switches the fields by
 * type.
 */
#include "GeometryPanel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

namespace {

// Spelt as the program has always shown it.
const QStringList& shapeNames() {
    // The order fixes the codes kept in records, and the combo's text is matched against these
    // names, so neither may change alone.
    static const QStringList names = QStringLiteral("Retangular,Cylinder,Triangular").split(QLatin1Char(','));
    return names;
}

constexpr double largestWidth = 10000000;

} // namespace

// An unknown or empty name falls back to 0, the box; "Cylinder" gives 1.
int GeometryPanel::shapeCodeFromName(const QString& name) {
    const int code = int(shapeNames().indexOf(name));
    return code < 0 ? 0 : code;
}

QString GeometryPanel::shapeName(int code) {
    return code >= 0 && code < shapeNames().size() ? shapeNames().at(code) : QString();
}

// Adds to what the combo already holds. The triangle comes last, so leaving it out does not shift
// the other entries.
void GeometryPanel::fillShapes(bool withTriangle) const {
    for (const QString& name : shapeNames())
        if (withTriangle || !name.contains(QLatin1String("Triangular"))) shape->addItem(name);
}

void GeometryPanel::showShape(int code) const {
    shape->setCurrentIndex(shape->findText(shapeName(code), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void GeometryPanel::setRectangularShape(bool infinitePlane) const {
    widthLbl->setEnabled(!infinitePlane);
    width->setEnabled(!infinitePlane);
    heightLbl->setEnabled(true);
    thickness->setEnabled(true);
    enableTrianglePoints(false);
    heightLbl->setText(QStringLiteral("Thickenss/Height (H)"));
    widthLbl->setText(QStringLiteral("Width (W)"));
    // Lifts the limit that the cylinder puts on the same field.
    width->setMaximum(largestWidth);
    picture->setPixmap(QPixmap(QStringLiteral(":/hf/cubeexcavation.bmp")));
}

void GeometryPanel::setCylinderShape() const {
    for (QWidget* w : std::initializer_list<QWidget*>{widthLbl, width, heightLbl, thickness})
        w->setEnabled(true);
    enableTrianglePoints(false);
    heightLbl->setText(QStringLiteral("Diameter (D)"));
    widthLbl->setText(QStringLiteral("Arc (a)"));
    // The field now holds an angle in degrees. The spin box cuts a larger value at once: 500
    // becomes 360, and going back to the box does not restore it.
    width->setMaximum(360);
    picture->setPixmap(QPixmap(QStringLiteral(":/hf/cylinder.bmp")));
}

void GeometryPanel::setTriangularShape() const {
    for (QWidget* w : std::initializer_list<QWidget*>{widthLbl, width, heightLbl, thickness})
        w->setEnabled(false);
    picture->setPixmap(QPixmap(QStringLiteral(":/hf/triangle.bmp")));
    enableTrianglePoints(true);
}

void GeometryPanel::enableTrianglePoints(bool on) const {
    for (QWidget* w : trianglePoints)
        w->setEnabled(on);
}

// Goes by the combo's text and treats the box as a closed volume, with its width enabled.
void GeometryPanel::applyShownShape() const {
    switch (shapeCodeFromName(shape->currentText())) {
    case 1:
        setCylinderShape();
        break;
    case 2:
        setTriangularShape();
        break;
    default:
        setRectangularShape(false);
        break;
    }
}

void GeometryPanel::typeChanged(int t) const {
    if (t == 0) {
        showShape(0);
        // Follows showShape so that the plane's set-up has the last word if a slot on the combo
        // reacts to the new selection.
        setRectangularShape(true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{lengthLbl, length, widthLbl, width, shapeLbl, shape})
        w->setEnabled(t != 0);
    // Off for either kind of type; applyShownShape or setUpShape turns the points on again for a
    // triangle.
    enableTrianglePoints(false);
}

// A code outside 0 to 2 changes nothing.
void GeometryPanel::setUpShape(int code, bool infinitePlane) const {
    if (code == 2) setTriangularShape();
    if (code == 1) setCylinderShape();
    if (code == 0) setRectangularShape(infinitePlane);
}

void GeometryPanel::setUnitTitles(bool fieldUnits) const {
    reference->setTitle(fieldUnits ? QStringLiteral("Reference point (ft) and orientation (degree)")
                                   : QStringLiteral("Reference point (m) and orientation (degree)"));
    geometry->setTitle(fieldUnits ? QStringLiteral("Geometry (ft)") : QStringLiteral("Geometry (m)"));
    triangle->setTitle(fieldUnits ? QStringLiteral("Triangle points (ft). Counter-clockwise direction")
                                  : QStringLiteral("Triangle points (m). Counter-clockwise direction"));
}
