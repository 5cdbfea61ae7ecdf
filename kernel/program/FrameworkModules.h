#pragma once
// The kernel-module classes of the framework that the program object
// builds on: the framework kernel base with its changed flags, the kernel
// settings, the notice manager and the lists of named ranges. Each keeps
// its one instance in global_ while it lives.

#include "program/FrameworkInterfaces.h"
#include "vessik/RangeList.h"

#include <QObject>
#include <QString>

namespace morvel3d {

class KernelBase : public QObject {
    Q_OBJECT

public:
    static KernelBase* global_;
    explicit KernelBase(morvel::IKernelInput* input);
    ~KernelBase() override;

    bool modelChanged() const { return modelChanged_; }
    bool projectChanged() const { return projectChanged_; }
    void setProjectChanged(bool changed = true) { projectChanged_ = changed; }
    bool autoTestMode() const { return false; }
    morvel::IKernelInput* kernelInput() const { return input_; }

private:
    morvel::IKernelInput* input_;
    bool modelChanged_ = false;
    bool projectChanged_ = false;
};

// The kernel's settings: no titles, case-insensitive, no log, no echo.
class Settings : public morvel::ISettings {
public:
    static Settings* global_;
    Settings();
    ~Settings() override;

    QString getCustomerTitle1() const override { return QString(); }
    QString getCustomerTitle2() const override { return QString(); }
    QString getJobTitle() const override { return QString(); }
    bool getCaseSensitivity() const override { return false; }
    bool getLog() const override { return false; }
    QString getLogFile() const override { return QString(); }
    bool getEcho() const override { return false; }
};

class NoticeManager : public morvel::INoticeManager {
public:
    static NoticeManager* global_;
    NoticeManager();
    ~NoticeManager() override;
};

class RangeListNamed : public RangeList {
public:
    static RangeListNamed* global_;
    RangeListNamed();
    ~RangeListNamed() override;
};

} // namespace morvel3d
