#pragma once
// The kernel's range: see IRange.h. Copies copy the elements.

#include "vessik/IRange.h"

#include <vector>

namespace morvel3d {

class Range : public IRange {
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

private:
    void clearElements();

    QString name_;
    bool union_ = true;
    std::vector<IRangeElement*> elements_;
};

} // namespace morvel3d
