/*
 * Builds the objects around the kernel thread, joins their signals and passes calls on to them.
 * Commands go to the text channel, start-up, shutdown and documentation calls to the kernel, and
 * kernel signals are relayed as signals of this object, so GUI code can connect here alone. The
 * static queries go through instance_, which the constructor sets and the destructor clears, and
 * give a default when it is null.
 */
#include "GuiInterface.h"

#include "GuiKernel.h"
#include "GuiKernelCommunication.h"
#include "GuiProgram.h"
#include "GuiTextIO.h"

#include "cassel/ProgramAccess.h"

#include "gorsk/Format.h"

#include "morvel/IProgram.h"

#include <QAction>
#include <QWidget>

namespace morvel3d {

GuiInterface* GuiInterface::instance_ = nullptr;

GuiPollster::GuiPollster(GuiProgram* programAccess) : access_(programAccess) {}

void GuiPollster::poll(bool flag) {
    // Lives until poll returns, so checkQuit() runs within its scope. access_ is a QPointer and
    // turns null if the program object is deleted first.
    AllowAccess window;
    if (access_ && !flag) access_->checkQuit();
}

GuiInterface::GuiInterface(QObject* parent) : Interface(parent) {
    instance_ = this;
    access_ = new GuiProgram(this);
    kernel_ = new GuiKernel(this);
    kernel_->setProgramAccess(access_);
    // Queued, so the relay runs later from this object's event loop and not inside the kernel's
    // emit.
    connect(kernel_, &GuiKernel::startupSignal, this, &GuiInterface::startupSignal, Qt::QueuedConnection);
    connect(kernel_, &GuiKernel::quitSignal, this, &GuiInterface::quitSignal);
    connect(kernel_, &GuiKernel::pushInputItem, this, &GuiInterface::pushInputItem);
    connect(kernel_, &GuiKernel::popInputItem, this, &GuiInterface::popInputItem);
    connect(kernel_, &GuiKernel::saveModelState, this, &GuiInterface::saveModelState);
    connect(kernel_, &GuiKernel::restoreModelState, this, &GuiInterface::restoreModelState);
    connect(kernel_, &GuiKernel::resetModelState, this, &GuiInterface::resetModelState);
    connect(kernel_, &GuiKernel::startProcessingFile, this, &GuiInterface::startProcessingFile);
    connect(kernel_, &GuiKernel::modelChanged, this, &GuiInterface::modelChanged);
    connect(kernel_, &GuiKernel::projectChanged, this, &GuiInterface::projectChanged);
    textIO_ = new GuiTextIO(access_, this);
    connect(textIO_, &GuiTextIO::processingSignal, this, &GuiInterface::processingSignal, Qt::QueuedConnection);
    communication_ = new GuiKernelCommunication(this, access_);
    // Direct, so the flush runs in the emitting thread and is finished before the emit returns.
    connect(communication_, &GuiKernelCommunication::flush, textIO_, &GuiTextIO::flushOutput, Qt::DirectConnection);
    // the error is the running command's: it is taken on the kernel thread,
    // before the kernel asks for the next command
    connect(communication_, &GuiKernelCommunication::errorSignal, textIO_, &GuiTextIO::setLastError,
            Qt::DirectConnection);
    connect(communication_, &GuiKernelCommunication::errorSignal, this, &GuiInterface::errorNotice);
    pollster_ = new GuiPollster(access_);
    // Comes last because the base gets both channels at once and they must exist by then.
    setChannels(textIO_, communication_);
}

GuiInterface::~GuiInterface() {
    // The kernel is shut down before anything it was given is deleted, and the base's channels are
    // cleared before their objects go. access_ is deleted last, as the pollster, the communication
    // object, the text channel and the kernel were all handed it.
    if (kernel_) kernel_->shutdown(QString());
    setChannels(nullptr, nullptr);
    delete pollster_;
    delete communication_;
    delete textIO_;
    delete kernel_;
    delete access_;
    if (instance_ == this) instance_ = nullptr;
}

bool GuiInterface::startKernel(QThread::Priority priority) { return kernel_ && kernel_->startThread(priority); }

// Hands the kernel the channels and the pollster; like the other start-up steps it returns false
// when there is no kernel.
bool GuiInterface::initializeKernel() { return kernel_ && kernel_->initialize(textIO_, communication_, pollster_); }

bool GuiInterface::launchKernel(const QStringList& startupList) { return kernel_ && kernel_->launch(startupList); }

void GuiInterface::doPushCommand(const QString& text, QObject* receiver, const char* slot, quintptr id) {
    if (textIO_) textIO_->pushCommand(text, receiver, slot, id);
}

QString GuiInterface::doSendCommand(const QString& text) {
    // Without a text channel the caller gets the text "Invalid" as the reply, not an empty string.
    return textIO_ ? textIO_->sendCommand(text) : QStringLiteral("Invalid");
}

void GuiInterface::shutdown(const QString& error) {
    if (kernel_) kernel_->shutdown(error);
}

void GuiInterface::addDocumentation(const QString& reference, const QStringList& list) {
    if (kernel_) kernel_->addDocumentation(reference, list);
}

void GuiInterface::addDocumentation(const QString& fileName) {
    if (kernel_) kernel_->addDocumentationFile(fileName);
}

bool GuiInterface::isProcessing() {
    return instance_ && instance_->textIO_ ? instance_->textIO_->isProcessing() : false;
}

void GuiInterface::connectProcessingAction(QAction* action) {
    if (!instance_ || !action) return;
    // Sets the present state first, since the signal reports only later changes. The signal's true
    // means busy, which is why it drives setDisabled; the connection ends by itself when the
    // action is deleted.
    action->setEnabled(!instance_->textIO_ || !isProcessing());
    connect(instance_, &GuiInterface::processingSignal, action, &QAction::setDisabled);
}

void GuiInterface::connectProcessingWidget(QWidget* widget) {
    if (!instance_ || !widget) return;
    widget->setDisabled(isProcessing());
    connect(instance_, &GuiInterface::processingSignal, widget, &QWidget::setDisabled);
}

QString GuiInterface::quoteArgument(const QString& text) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        // Adds the character once more before the normal append, so say "hi" becomes "say ""hi"""
        // and a single backslash becomes two.
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) quoted += c;
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QString GuiInterface::getTitleText() {
    return instance_ && instance_->kernel_ ? instance_->kernel_->titleText() : QString();
}

