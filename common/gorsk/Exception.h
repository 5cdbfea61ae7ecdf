#pragma once
// Failures of the computation: a message text, optionally with numbered
// placeholders (%1, %2, ...) filled from the arguments.

#include "gorsk/Format.h"

#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(const char* message) : message_(message ? message : "") {}
    explicit Exception(const std::string& message) : message_(message) {}
    explicit Exception(const QString& message) : message_(message.toStdString()) {}

    // Exception("cluster %1 is too close to cluster %2", a, b)
    template <typename A0, typename... A>
    Exception(const char* message, const A0& a0, const A&... rest) : message_(formatPercent(message, a0, rest...)) {}

    const char* what() const noexcept override { return message_.c_str(); }
    QString message() const { return QString::fromStdString(message_); }

private:
    std::string message_;
};

// A run interrupted by the user.
class InterruptException : public Exception {
public:
    using Exception::Exception;
};
