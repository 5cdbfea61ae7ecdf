// The test kernel program: a kernel program the framework's kernel thread
// loads from the program's folder as "TestKernel.kernel9". It runs a small
// command language on the kernel thread through the command interface's
// channels:
//
//   echo TEXT     writes TEXT and a line break to the output
//   lines N       writes N numbered lines in a paged listing with a header
//   error TEXT    reports TEXT as an error (the command's result)
//   warn TEXT     reports TEXT as a warning
//   note TEXT     reports TEXT as information
//   prompt        asks "Go on?" with Yes,No and writes the answer
//   key           waits for a key and writes its code
//   plot WORDS    hands a PLOT command to the GUI
//   ask           asks a Yes/No message box through the user interface
//   poll          polls (ends the work once the program is done)
//   throw TEXT    fails the command loop with TEXT
//   changed       reports the model and the project changed
//   read PATH     announces PATH as a file the command reads
//   fail N PATH TEXT  reports TEXT as an error at line N of PATH
//   quit          ends the command loop
//
// What the environment says when the program is made: DRAVO_TEST_KERNEL_INIT
// "fail" makes initialize fail; DRAVO_TEST_KERNEL_STARTUP "quit" makes the
// start-up ask to quit; DRAVO_TEST_KERNEL_IDENT "none" offers no identity,
// else its build kind.
//
// Validation marks every line holding "bad": its column is where the word
// begins (1-based).

#include "brandol/Interface.h"

#include "core/DynamicLoader.h"

#include "gorsk/Exception.h"

#include "morvel/IIdent.h"
#include "morvel/IKernel.h"
#include "morvel/IKernelCommunication.h"
#include "morvel/IParse.h"
#include "morvel/IPollster.h"
#include "morvel/IProgram.h"
#include "morvel/ITextIO.h"
#include "morvel/IUserInterface.h"

#include <QIODevice>
#include <QMap>
#include <QObject>

#include <stdexcept>
#include <typeinfo>

namespace {

class Signals : public QObject {
    Q_OBJECT

signals:
    void pushInputItem(const char* type, QString name, bool start);
    void popInputItem(const char* type, QString name);
    void saveModelState(QString name);
    void restoreModelState(QString name);
    void resetModelState();
    void startProcessingFile(QString fullPathName, QString type);
    void modelChangedNotice(bool changed);
    void projectChangedNotice(bool changed);

public:
    void changed() {
        emit modelChangedNotice(true);
        emit projectChangedNotice(true);
    }
    void read(const QString& path) { emit pushInputItem("file", path, true); }
};

class Words : public morvel::IParse {
public:
    explicit Words(QStringList w) : words_(std::move(w)) {}
    QStringList words() const override { return words_; }

private:
    QStringList words_;
};

class TestKernel : public morvel::IProgram, public morvel::IKernel, public morvel::IIdent {
public:
    TestKernel(int build) : build_(build) {
        failInit_ = qgetenv("DRAVO_TEST_KERNEL_INIT") == "fail";
        quitAtStartup_ = qgetenv("DRAVO_TEST_KERNEL_STARTUP") == "quit";
        const QByteArray ident = qgetenv("DRAVO_TEST_KERNEL_IDENT");
        kind_ = ident.isEmpty() ? 2 : ident.toInt();
        if (ident != "none")
            interfaces_[QString::fromLatin1(typeid(morvel::IIdent).name())] = static_cast<morvel::IIdent*>(this);
    }

    // IProgram
    QString programName() const override { return QStringLiteral("testkernel"); }
    morvel::Extent3 emptyExtent() const override { return {}; }
    morvel::IKernel* kernel() override { return this; }
    morvel::IDXFReader* createIDXFReader() override { return nullptr; }
    void* findInterface(const QString& name) const override { return interfaces_.value(name, nullptr); }
    void registerInterface(const QString& name, void* p, bool) override { interfaces_[name] = p; }
    QStringList interfaceNames() const override { return interfaces_.keys(); }
    morvel::IKernel* getKernel() override { return this; }
    const morvel::IKernel* getKernel() const override { return this; }
    qint64 getCurrentStep() const override { return steps_; }
    void destroySelf() override { delete this; }

