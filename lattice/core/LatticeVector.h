#pragma once
// A standard vector of entity pointers that also knows the process domain of
// the model it belongs to. A new vector takes the domain from the installed
// source (core/ProcessDomain.h) when that domain is initialised; otherwise
// it has none. Copies keep the domain of their original.

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"

#include <vector>

template <typename T> class LatticeVector : public std::vector<T> {
public:
    using std::vector<T>::vector;

    LatticeVector() = default;
    LatticeVector(const LatticeVector&) = default;
    LatticeVector(LatticeVector&&) = default;
    LatticeVector& operator=(const LatticeVector&) = default;
    LatticeVector& operator=(LatticeVector&&) = default;

    // Frees the pointer storage only; the elements belong to their pools.
    virtual ~LatticeVector() = default;
    // Notifications that the sequence changed; containers that keep a chunk
    // plan drop it.
    virtual void elementsChanged() {}
    virtual void orderChanged() {}
    virtual void setDomain(morvelxd::IMPIDomain* domain) { domain_ = domain; }

    morvelxd::IMPIDomain* domain() const { return domain_; }

protected:
    static morvelxd::IMPIDomain* initialisedDomain() {
        morvelxd::IMPIDomain* d = morvellattice::defaultProcessDomain();
        return d && d->isInitialized() ? d : nullptr;
    }

    morvelxd::IMPIDomain* domain_ = initialisedDomain();
};
