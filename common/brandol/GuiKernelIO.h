#pragma once
// The GUI's ends of the kernel's input and output: the input object gives a
// kernel program the user's answers, the output object turns its messages
// into signals the main window shows. One of each per process, made by the
// framework application.

#include "morvel/IKernelOutput.h"

#include <QObject>

namespace morvel3d {

class GuiKernelInput : public QObject {
    Q_OBJECT

public:
    static GuiKernelInput* global_;
    explicit GuiKernelInput(QObject* parent = nullptr);
    ~GuiKernelInput() override;
};

class GuiKernelOutput : public QObject, public morvel::IKernelOutput {
    Q_OBJECT

public:
    static GuiKernelOutput* global_;
    explicit GuiKernelOutput(QObject* parent = nullptr);
    ~GuiKernelOutput() override;

    void information(const QString& text) override { emit informationSignal(text); }
    void warning(const QString& text) override { emit warningSignal(text); }
    void error(const QString& text) override { emit errorSignal(text); }
    void progress(int percent, const QString& text) override { emit progressSignal(percent, text); }
    void waitNotice(const QString& text) override { emit waitNoticeSignal(!text.isEmpty(), text); }

signals:
    void informationSignal(QString text);
    void warningSignal(QString text);
    void errorSignal(QString text);
    void progressSignal(int percent, QString text);
    void waitNoticeSignal(bool show, QString text);
};

} // namespace morvel3d
