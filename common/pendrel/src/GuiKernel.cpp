#include "GuiKernel.h"

#include "GuiProgram.h"
#include "MorvelApplication.h"
#include "TimedLocker.h"

#include "brandol/GuiSettings.h"
#include "brandol/Win32.h"

#include "cassel/ProgramAccess.h"
#include "cassel/Utility.h"

#include "core/DynamicLoader.h"

#include "morvel/IIdent.h"
#include "morvel/IKernel.h"
#include "morvel/IProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <stdexcept>

namespace morvel3d {

GuiKernel* GuiKernel::global_ = nullptr;

namespace {

// Runs a body step, turning its failure into a load-error text.
template <typename F> QString failureOf(F&& step) {
    try {
        step();
    } catch (const Exception& e) {
        return QString::fromUtf8(e.what());
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown Exception in kernelThreadLoad.");
    }
    return QString();
}

} // namespace

GuiKernel::GuiKernel(QObject* parent) : QThread(parent) {
    qRegisterMetaType<const char*>("const char*");
    global_ = this;
}

GuiKernel::~GuiKernel() {
    if (global_ == this) global_ = nullptr;
    if (access_) access_->setDone();
    // the program's waits are released: its loop ends at its next check
    if (isRunning()) wait();
    if (program_) {
        program_->destroySelf();
        program_ = nullptr;
    }
}

QString GuiKernel::titleText() {
    TIMED_LOCK(mutex_);
    return titleText_;
}

QString GuiKernel::extensionCode() {
    TIMED_LOCK(mutex_);
    return extensionCode_;
}

QString GuiKernel::folderName() {
    TIMED_LOCK(mutex_);
    return folderName_;
}

morvel::IProgram* GuiKernel::program() {
    TIMED_LOCK(mutex_);
    return program_;
}

bool GuiKernel::isStarted() {
    TIMED_LOCK(mutex_);
    return started_;
}

QString GuiKernel::loadError() {
    TIMED_LOCK(mutex_);
    return loadError_;
}

bool GuiKernel::reportLoadError() {
    if (loadError_.isEmpty()) return false;
    MorvelApplication::forwardToMessageHandler(QtCriticalMsg, loadError_);
    QWidget* centre = Application::global_ ? Application::global_->getCenterWidget() : nullptr;
    QMessageBox::critical(centre, Application::getDialogTitle(), loadError_, QMessageBox::Ok);
    return true;
}

bool GuiKernel::startThread(QThread::Priority priority) {
    TIMED_LOCK(mutex_);
    start(priority);
    if (!kernelCondition_.wait(&mutex_, timeoutMs_))
        throw Exception("30 second timeout reached waiting for kernel startup!.");
    return !reportLoadError();
}

bool GuiKernel::initialize(morvel::ITextIO* textIO, morvel::IKernelCommunication* communication,
                           morvel::IPollster* pollster) {
    TIMED_LOCK(mutex_);
    textIO_ = textIO;
    communication_ = communication;
    pollster_ = pollster;
    guiCondition_.wakeOne();
    if (!kernelCondition_.wait(&mutex_, timeoutMs_))
        throw Exception("30 second timeout reached waiting for kernel initialization!");
    const bool failed = reportLoadError();
    if (!failed) new GuiSettings(this);
    return !failed;
}

bool GuiKernel::launch(const QStringList& startupList) {
    TIMED_LOCK(mutex_);
    if (&startupList != &startupList_) startupList_ = startupList;
    guiCondition_.wakeOne();
    if (!kernelCondition_.wait(&mutex_, timeoutMs_))
        throw Exception("30 second timeout reached waiting for kernel startup!");
    const bool failed = reportLoadError();
    if (!failed) started_ = true;
    return !failed;
}

void GuiKernel::addDocumentation(const QString& name, const QStringList& lines) {
    if (isStarted()) {
        ClaimProgram claim(ProgramAccess::noTimeout);
        if (morvel::IProgram* p = claim.program())
            if (const morvel::IKernel* k = p->getKernel())
                const_cast<morvel::IKernel*>(k)->addDocumentation(name, lines);
        return;
    }
    if (morvel::IProgram* p = program())
        if (morvel::IKernel* k = p->getKernel()) k->addDocumentation(name, lines);
}

void GuiKernel::addDocumentationFile(const QString& fileName) {
    addDocumentation(fileName, utility::getFileContents(fileName));
}

void GuiKernel::run() {
    try {
        body();
    } catch (const std::exception& e) {
        win32::recordExceptionInformation(
            e, QStringLiteral("Engine"),
            MorvelApplication::instance ? MorvelApplication::instance->getMajorVersion() : 0,
            MorvelApplication::instance ? MorvelApplication::instance->getMinorVersion() : 0, false,
            MorvelApplication::autotestLogPath().toUtf8());
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(-1); }, Qt::QueuedConnection);
    } catch (...) {
        const std::runtime_error e("Unknown exception");
        win32::recordExceptionInformation(e, QStringLiteral("Engine"), 0, 0, false,
                                          MorvelApplication::autotestLogPath().toUtf8());
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(-1); }, Qt::QueuedConnection);
    }
}

