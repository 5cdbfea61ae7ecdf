#pragma once
// The kernel's settings as the GUI's option pages read them.

#include <QString>

namespace morvel {

class ISettings {
public:
    virtual ~ISettings() = default;
    virtual QString getCustomerTitle1() const = 0;
    virtual QString getCustomerTitle2() const = 0;
    virtual QString getJobTitle() const = 0;
    virtual bool getCaseSensitivity() const = 0;
    virtual bool getLog() const = 0;
    virtual QString getLogFile() const = 0;
    virtual bool getEcho() const = 0;
};

} // namespace morvel
