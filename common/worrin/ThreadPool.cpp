#include "worrin/ThreadPool.h"

#include "gorsk/Exception.h"

#include <chrono>
#include <system_error>

namespace morvel {

ThreadPool* ThreadPool::global_ = nullptr;
void (*ThreadPool::beforeThreadStart_)(uint32_t) = nullptr;

ThreadPool* ThreadPool::createGlobal(uint32_t n) {
    if (!global_)
        global_ = new ThreadPool(n);
    else if (global_->getNumberOfThreads() != n)
        global_->setNumberOfThreads(n);
    return global_;
}

void ThreadPool::destroyGlobal() {
    delete global_;
    global_ = nullptr;
}

ThreadPool::ThreadPool(uint32_t threads) { setNumberOfThreads(threads); }

ThreadPool::~ThreadPool() { stopThreads(); }

void ThreadPool::setNumberOfThreads(uint32_t n) {
    stopThreads();
    services_.assign(n, ThreadService());
    quit_ = false;
    generation_ = 0;
    threads_.reserve(n);
    for (uint32_t k = 1; k <= n; ++k) {
        try {
            if (beforeThreadStart_) beforeThreadStart_(k);
            threads_.emplace_back(&ThreadPool::worker, this, k);
        } catch (const std::system_error&) {
            // Threads 1 to k - 1 wait for work; stop them before the pool shrinks.
            stopThreads();
            services_.clear();
            throw Exception("Unable to start worker thread %1 of %2", k, n);
        }
    }
}

void ThreadPool::stopThreads() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
}

void ThreadPool::startAll() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = uint32_t(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
}

bool ThreadPool::waitTillAllDone(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (timeoutMs == kNoTimeout) {
        done_.wait(lock, [this] { return running_ == 0; });
        return true;
    }
    return done_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return running_ == 0; });
}

void ThreadPool::checkForErrors() {
    std::exception_ptr e;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(e, error_);
    }
    if (e) std::rethrow_exception(e);
}

void ThreadPool::worker(uint32_t number) {
    uint64_t seen = 0;
    for (;;) {
        ThreadObject* object = nullptr;
        uint32_t count = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
            if (quit_) return;
            seen = generation_;
            object = services_[number - 1].object();
            count = uint32_t(services_.size()) + 1;
        }
        std::exception_ptr failure;
        if (object) {
            try {
                object->run(number, count);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The worker lets go of its failure inside the lock, so the caller that
            // takes it from error_ holds the only reference.
            if (failure && !error_) error_ = std::move(failure);
            failure = nullptr;
            if (--running_ == 0) done_.notify_all();
        }
    }
}

} // namespace morvel