void GuiKernel::loadStage() {
    if (!guiCondition_.wait(&mutex_, timeoutMs_))
        throw Exception("30 second timeout waiting for GUI in kernel initialize!");
    if (!program_) throw Exception("Program instance not created!.");
    if (!textIO_ || !communication_ || !pollster_) throw Exception("Essential interface not specified.");
    if (!ProgramAccess::instance()) throw Exception("No GuiProgram instance created.");
    morvel::IKernel* kernel = program_->getKernel();
    if (!kernel || kernel->initialize(nullptr, nullptr, pollster_)) throw Exception("Kernel failed to initialize.");
    ProgramAccess::instance()->setProgram(program_);
    QString suffix = QStringLiteral("Alpha");
    if (const auto* ident = morvel::findInterface<morvel::IIdent>(program_)) {
        titleText_ = ident->getTitleText();
        folderName_ = ident->getFolderName();
        extensionCode_ = ident->getExtensionCode();
        const int kind = ident->getBuildKind();
        suffix = kind == 1 ? QStringLiteral("Alpha") : kind == 2 ? QStringLiteral("Beta") : QString();
    }
    if (MorvelApplication::instance) MorvelApplication::instance->setVersionSuffix(suffix);
    QObject* source = kernel->getSignalSource();
    if (!source) return;
    connect(source, SIGNAL(pushInputItem(const char*, QString, bool)), this,
            SIGNAL(pushInputItem(const char*, QString, bool)), Qt::QueuedConnection);
    connect(source, SIGNAL(popInputItem(const char*, QString)), this, SIGNAL(popInputItem(const char*, QString)),
            Qt::QueuedConnection);
    connect(source, SIGNAL(saveModelState(QString)), this, SIGNAL(saveModelState(QString)), Qt::QueuedConnection);
    connect(source, SIGNAL(restoreModelState(QString)), this, SIGNAL(restoreModelState(QString)), Qt::QueuedConnection);
    connect(source, SIGNAL(resetModelState()), this, SIGNAL(resetModelState()), Qt::QueuedConnection);
    connect(source, SIGNAL(startProcessingFile(QString, QString)), this, SIGNAL(startProcessingFile(QString, QString)),
            Qt::QueuedConnection);
    connect(source, SIGNAL(modelChangedNotice(bool)), this, SIGNAL(modelChanged(bool)), Qt::QueuedConnection);
    connect(source, SIGNAL(projectChangedNotice(bool)), this, SIGNAL(projectChanged(bool)), Qt::QueuedConnection);
}

void GuiKernel::body() {
    win32::setThreadName(QStringLiteral("KERN"));
    {
        TIMED_LOCK(mutex_);
        loadError_ = failureOf([this] {
            MorvelApplication* app = MorvelApplication::instance;
            const QString name = app ? app->getName() : QString();
            const int version = app ? app->getMajorVersion() : 0;
            const int build = app ? app->getBuild() : 0;
            // kernel programs load only from the program's own folder
            const QString file = dynamic::expandPattern(name, QLatin1String(libraryKind), version);
            const QFileInfo path(QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(file));
            program_ = static_cast<morvel::IProgram*>(
                dynamic::createInstance(path, QLatin1String(libraryKind), version, build, QString()));
        });
        connect(this, &GuiKernel::quitSignal, this, &GuiKernel::shutdown, Qt::QueuedConnection);
        kernelCondition_.wakeOne();
        if (loadError_.isEmpty()) {
            loadError_ = failureOf([this] { loadStage(); });
            if (!loadError_.isEmpty() && program_) {
                program_->destroySelf();
                program_ = nullptr;
            }
            kernelCondition_.wakeOne();
        }
        if (loadError_.isEmpty()) {
            if (!guiCondition_.wait(&mutex_, timeoutMs_))
                loadError_ = QStringLiteral("30 second timeout waiting for GUI during kernel startup!");
            kernelCondition_.wakeOne();
        }
        if (!loadError_.isEmpty()) return;
    }
    if (access_) access_->setKernelActive(true);
    morvel::IKernel* kernel = program_ ? program_->getKernel() : nullptr;
    if (access_) {
        access_->allowAccess();
        access_->reclaimAccess();
    }
    if (program_ && kernel) {
        try {
            bool quit = kernel->startup(startupList_);
            if (access_) {
                access_->allowAccess();
                access_->reclaimAccess();
            }
            emit startupSignal();
            while (!quit)
                quit = kernel->processNext();
        } catch (const std::exception& e) {
            emit quitSignal(QString::fromUtf8(e.what()));
        } catch (...) {
            emit quitSignal(QStringLiteral("unknown error"));
        }
    }
    if (access_) {
        access_->setKernelActive(false);
        access_->setDone();
    }
    {
        TIMED_LOCK(mutex_);
        if (program_) {
            program_->destroySelf();
            program_ = nullptr;
        }
        started_ = false;
    }
    emit quitSignal(QString());
}

void GuiKernel::shutdown(const QString& error) {
    if (!error.isEmpty()) QMessageBox::critical(nullptr, tr("Fatal Error"), error, QMessageBox::Ok);
    if (access_) access_->setDone();
    if (!program()) return;
    for (int i = 0; i < 100 && !wait(100); ++i)
        QCoreApplication::processEvents();
}

} // namespace morvel3d
