#pragma once
// The framework kernel: the QObject through which the framework's kernel
// thread would drive the engine, with the signals its input items, model
// states and processed files announce. Its IKernel operations that carry no
// meaning in this system answer fixed values.

#include "program/FrameworkModules.h"

namespace morvel3d {

class Kernel : public KernelBase, public morvel::ITextInput, public morvel::IKernel {
    Q_OBJECT

public:
    Kernel();
    ~Kernel() override;

    QObject* getQObject() override { return this; }
    bool initialize(morvel::IKernelInput* input, morvel::IKernelOutput* output,
                    morvel::IPollster* pollster) override = 0;
    void resetModel(bool) override {}
    void resetProject(bool) override {}
    QObject* getSignalSource() override { return this; }
    // No command loop runs in this system: nothing is stored, the start-up
    // asks for no quit and every command request returns at once.
    void setUserInterface(morvel::IUserInterface*) override {}
    bool startup(const QStringList&) override { return false; }
    bool processNext() override { return true; }
    void addDocumentation(const QString&, const QStringList&) override {}
    bool modelChanged() const override { return KernelBase::modelChanged(); }
    bool projectChanged() const override { return KernelBase::projectChanged(); }

    void emitPushInputItem(const char* type, const QString& name, bool start) { emit pushInputItem(type, name, start); }
    void emitPopInputItem(const char* type, const QString& name) { emit popInputItem(type, name); }
    void emitSaveModelState(const QString& name) { emit saveModelState(name); }
    void emitRestoreModelState(const QString& name) { emit restoreModelState(name); }
    void emitResetModelState() { emit resetModelState(); }
    void emitStartProcessingFile(const QString& path, const QString& type) { emit startProcessingFile(path, type); }
    void emitStopProcessingFile(const QString& path, const QString& type) { emit stopProcessingFile(path, type); }

signals:
    void pushInputItem(const char* type, QString name, bool start);
    void popInputItem(const char* type, QString name);
    void saveModelState(QString name);
    void restoreModelState(QString name);
    void resetModelState();
    void startProcessingFile(QString fullPathName, QString type);
    void stopProcessingFile(QString fullPathName, QString type);
    void modelChangedNotice(bool changed);
    void projectChangedNotice(bool changed);
};

} // namespace morvel3d
