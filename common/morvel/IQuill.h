#pragma once
// The kernel's scripting language as the GUI sees it: its names (for the
// editor's highlighting) and its parsing switches.

#include <QStringList>
#include <QtGlobal>

class QObject;

namespace morvel {

// One symbol of the scripting language: whether it is defined, and its
// kind (2: a function).
class IQuillValue;

class IQuillSymbol {
public:
    virtual ~IQuillSymbol() = default;
    virtual bool isValid() const = 0;
    virtual int getKind() const = 0;
    // A function's argument count, its arguments and its call (the
    // interpreter runs it; the symbol object stays as it is).
    virtual int getArgumentCount() const { return 0; }
    virtual void setArgument(int index, IQuillValue* value) const {
        (void)index;
        (void)value;
    }
    virtual void run() const {}
};

// A value of the scripting language made for a call.
class IQuillValue {
public:
    virtual ~IQuillValue() = default;
    virtual void setHandle(quint64 handle) = 0;
    // Gives the value back to the interpreter; the pointer is gone after.
    virtual void release() = 0;
};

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

    // The interpreter's signals (addedSymbol (QString) when a symbol is
    // defined), when it has any.
    virtual QObject* getQObject() { return nullptr; }
    // The names of the symbols of a kind (2: functions).
    virtual QStringList getSymbolNames(bool sorted, int kind) const {
        (void)sorted;
        (void)kind;
        return {};
    }
    // The symbol of a name ("@" and a function's name), or null.
    virtual const IQuillSymbol* findSymbol(const QString& name) const {
        (void)name;
        return nullptr;
    }
    // A new value for a call, or null.
    virtual IQuillValue* createValue(int kind, int flags) {
        (void)kind;
        (void)flags;
        return nullptr;
    }
};

} // namespace morvel
