#pragma once
// Option pages that change settings of a kernel program with a command
// interpreter. The general and Quill pages queue one command per value that
// differs from the kernel's (as if typed); the e-mail page writes its four
// texts into the kernel's mail interface and keeps none of them anywhere
// else (no setting, no log).

#include "OptionsTab.h"

class QLabel;

namespace morvel {
class IQuill;
}

namespace morvel3d {

class IHistoryList;
class IParticleTraceList;

// text for a command's single-quoted argument: quotes and backslashes
// doubled, so the argument cannot end early.
QString quotedForCommand(const QString& text);

class GeneralTab : public OptionsTab {
    Q_OBJECT

public:
    GeneralTab(QWidget* parent, IHistoryList* histories, IParticleTraceList* traces);
    void apply(morvel::IProgram* program) override;
    QString getTitle() const override { return tr("&General"); }
    QString getDescription() const override { return tr("General engine options"); }
    QString getIconName() const override { return QStringLiteral(":/Icons/general.png"); }
    QString getSelectedIconName() const override { return QStringLiteral(":/Icons/general.png"); }

    // The commands apply would queue for program now.
    QStringList commandsFor(morvel::IProgram* program) const;

public slots:
    void setCustomerTitle1(const QString& t) { customerTitle1_ = t; }
    void setCustomerTitle2(const QString& t) { customerTitle2_ = t; }
    void setJobTitle(const QString& t) { jobTitle_ = t; }
    void setCaseSensitivity(bool on) { caseSensitivity_ = on; }
    void setNotice(bool on) { notices_ = on; }
    void setWarning(bool on) { warnings_ = on; }
    void setEcho(bool on) { echo_ = on; }
    void setLogFile(bool on) { log_ = on; }
    void changeLogFileName();
    void changeHistoryNStep(int steps) { historyStep_ = steps; }
    void changeTraceNStep(int steps) { traceStep_ = steps; }

private:
    QString customerTitle1_, customerTitle2_, jobTitle_, logFile_;
    bool caseSensitivity_ = false, log_ = false, echo_ = false, notices_ = false, warnings_ = false;
    int historyStep_ = 1, traceStep_ = 1;
    QLabel* logFileLabel_ = nullptr;
};

class QuillTab : public OptionsTab {
    Q_OBJECT

public:
    QuillTab(QWidget* parent, morvel::IQuill* quill);
    void apply(morvel::IProgram* program) override;
    QString getTitle() const override { return tr("&Quill"); }
    QString getDescription() const override { return tr("Quill parsing and execution options"); }
    QString getIconName() const override { return QStringLiteral(":/Icons/quill.png"); }
    QString getSelectedIconName() const override { return QStringLiteral(":/Icons/quill.png"); }

    QStringList commandsFor(morvel::IProgram* program) const;

public slots:
    void setCaseSensitivity(bool on) { caseSensitivity_ = on; }
    void setSafeConversion(bool on) { safeConversion_ = on; }
    void setAutoCreate(bool on) { autoCreate_ = on; }
    void setIntConversion(bool on) { intConversion_ = on; }

private:
    bool built_ = false;
    bool caseSensitivity_ = false, safeConversion_ = false, autoCreate_ = false, intConversion_ = false;
};

class MailTab : public OptionsTab {
    Q_OBJECT

public:
    MailTab(QWidget* parent, morvel::IProgram* program);
    void apply(morvel::IProgram* program) override;
    QString getTitle() const override { return tr("&Email"); }
    QString getDescription() const override { return tr("Email setup"); }
    QString getIconName() const override { return QStringLiteral(":/Icons/mail.png"); }
    QString getSelectedIconName() const override { return QStringLiteral(":/Icons/mail.png"); }

public slots:
    void setSmtpServerAddress(const QString& t) { server_ = t; }
    void setDomainName(const QString& t) { domain_ = t; }
    void setMailFrom(const QString& t) { from_ = t; }
    void setMailPassword(const QString& t) { password_ = t; }

private:
    QString server_, domain_, from_, password_;
};

} // namespace morvel3d
