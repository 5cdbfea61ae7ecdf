#pragma once
// The identity a kernel program may offer: the names the GUI shows and the
// code that prefixes the suffixes of its files.

#include <QString>

namespace morvel {

class IIdent {
public:
    virtual ~IIdent() = default;
    virtual QString getName() const = 0;
    virtual QString getHostCode() const = 0;
    virtual QString getFolderName() const = 0;
    virtual QString getTitleText() const = 0;
    virtual QString getExtensionCode() const = 0;
    // 1 alpha, 2 beta, anything else a release.
    virtual int getBuildKind() const = 0;
};

} // namespace morvel