QString GuiInterface::getExtension(const QString& suffix) {
    return (instance_ && instance_->kernel_ ? instance_->kernel_->extensionCode() : QString()) + suffix;
}

QString GuiInterface::getFolderName() {
    return instance_ && instance_->kernel_ ? instance_->kernel_->folderName() : QString();
}

QStringList GuiInterface::getDataFileFilters() {
    // With a kernel code of ab the first pattern is *.abdat; without a kernel the code is empty
    // and it reads *.dat.
    return {qformatPercent("*.%1", getExtension(QStringLiteral("dat"))),
            QStringLiteral("*.dat"),
            QStringLiteral("*.qul"),
            qformatPercent("*.%1", getExtension(QStringLiteral("qul"))),
            QStringLiteral("*.dvr"),
            qformatPercent("*.%1", getExtension(QStringLiteral("dvr")))};
}

quint64 GuiInterface::getCurrentStep() {
    if (!instance_ || !instance_->kernel_) return 0;
    morvel::IProgram* program = instance_->kernel_->program();
    GuiProgram* access = instance_->kernel_->programAccess();
    // The step is read only while the access object holds the same program as the kernel;
    // otherwise the answer is 0.
    if (!program || !access || access->program() != program) return 0;
    const qint64 step = program->getCurrentStep();
    // Negative steps become 0 before the cast, which would turn -1 into 18446744073709551615.
    return step > 0 ? quint64(step) : 0;
}

} // namespace morvel3d
