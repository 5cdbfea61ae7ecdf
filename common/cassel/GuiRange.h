#pragma once
// The range of a plot item on the GUI side: owns a kernel range (vessik
// Range) and announces each change of it. Its type code is the kind of
// thing the item draws (the key of its range plot item in the
// PlotItemRegistry); isIn tests a thing of the model.
//
// addElement (name, info) makes an element of the kind named: "Project
// Range" stands for the project's named range called info (the program's
// "RangeListProject" list); other kinds come from the kernel's element
// registry (IRangeElementRegistry, found by its type name). Both are looked
// up under a program claim; a kind nobody offers gives -1.

#include "vessik/IRangeElement.h"

#include <QMetaType>
#include <QObject>
#include <QString>

namespace morvel {
class IThing;
}

namespace morvel3d {

class IRange;
class Range;

class GuiRange : public QObject {
    Q_OBJECT

public:
    explicit GuiRange(QObject* parent = nullptr);
    // A copy of other's range and type code, without a parent.
    GuiRange(const GuiRange& other);
    ~GuiRange() override;
    // Takes other's range (name, union switch, copies of its elements) and
    // type code and announces the name, the switch and the new list.
    GuiRange& operator=(const GuiRange& other);

    quint32 getType() const { return type_; }
    void setType(quint32 type) { type_ = type; }
    IRange* getIRange() const;
    QString getName() const;
    bool getUnion() const;
    int getNumberOfElements() const;
    // Null outside the list.
    IRangeElement* getIRangeElement(int index) const;
    // The position of the new element, -1 when its kind is not offered.
    int addElement(const QString& name, const QString& info);
    bool removeElement(int index);
    // Sets the element's "not" switch and announces it; nothing for an
    // element outside the list.
    void setNot(IRangeElement* element, bool on);
    // Whether the thing is in the range; a range without elements holds
    // every thing, a null one included; with elements a null thing is out.
    bool isIn(const morvel::IThing* thing) const;

public slots:
    void setName(const QString& name);
    void setUnion(bool on);

signals:
    void nameChanged(const QString& name);
    void unionChanged(bool on);
    // An element was added at index.
    void elementChanged(morvel3d::IRangeElement* element, int index);
    // The list changed; the argument is the new count.
    void elementListChanged(int count);
    // Before elements are removed or replaced (removeElement, operator=):
    // whoever holds one lets go of it now.
    void aboutToChangeElements();
    void notChanged(morvel3d::IRangeElement* element, bool on);

private:
    Range* range_;
    quint32 type_ = 0;
};

} // namespace morvel3d

Q_DECLARE_METATYPE(morvel3d::IRangeElement*)
