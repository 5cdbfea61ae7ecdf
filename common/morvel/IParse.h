#pragma once
// A command line as the kernel parsed it, handed to the GUI for GUI and
// PLOT commands.

#include <QStringList>

namespace morvel {

class IParse {
public:
    virtual ~IParse() = default;
    // The words of the command, the command word first.
    virtual QStringList words() const = 0;
};

} // namespace morvel
