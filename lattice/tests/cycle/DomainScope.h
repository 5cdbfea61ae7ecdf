#pragma once
// Hands a process domain to the lattice facade for the life of the scope
// (the facade is made for the scope when none runs, leaving the worker pool
// as the test set it); a single process again when it ends. The domain
// stays the caller's: it must outlive the scope.

#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"
#include "worrin/ThreadPool.h"

#include <memory>

namespace facadetest {

class DomainScope {
public:
    explicit DomainScope(morvelxd::IMPIDomain* domain) {
        if (!morvellattice::LatticeInterface::me_) {
            own_ = std::make_unique<morvellattice::LatticeInterface>();
            restorePool();
        }
        morvellattice::LatticeInterface::me_->setMPIDomain(domain);
    }
    ~DomainScope() {
        if (morvellattice::LatticeInterface::me_) morvellattice::LatticeInterface::me_->setMPIDomain(nullptr);
        if (own_) {
            own_.reset(); // deletes the pool with the facade
            restorePool();
        }
    }
    DomainScope(const DomainScope&) = delete;
    DomainScope& operator=(const DomainScope&) = delete;

private:
    void restorePool() const {
        if (poolThreads_ == 0)
            morvel::ThreadPool::destroyGlobal();
        else
            morvel::ThreadPool::createGlobal(poolThreads_);
    }

    uint32_t poolThreads_ = morvel::ThreadPool::global_ ? morvel::ThreadPool::global_->getNumberOfThreads() : 0;
    std::unique_ptr<morvellattice::LatticeInterface> own_;
};

} // namespace facadetest
