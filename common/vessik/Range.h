#pragma once
// The kernel's range: see IRange.h. Copies copy the elements. As a thing
// (in its list's container signals) it has type IRange::typeCode and
// converts to IRange.

#include "vessik/IRange.h"

#include "gorsk/IThing.h"

#include <vector>

namespace morvel3d {

class Range : public IRange, public morvel::IThing {
public:
    explicit Range(const QString& name = QString()) : name_(name) {}
    Range(const Range& other);
    Range& operator=(const Range& other);
    ~Range() override;

    QString getName() const override { return name_; }
    void setName(const QString& name) override { name_ = name; }
    // The name, as the kernel's own lists ask for it.
    QString name() const { return name_; }
    bool getUnion() const override { return union_; }
    void setUnion(bool on) override { union_ = on; }
    int getNumberOfElements() const override { return int(elements_.size()); }
    IRangeElement* getElement(int index) const override;
    int addElement(IRangeElement* element) override;
    bool removeElement(int index) override;
    void copy(const IRange& other) override;
    bool isIn(const morvel::IThing* thing) const override;
    bool isRecursive() const override;

    const morvel::IThing* getIThing() const override { return this; }
    morvel::IThing* getIThing() override { return this; }
    uint32_t getType() const override { return typeCode; }
    const char* getTypeName() const override { return "Range"; }
    const void* convertToType(uint32_t type) const override {
        return type == typeCode ? static_cast<const IRange*>(this) : nullptr;
    }
    DVect3 getLocation() const override { return {}; }

private:
    void clearElements();

    QString name_;
    bool union_ = true;
    std::vector<IRangeElement*> elements_;
};

} // namespace morvel3d