    // IKernel
    QObject* getQObject() override { return &signals_; }
    bool initialize(morvel::IKernelInput*, morvel::IKernelOutput*, morvel::IPollster* pollster) override {
        pollster_ = pollster;
        return failInit_;
    }
    void resetModel(bool) override {}
    void resetProject(bool) override {}
    void cleanModel() override {}
    void save(QIODevice*) override {}
    QString restore(QIODevice*, QTextStream*) override { return QString(); }
    QObject* getSignalSource() override { return &signals_; }
    void setUserInterface(morvel::IUserInterface* ui) override { ui_ = ui; }
    bool startup(const QStringList&) override { return quitAtStartup_; }
    bool processNext() override;
    bool run(const QString& line, morvel::ITextIO* text, morvel::IKernelCommunication* user);
    void addDocumentation(const QString& name, const QStringList&) override { documented_ << name; }
    bool modelChanged() const override { return false; }
    bool projectChanged() const override { return false; }
    int validateData(const QString& text, QString&, QList<int>& columns) override {
        columns.clear();
        int problems = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const int at = line.indexOf(QLatin1String("bad"));
            columns << at + 1;
            if (at >= 0) ++problems;
        }
        return problems;
    }

    // IIdent
    QString getName() const override { return QStringLiteral("Test Kernel"); }
    QString getHostCode() const override { return QStringLiteral("TK-%1").arg(build_); }
    QString getFolderName() const override { return QStringLiteral("TestKernel 9"); }
    QString getTitleText() const override { return QStringLiteral("[test kernel]"); }
    QString getExtensionCode() const override { return QStringLiteral("tk"); }
    int getBuildKind() const override { return kind_; }

private:
    void write(const QString& text) {
        const QByteArray bytes = text.toUtf8();
        morvel3d::Interface::textChannel()->getDevice()->write(bytes);
    }

    int build_;
    int kind_ = 2;
    bool failInit_ = false;
    bool quitAtStartup_ = false;
    qint64 steps_ = 0;
    Signals signals_;
    morvel::IPollster* pollster_ = nullptr;
    morvel::IUserInterface* ui_ = nullptr;
    QStringList documented_;
    QMap<QString, void*> interfaces_;
};

bool TestKernel::processNext() {
    morvel::ITextIO* text = morvel3d::Interface::textChannel();
    morvel::IKernelCommunication* user = morvel3d::Interface::userChannel();
    if (!text || !user) return true;
    const QString line = text->getInput(QStringLiteral("Dravo> "), QString());
    ++steps_;
    // a failed command is reported as its error, as an interpreter does;
    // the end of the program ("quit") and "throw" end the loop
    try {
        return run(line, text, user);
    } catch (const Exception& e) {
        if (QLatin1String(e.what()) == QLatin1String("quit")) throw;
        user->error(e.message(), 0, QString(), false);
    }
    return false;
}

bool TestKernel::run(const QString& line, morvel::ITextIO* text, morvel::IKernelCommunication* user) {
    const QString word = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    if (word == "echo") {
        write(rest + QLatin1Char('\n'));
    } else if (word == "lines") {
        text->paginationOn("lines");
        text->setHeader(true);
        write(QStringLiteral("Header\n"));
        text->setHeader(false);
        for (int i = 1; i <= rest.toInt(); ++i)
            write(QStringLiteral("line %1\n").arg(i));
        text->paginationOff();
    } else if (word == "warn") {
        user->warning(rest);
    } else if (word == "note") {
        user->information(rest);
    } else if (word == "error") {
        user->error(rest, 1, QStringLiteral("test"), true);
    } else if (word == "prompt") {
        write(QStringLiteral("answer %1\n")
                  .arg(user->prompt(QStringLiteral("Go on?"), QStringLiteral("Yes,No"), QStringLiteral("yn"), 0, 1)));
    } else if (word == "key") {
        write(QStringLiteral("key %1\n").arg(user->getKey()));
    } else if (word == "plot") {
        user->plotCommand(Words(rest.split(QLatin1Char(' '))));
    } else if (word == "ask") {
        const int answer = ui_ ? ui_->messageBox(QStringLiteral("Test"), QStringLiteral("Yes or no?"), 4) : -1;
        write(QStringLiteral("asked %1\n").arg(answer));
    } else if (word == "poll") {
        if (pollster_) pollster_->poll(false);
    } else if (word == "throw") {
        throw std::runtime_error(rest.toStdString());
    } else if (word == "changed") {
        signals_.changed();
    } else if (word == "read") {
        signals_.read(rest);
    } else if (word == "fail") {
        user->error(rest.section(QLatin1Char(' '), 2), rest.section(QLatin1Char(' '), 0, 0).toInt(),
                    rest.section(QLatin1Char(' '), 1, 1), false);
    } else if (word == "quit") {
        return true;
    } else {
        user->error(QStringLiteral("Unknown command %1").arg(word), 0, QString(), false);
    }
    return false;
}

void* create(int build, const char*) { return static_cast<morvel::IProgram*>(new TestKernel(build)); }

} // namespace

DRAVO_PLUGIN_ENTRY dravo_plugin_entry = {dynamic::entryMagic, "kernel", 9, create};

#include "TestKernel.moc"
