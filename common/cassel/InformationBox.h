#pragma once
// The box that shows the properties of an object picked on a plot page:
// rows of a label and a text, numbers written with format g and precision
// 6, vectors as "(x, y, z)". The type manager fills it for the object it is
// given (TypeManagerBase::fillInformationBox); the box remembers that
// object.

#include "cassel/PickObject.h"

#include <QDialog>

class QBoxLayout;
class QTreeWidget;

namespace morvel3d {

class InformationBox : public QDialog {
    Q_OBJECT

public:
    explicit InformationBox(QWidget* parent = nullptr);
    ~InformationBox() override;

    void addEntry(const QString& label, const QString& text);
    void addEntry(const QString& label, double value);
    void addVector(const QString& label, double x, double y, double z);
    void addVector(const QString& label, const DVect3& v) { addVector(label, v.x(), v.y(), v.z()); }
    // A row of a label, the widgets (null ones skipped) and a text after
    // them; the box takes the widgets.
    void addGeneral(const QString& label, const QList<QWidget*>& widgets, const QString& text);
    int entryCount() const;
    // The widgets of a row of addGeneral (0 for other rows).
    int entryWidgetCount(int row) const;
    QString entryLabel(int row) const;
    QString entryText(int row) const;

    // The object shown; setPickObject only remembers it.
    const PickObject& getPickObject() const { return pick_; }
    virtual void setPickObject(const PickObject& pick);
    // Removes the rows; the object stays.
    virtual void clear();
    // The row above the rows, for tools a derived box puts in front.
    QBoxLayout* toolLayout() const { return tools_; }

    static QString number(double value) { return QString::number(value, 'g', 6); }

private:
    PickObject pick_;
    QBoxLayout* tools_;
    QTreeWidget* rows_;
};

} // namespace morvel3d
