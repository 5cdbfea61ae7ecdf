#pragma once
// The kernel's scripting language as the GUI sees it: its names (for the
// editor's highlighting) and its parsing switches.

#include <QStringList>

namespace morvel {

class IQuill {
public:
    virtual ~IQuill() = default;
    // Each name may carry a prefix before a blank; functions end in their
    // argument list "(...)".
    virtual QStringList getNameList() const = 0;
    // 1: case-sensitive definitions.
    virtual int getCaseSensitivityMode() const = 0;
    virtual bool getSafeConversion() const = 0;
    virtual bool getAutoCreate() const = 0;
    virtual bool getIntConversion() const = 0;
};

} // namespace morvel
