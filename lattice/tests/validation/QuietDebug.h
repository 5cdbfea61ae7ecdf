#pragma once
// Swallows the library's debug lines and the time loop's timing report
// (standard output) while it lives: the validation models' runs print only
// their tables.

#include <QtGlobal>

#include <iostream>
#include <sstream>

struct QuietDebug {
    QuietDebug() {
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        report = std::cout.rdbuf(nowhere.rdbuf());
    }
    ~QuietDebug() {
        std::cout.rdbuf(report);
        qInstallMessageHandler(previous);
    }
    QuietDebug(const QuietDebug&) = delete;
    QuietDebug& operator=(const QuietDebug&) = delete;

    QtMessageHandler previous = nullptr;
    std::ostringstream nowhere;
    std::streambuf* report = nullptr;
};
