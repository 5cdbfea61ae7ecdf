#pragma once
// The range in the range dialog: the union/intersection switch with its
// label ("Union of:", "Intersection of:"), the list of the elements, the
// range's name and "Save Project Range".

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

namespace morvel3d {

class GuiRange;
class IRangeElement;
class RangeElementList;
class TextEdit;

class RangeControl : public QFrame {
    Q_OBJECT

public:
    RangeControl(GuiRange* range, QWidget* parent = nullptr);

    RangeElementList* list() const { return list_; }
    QLabel* label() const { return label_; }
    QToolButton* unionButton() const { return unionButton_; }
    TextEdit* nameEdit() const { return nameEdit_; }
    QPushButton* saveButton() const { return save_; }

signals:
    void unionChanged(bool on);
    void nameChanged(const QString& name);
    void saveNamedRange();
    void selectedRangeElementChanged(morvel3d::IRangeElement* element);

public slots:
    void regenerateList();
    void setNot(morvel3d::IRangeElement* element, bool on);
    void setUnion(bool on);
    void setName(const QString& name);
    // The element at index becomes the selected one (none outside the
    // list).
    void selectElement(int index);

private slots:
    void internalUnionChange();

private:
    GuiRange* range_;
    RangeElementList* list_;
    QLabel* label_;
    QToolButton* unionButton_;
    TextEdit* nameEdit_;
    QPushButton* save_;
};

} // namespace morvel3d
