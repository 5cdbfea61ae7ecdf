#pragma once
// The kernel-module classes of the framework that the program object
// builds on: the framework kernel base with its changed flags, the kernel
// settings, the notice manager and the lists of named ranges. Each keeps
// its one instance in global_ while it lives.

#include "program/FrameworkInterfaces.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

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

class IRange {
public:
    virtual ~IRange() = default;
    virtual QString name() const = 0;
};

class Range : public IRange {
public:
    explicit Range(const QString& name = QString()) : name_(name) {}
    QString name() const override { return name_; }
    void setName(const QString& name) { name_ = name; }

private:
    QString name_;
};

// Named ranges in insertion order; owns them. Listeners are told after an
// element was added or removed.
class RangeList : public IRangeList {
public:
    using Listener = std::function<void()>;
    RangeList() = default;
    RangeList(const RangeList&) = delete;
    RangeList& operator=(const RangeList&) = delete;
    ~RangeList() override;

    Range* createRange(const QString& name) { return new Range(name); }
    void add(Range* range);
    // False when range is not in the list; destroy deletes it.
    bool remove(Range* range, bool destroy);
    void clear();
    int rangeCount() const override { return int(ranges_.size()); }
    IRange* findRangeWithName(const QString& name, bool caseSensitive) const override;
    Range* first() const { return ranges_.empty() ? nullptr : ranges_.front(); }
    void attach(Listener listener) { listeners_.push_back(std::move(listener)); }

protected:
    void notify();

private:
    std::vector<Range*> ranges_;
    std::vector<Listener> listeners_;
};

class RangeListNamed : public RangeList {
public:
    static RangeListNamed* global_;
    RangeListNamed();
    ~RangeListNamed() override;
};

} // namespace morvel3d
