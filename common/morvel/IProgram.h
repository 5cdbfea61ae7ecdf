#pragma once
// The kernel program as the GUI framework holds it: the engine's program
// object, or a kernel program loaded by the framework's kernel thread. Its
// other interfaces are found by the run-time type name of their class
// (findInterface<T>).

#include <QString>
#include <QStringList>

#include <limits>
#include <typeinfo>

namespace morvel {

class IKernel;
class IDXFReader;

// An axis-aligned box; empty when a lower bound exceeds its upper bound.
struct Extent3 {
    double lower[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::max()};
    double upper[3] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                       -std::numeric_limits<double>::max()};
    bool isEmpty() const { return lower[0] > upper[0] || lower[1] > upper[1] || lower[2] > upper[2]; }
};

class IProgram {
public:
    virtual ~IProgram() = default;
    virtual QString programName() const = 0;
    virtual Extent3 emptyExtent() const = 0;
    virtual IKernel* kernel() = 0;
    virtual IDXFReader* createIDXFReader() = 0;
    // The registered interface of that name, or null.
    virtual void* findInterface(const QString& name) const = 0;
    // Registers pointer under name; an existing name throws Exception
    // "Interface name "<name>" is already registered." when throwIfPresent,
    // else keeps the first entry.
    virtual void registerInterface(const QString& name, void* pointer, bool throwIfPresent) = 0;
    virtual QStringList interfaceNames() const = 0;

    // The kernel part of the program (the framework's name for kernel()).
    virtual IKernel* getKernel() = 0;
    virtual const IKernel* getKernel() const = 0;
    // The step the program has reached; -1 when it keeps no count.
    virtual qint64 getCurrentStep() const = 0;
    // Deletes the program object (it may live in a library of its own).
    virtual void destroySelf() = 0;
};

// The interface of type T the program registered under T's type name.
template <class T> T* findInterface(const IProgram* program) {
    return program ? static_cast<T*>(program->findInterface(QString::fromLatin1(typeid(T).name()))) : nullptr;
}

} // namespace morvel
