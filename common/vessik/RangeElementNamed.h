#pragma once
// The element "Project Range": the things of a named range of a list, found
// by its name (without regard to case) at each test, so that it follows
// the named range as it is replaced. A name the list does not hold, or a
// loop of named ranges, contains nothing.

#include "vessik/IRangeElement.h"

namespace morvel3d {

class IRangeList;

class RangeElementNamed : public IRangeElement {
public:
    static QString kindName() { return QStringLiteral("Project Range"); }

    explicit RangeElementNamed(const IRangeList* list, const QString& rangeName = QString())
        : list_(list), rangeName_(rangeName) {}

    QString getName() const override { return kindName(); }
    bool getNot() const override { return not_; }
    void setNot(bool on) override { not_ = on; }
    IRangeElement* create() const override { return new RangeElementNamed(list_); }
    void copy(const IRangeElement* other) override;
    void destroy() override { delete this; }
    bool contains(const morvel::IThing* thing) const override;
    QString getRangeName() const override { return rangeName_; }
    const IRange* findRange() const override;
    void setRangeName(const QString& name) { rangeName_ = name; }

private:
    ~RangeElementNamed() override = default;

    const IRangeList* list_;
    QString rangeName_;
    bool not_ = false;
    mutable bool testing_ = false;
};

} // namespace morvel3d
