#pragma once
// Questions a kernel program on the kernel thread asks the user through the
// GUI; each call blocks until the answer is there.

#include <QString>
#include <QVariant>

namespace morvel {

class IUserInterface {
public:
    virtual ~IUserInterface() = default;
    virtual QVariant notify(const QVariant& a, const QVariant& b, const QVariant& c) = 0;
    // type: 0 Abort/Retry/Ignore, 2 OK/Cancel, 3 Retry/Cancel, 4 Yes/No,
    // 5 Yes/No/Cancel, any other OK; the number of the button pressed.
    virtual int messageBox(const QString& caption, const QString& text, int type) = 0;
    // The text entered; empty when cancelled.
    virtual QString inputBox(const QString& message, const QString& starting) = 0;
};

} // namespace morvel
