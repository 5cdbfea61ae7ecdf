#pragma once
// The kernel's range element whose test is a scripting function given by
// name. Its QObject (IRangeElement::getQObject) announces
// functionNameChanged (QString) when the name changes.

#include <QString>

namespace morvel3d {

class IRangeElementQuill {
public:
    virtual ~IRangeElementQuill() = default;
    virtual QString getFunctionName() const = 0;
    virtual void setFunctionName(const QString& name) = 0;
};

} // namespace morvel3d
