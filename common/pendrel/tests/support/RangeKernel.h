#pragma once
// A kernel program for the range tests: range element kinds that hold every
// object (offered as the kernel's registry when asked for) and the
// project's named ranges ("RangeListProject").

#include "vessik/IRangeElement.h"
#include "vessik/Range.h"
#include "vessik/RangeElementRegistry.h"
#include "vessik/RangeList.h"

#include "FakeProgram.h"

#include <QStringList>

#include <utility>

namespace testsupport {

// A kind by name with its negation; a created one is not negated.
class RangeKind : public morvel3d::IRangeElement {
public:
    explicit RangeKind(QString name) : name_(std::move(name)) {}
    QString getName() const override { return name_; }
    bool getNot() const override { return not_; }
    void setNot(bool on) override { not_ = on; }
    IRangeElement* create() const override { return new RangeKind(name_); }
    void copy(const IRangeElement* other) override {
        if (const auto* k = dynamic_cast<const RangeKind*>(other)) not_ = k->not_;
    }
    void destroy() override { delete this; }
    bool contains(const morvel::IThing*) const override { return true; }

private:
    QString name_;
    bool not_ = false;
};

struct RangeKernel {
    // The kinds are offered only withKinds; the named ranges are empty ones.
    RangeKernel(const QStringList& kindNames, const QStringList& rangeNames, bool withKinds = true) {
        for (const QString& k : kindNames)
            kinds.add(new RangeKind(k));
        if (withKinds) program.offer<morvel3d::IRangeElementRegistry>(&kinds);
        program.registerInterface("RangeListProject", static_cast<morvel3d::IRangeList*>(&named), true);
        for (const QString& r : rangeNames)
            named.add(static_cast<const morvel3d::IRange&>(morvel3d::Range(r)));
    }
    FakeProgram program;
    morvel3d::RangeElementRegistry kinds;
    morvel3d::RangeList named;
};

} // namespace testsupport
