#pragma once
// The type manager: by the type identifier of a picked object (its kind)
// it tells whether the object has a position and can be queried, and fills
// information boxes for it. The base knows no types of its own; the
// program's manager adds the kernel's. The newest manager is the global
// one.

#include "cassel/PickObject.h"

#include <QObject>

class QToolButton;
class QWidget;

namespace morvel3d {

class InformationBox;

class TypeManagerBase : public QObject {
    Q_OBJECT

public:
    static TypeManagerBase* global_;
    explicit TypeManagerBase(QObject* parent = nullptr);
    ~TypeManagerBase() override;

    virtual bool supportsPosition(unsigned type) const;
    virtual bool supportsQuery(unsigned type) const;
    // The object's position as the picking found it.
    virtual DVect3 getPosition(const PickObject& pick) const;
    // When the type supports a query: a box of createInformationBox, filled
    // and shown modally, then destroyed.
    virtual void query(QWidget* parent, const PickObject& pick);
    // Whether an object of a type can stand for one of another type.
    virtual bool canConvert(unsigned from, unsigned to) const;
    virtual PickObject convert(const PickObject& pick, unsigned to) const;
    // A button that queries the object when pressed, or null.
    virtual QToolButton* createTypeButton(QWidget* parent, const PickObject& pick);
    virtual InformationBox* createInformationBox(QWidget* parent);
    // Clears the box and writes "Type:", "ID:" and, when the type has one,
    // "Position:", then makes the object the box's (setPickObject).
    virtual void fillInformationBox(InformationBox* box, const PickObject& pick);
};

} // namespace morvel3d
