#pragma once
// The kernel's user-defined data as the GUI reads it: three lists of
// objects (scalars, vectors, symmetric tensors), each object with its
// thing (identity and range tests), a location, a value, group names by
// slot and extra values by index. Each list gives its notice codes, the
// type identifier of its objects in picks and its kernel type name. The
// GUI finds each list by the type name of its interface class.

#include "gorsk/IThing.h"
#include "gorsk/SymTensor.h"
#include "gorsk/Vector.h"

#include <QString>

namespace morvel3d {

class IUDExtraValue {
public:
    virtual ~IUDExtraValue() = default;
    virtual bool isNumber() const = 0;
    virtual double toNumber() const = 0;
    virtual QString toText() const = 0;
};

class IUDProperties {
public:
    virtual ~IUDProperties() = default;
    // Null when the object has no extra at that index.
    virtual const IUDExtraValue* getExtra(unsigned index) const = 0;
    // Empty when the object has no group in that slot.
    virtual QString getGroupName(unsigned slot) const = 0;
};

class IUDLocation {
public:
    virtual ~IUDLocation() = default;
    virtual DVect3 getPosition() const = 0;
};

// An object of a list whose values are V.
template <class V> class IUDElement {
public:
    virtual ~IUDElement() = default;
    virtual const morvel::IThing* getThing() const = 0;
    virtual const IUDProperties* getProperties() const = 0;
    virtual const IUDLocation* getLocation() const = 0;
    // The next object of the same list, or null.
    virtual const IUDElement* getNext() const = 0;
    virtual V getValue() const = 0;
    // The 64-bit identifier of the object (its thing's).
    virtual quint64 getID() const = 0;
};

template <class V> class IUDList {
public:
    using Element = IUDElement<V>;
    virtual ~IUDList() = default;
    // Null when the list is empty.
    virtual const Element* getFirst() const = 0;
    // Null when no object has that identifier.
    virtual const Element* findByID(quint64 id) const = 0;
    virtual quint32 getExtraNotice() const = 0;
    virtual quint32 getGroupNotice() const = 0;
    virtual quint32 getListNotice() const = 0;
    virtual quint32 getValueNotice() const = 0;
    virtual quint32 getTypeID() const = 0;
    virtual QString getKernelTypeName() const = 0;
};

class IUDScalarList : public IUDList<double> {};
class IUDVectorList : public IUDList<DVect3> {};
class IUDTensorList : public IUDList<SymTensor> {};

} // namespace morvel3d
