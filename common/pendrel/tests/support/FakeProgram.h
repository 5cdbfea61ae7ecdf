/*
 * Answers for the program, its kernel and several service interfaces from public fields or fixed
 * values, so a test sets a field and the code under test reads it back. FakeProgram keeps a map
 * from names to pointers: offer and registerInterface fill it, findInterface reads it. The map
 * owns nothing, so whatever a test offers has to outlive the lookups. ProgramInAccess then makes
 * such a program reachable through ProgramAccess until its scope ends.
 */
#pragma once
// A kernel program for the tests: its kernel part answers with fields the
// test sets, and it offers the interfaces a test registers, under the type
// names the framework looks them up by.

#include "morvel/IIdent.h"
#include "morvel/IKernel.h"
#include "morvel/IMail.h"
#include "morvel/IProgram.h"
#include "morvel/IQuill.h"
#include "vessik/IHistoryList.h"
#include "vessik/IParticleTraceList.h"
#include "vessik/ISettings.h"

#include <QMap>
#include <QObject>

#include <typeinfo>

class FakeKernel : public morvel::IKernel {
public:
    QObject* getQObject() override { return &source; }
    bool initialize(morvel::IKernelInput*, morvel::IKernelOutput*, morvel::IPollster*) override { return false; }
    void resetModel(bool) override {}
    void resetProject(bool) override {}
    void cleanModel() override {}
    void save(QIODevice*) override {}
    QString restore(QIODevice*, QTextStream*) override { return QString(); }
    QObject* getSignalSource() override { return &source; }
    void setUserInterface(morvel::IUserInterface* ui) override { userInterface = ui; }
    bool startup(const QStringList&) override { return false; }
    bool processNext() override { return true; }
    // A second call with the same name replaces the earlier lines instead of adding to them.
    void addDocumentation(const QString& name, const QStringList& lines) override { documentation[name] = lines; }
    bool modelChanged() const override { return model; }
    bool projectChanged() const override { return project; }

    QObject source;
    bool model = false;
    bool project = false;
    morvel::IUserInterface* userInterface = nullptr;
    QMap<QString, QStringList> documentation;
};

class FakeProgram : public morvel::IProgram {
public:
    QString programName() const override { return QStringLiteral("fake"); }
    morvel::Extent3 emptyExtent() const override { return {}; }
    morvel::IKernel* kernel() override { return &kernel_; }
    morvel::IDXFReader* createIDXFReader() override { return nullptr; }
    // An unregistered name gives null, the same answer as a name registered with a null pointer.
    void* findInterface(const QString& name) const override { return interfaces_.value(name, nullptr); }
    void registerInterface(const QString& name, void* p, bool) override { interfaces_[name] = p; }
    QStringList interfaceNames() const override { return interfaces_.keys(); }
    morvel::IKernel* getKernel() override { return &kernel_; }
    const morvel::IKernel* getKernel() const override { return &kernel_; }
    qint64 getCurrentStep() const override { return step; }
    // Does nothing because the program belongs to whoever declared it, for example as a plain
    // member of FrameworkKernel, where deleting itself would be undefined.
    void destroySelf() override {}

    // T is named: offer<morvel::ISettings>(&settings).
    template <class T> struct Named { using type = T; };
    // Named makes T non-deducible, so the caller has to state the interface. If T came from the
    // argument, a KernelHistories would be filed under its own class name and a lookup for
    // IHistoryList would miss it.
    template <class T> void offer(typename Named<T>::type* object) {
        // The argument is already a T pointer here, so the void pointer holds the address of the T
        // part of the object, and a reader has to cast it back to exactly T.
        interfaces_[QString::fromLatin1(typeid(T).name())] = object;
    }

    FakeKernel kernel_;
    qint64 step = -1;

private:
    QMap<QString, void*> interfaces_;
};

struct FakeSettings : morvel::ISettings {
    QString getCustomerTitle1() const override { return title1; }
    QString getCustomerTitle2() const override { return title2; }
    QString getJobTitle() const override { return job; }
    bool getCaseSensitivity() const override { return caseSensitive; }
    bool getLog() const override { return log; }
    QString getLogFile() const override { return logFile; }
    bool getEcho() const override { return echo; }
    QString title1, title2, job, logFile;
    bool caseSensitive = false, log = false, echo = true;
};

struct FakeQuill : morvel::IQuill {
    QStringList getNameList() const override { return names; }
    int getCaseSensitivityMode() const override { return caseMode; }
    bool getSafeConversion() const override { return safe; }
    bool getAutoCreate() const override { return autoCreate; }
    bool getIntConversion() const override { return intConversion; }
    QStringList names;
    int caseMode = 0;
    bool safe = false, autoCreate = true, intConversion = false;
};

struct FakeMail : morvel::IMail {
    QString getSmtpServerAddress() const override { return server; }
    void setSmtpServerAddress(const QString& t) override { server = t; }
    QString getDomainName() const override { return domain; }
    void setDomainName(const QString& t) override { domain = t; }
    QString getMailFrom() const override { return from; }
    void setMailFrom(const QString& t) override { from = t; }
    QString getMailPassword() const override { return password; }
    void setMailPassword(const QString& t) override { password = t; }
    QString server, domain, from, password;
};

struct FakeIdent : morvel::IIdent {
    QString getName() const override { return QStringLiteral("Rocks"); }
    QString getHostCode() const override { return QStringLiteral("H-42"); }
    QString getFolderName() const override { return QStringLiteral("Rocks 4"); }
    QString getTitleText() const override { return QStringLiteral("[rocks]"); }
    QString getExtensionCode() const override { return QStringLiteral("r"); }
    int getBuildKind() const override { return 2; }
};

// The single override serves both bases, so one field sets the interval of both lists. The bases
// sit at different addresses inside the object, so offer it once for each interface and let offer
// convert the pointer.
struct FakeSteps : morvel3d::IHistoryList, morvel3d::IParticleTraceList {
    int getStepInterval() const override { return steps; }
    int steps = 10;
};

// Holds the program in the application's program-access object for a scope.
class ProgramInAccess {
public:
    // The program is not owned and has to live until the destructor has run. Scopes do not nest:
    // when an inner one ends, the outer program is no longer set.
    explicit ProgramInAccess(morvel::IProgram* program);
    ~ProgramInAccess();
};
