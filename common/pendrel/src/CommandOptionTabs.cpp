/*
 * Builds three pages of program options and carries the edits back to the program. Each page
 * copies the current values into members when it is constructed and connects its widgets to slots
 * for later edits; the program itself is changed only in apply. The general and quill pages
 * compare their members with the program's values in commandsFor and push one command for each
 * difference. The mail page has no commands and writes its four values straight to the mail
 * interface.
 */
#include "CommandOptionTabs.h"

#include "GuiInterface.h"

#include "brandol/GuiSettings.h"

#include "gorsk/Variant.h"

#include "morvel/IMail.h"
#include "morvel/IProgram.h"
#include "morvel/IQuill.h"
#include "vessik/IHistoryList.h"
#include "vessik/IParticleTraceList.h"
#include "vessik/ISettings.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace morvel3d {

// Doubles each single quote and backslash, so that a quote in the text does not read as the end of
// the quoted argument: it's becomes it''s, and a\b becomes a\\b. The enclosing quotes are not
// added here; the command templates hold them.
QString quotedForCommand(const QString& text) {
    QString quoted;
    for (const QChar c : text) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\')) quoted += c;
        quoted += c;
    }
    return quoted;
}

namespace {

QLineEdit* lineEdit(const QString& text, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    // A new line edit has its cursor at the end of the text, so a long value would show its tail;
    // position 0 shows its beginning.
    edit->setCursorPosition(0);
    return edit;
}

QLabel* rightLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::AutoText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QCheckBox* checkBox(const QString& text, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    // The state is set before the caller connects any slot, so filling in the initial value does
    // not count as an edit.
    box->setChecked(checked);
    return box;
}

} // namespace

GeneralTab::GeneralTab(QWidget* parent, IHistoryList* histories, IParticleTraceList* traces) : OptionsTab(parent) {
    // The starting values come from the global GUI settings, while commandsFor later compares with
    // the settings interface of the program. Without global settings the members keep their
    // initial values.
    if (const GuiSettings* s = GuiSettings::global_) {
        customerTitle1_ = s->getCustomerTitle1();
        customerTitle2_ = s->getCustomerTitle2();
        jobTitle_ = s->getJobTitle();
        caseSensitivity_ = s->getCaseSensitivity();
        log_ = s->getLog();
        logFile_ = s->getLogFile();
        echo_ = s->getEcho();
        notices_ = s->getNotices();
        warnings_ = s->getWarnings();
    }
    // Both lists are optional; a null one gets no step row further down.
    if (histories) historyStep_ = histories->getStepInterval();
    if (traces) traceStep_ = traces->getStepInterval();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(3);
    auto* titles = new QGridLayout;
    titles->setSpacing(3);
    QLabel* customer = rightLabel(tr("&Customer Title: "), this);
    QLineEdit* title1 = lineEdit(customerTitle1_, this);
    QLineEdit* title2 = lineEdit(customerTitle2_, this);
    // The mnemonic of a label moves the focus to its buddy. The second title line has no label of
    // its own and is reached by tabbing or the mouse.
    customer->setBuddy(title1);
    QLabel* job = rightLabel(tr("&Job Title: "), this);
    QLineEdit* jobEdit = lineEdit(jobTitle_, this);
    job->setBuddy(jobEdit);
    titles->addWidget(customer, 0, 0);
    titles->addWidget(title1, 0, 1);
    titles->addWidget(title2, 1, 1);
    titles->addWidget(job, 2, 0);
    titles->addWidget(jobEdit, 2, 1);
    layout->addLayout(titles);
    QCheckBox* notices = checkBox(tr("&Notices"), notices_, this);
    QCheckBox* warnings = checkBox(tr("&Warnings"), warnings_, this);
    QCheckBox* caseBox = checkBox(tr("C&ase Sensitivity"), caseSensitivity_, this);
    QCheckBox* echo = checkBox(tr("&Echo Input"), echo_, this);
    for (QCheckBox* b : {notices, warnings, caseBox, echo})
        layout->addWidget(b);
    auto* logRow = new QGridLayout;
    logRow->setSpacing(3);
    QCheckBox* log = checkBox(tr("&Log Output"), log_, this);
    logFileLabel_ = new QLabel(logFile_, this);
    logFileLabel_->setTextFormat(Qt::PlainText);
    auto* choose = new QPushButton(tr("..."), this);
    // toggled fires only on a change, so the initial enabled state has to be set by hand to match
    // the check box.
    logFileLabel_->setEnabled(log_);
    choose->setEnabled(log_);
    connect(log, &QCheckBox::toggled, logFileLabel_, &QWidget::setEnabled);
    connect(log, &QCheckBox::toggled, choose, &QWidget::setEnabled);
    connect(choose, &QPushButton::clicked, this, &GeneralTab::changeLogFileName);
    logRow->addWidget(log, 0, 0);
    logRow->addWidget(logFileLabel_, 0, 1);
    logRow->addWidget(choose, 0, 2);
    layout->addLayout(logRow);
    // Collects the widgets for connectProcessingWidget at the end of the constructor. stepRow
    // captures the list by reference and adds its label and spin box, so the final loop must come
    // after the step rows.
    QList<QWidget*> controls{title1,  title2, job, jobEdit,       notices, warnings,
                             caseBox, echo,   log, logFileLabel_, choose};
    auto stepRow = [&](const QString& text, int value, void (GeneralTab::*slot)(int)) {
        auto* row = new QHBoxLayout;
        row->setSpacing(3);
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::AutoText);
        auto* box = new QSpinBox(this);
        box->setRange(1, 10000);
        // The spin box clamps the value to 1..10000, and the slot is connected only afterwards. A
        // step of 0 is therefore shown as 1 while the member stays 0, and the clamping alone is
        // not taken as an edit.
        box->setValue(value);
        label->setBuddy(box);
        row->addWidget(label, 0);
        row->addWidget(box, 1);
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, slot);
        layout->addLayout(row);
        controls << label << box;
    };
    if (histories) stepRow(tr("&History Step Interval: "), historyStep_, &GeneralTab::changeHistoryNStep);
    if (traces) stepRow(tr("&Trace Step Interval: "), traceStep_, &GeneralTab::changeTraceNStep);
    layout->addStretch(1);

    // These connections come after the widgets have been filled, so the slots run for later
    // changes only.
    connect(title1, &QLineEdit::textChanged, this, &GeneralTab::setCustomerTitle1);
    connect(title2, &QLineEdit::textChanged, this, &GeneralTab::setCustomerTitle2);
    connect(jobEdit, &QLineEdit::textChanged, this, &GeneralTab::setJobTitle);
    connect(notices, &QCheckBox::toggled, this, &GeneralTab::setNotice);
    connect(warnings, &QCheckBox::toggled, this, &GeneralTab::setWarning);
    connect(caseBox, &QCheckBox::toggled, this, &GeneralTab::setCaseSensitivity);
    connect(echo, &QCheckBox::toggled, this, &GeneralTab::setEcho);
    // Driven by the check box state; the name of the log file is chosen in changeLogFileName
    // instead.
    connect(log, &QCheckBox::toggled, this, &GeneralTab::setLogFile);
    for (QWidget* w : controls)
        GuiInterface::connectProcessingWidget(w);
}

void GeneralTab::changeLogFileName() {
    const QString name = QFileDialog::getOpenFileName(this, tr("SelectLog File"), QString(), tr("Log Files (*.log)"));
    // Cancelling the dialog gives an empty name, which keeps the previous file.
    if (name.isEmpty()) return;
    logFile_ = name;
    logFileLabel_->setText(name);
}

// Builds the commands without sending them, one for each value that differs from the program's, so
// an unchanged page gives an empty list. Settings, histories and traces are looked up separately,
// and a missing interface just leaves out its commands. A history step of 5 against a current 1
// gives set hist_rep 5.
QStringList GeneralTab::commandsFor(morvel::IProgram* program) const {
    QStringList commands;
    if (!program) return commands;
    // Text values are escaped before they are put into the quotes of the template. arg does not
    // scan the inserted text again, so a title that contains %1 itself stays as typed.
    if (const auto* s = morvel::findInterface<morvel::ISettings>(program)) {
        if (customerTitle1_ != s->getCustomerTitle1())
            commands << QStringLiteral("set cust1 '%1'").arg(quotedForCommand(customerTitle1_));
        if (customerTitle2_ != s->getCustomerTitle2())
            commands << QStringLiteral("set cust2 '%1'").arg(quotedForCommand(customerTitle2_));
        if (jobTitle_ != s->getJobTitle()) commands << QStringLiteral("title '%1'").arg(quotedForCommand(jobTitle_));
        if (caseSensitivity_ != s->getCaseSensitivity())
            commands << QStringLiteral("set case_sensitivity %1").arg(toQString(caseSensitivity_));
        if (log_ != s->getLog()) commands << QStringLiteral("set log %1").arg(toQString(log_));
        // The comparison uses the name as stored, and only the command gets the path relative to
        // the current directory: from /work/run, /work/logs/a.log becomes ../logs/a.log. An empty
        // name is sent as an empty quoted string.
        if (logFile_ != s->getLogFile())
            commands << QStringLiteral("set logfile '%1'")
                            .arg(quotedForCommand(logFile_.isEmpty() ? logFile_
                                                                     : QDir::current().relativeFilePath(logFile_)));
        if (echo_ != s->getEcho()) commands << QStringLiteral("set echo %1").arg(toQString(echo_));
    }
    if (const auto* h = morvel::findInterface<IHistoryList>(program))
        if (historyStep_ != h->getStepInterval()) commands << QStringLiteral("set hist_rep %1").arg(historyStep_);
    if (const auto* t = morvel::findInterface<IParticleTraceList>(program))
        if (traceStep_ != t->getStepInterval()) commands << QStringLiteral("set trace_rep %1").arg(traceStep_);
    return commands;
}

void GeneralTab::apply(morvel::IProgram* program) {
    if (!program || !GuiInterface::instance()) return;
    // The list is complete before the first command is pushed, so a command that changes a setting
    // cannot alter which ones follow.
    for (const QString& c : commandsFor(program))
        Interface::pushCommand(c, nullptr, nullptr, 0);
}

QuillTab::QuillTab(QWidget* parent, morvel::IQuill* quill) : OptionsTab(parent) {
    // Without a quill the page stays empty, and since built_ is not set, commandsFor gives no
    // commands for it.
    if (!quill) return;
    built_ = true;
    // The mode is a number but the page offers only on and off: 1 is on, any other value is off.
    // commandsFor reduces the mode in the same way, so a mode of 2 shows as unchecked and causes
    // no command while the box is left alone.
    caseSensitivity_ = quill->getCaseSensitivityMode() == 1;
    safeConversion_ = quill->getSafeConversion();
    autoCreate_ = quill->getAutoCreate();
    intConversion_ = quill->getIntConversion();
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    struct Row {
        const char* text;
        bool value;
        void (QuillTab::*slot)(bool);
    };
    // Ties each text to its starting value and its slot, so one loop can build the four boxes. The
    // values are read from the members, which must be filled before this point.
    const Row rows[4] = {
        {"&Case sensitivity during definition", caseSensitivity_, &QuillTab::setCaseSensitivity},
        {"&Safe conversion in command interpreter (@ required)", safeConversion_, &QuillTab::setSafeConversion},
        {"&Automatic creation of global symbols", autoCreate_, &QuillTab::setAutoCreate},
        {"Allow conversion of &integers to indices", intConversion_, &QuillTab::setIntConversion}};
    for (const Row& r : rows) {
        QCheckBox* box = checkBox(tr(r.text), r.value, this);
        // clicked reports a click but not a setChecked call from code, unlike the toggled signal
        // used on the general page.
        connect(box, &QCheckBox::clicked, this, r.slot);
        layout->addWidget(box);
        GuiInterface::connectProcessingWidget(box);
    }
    layout->addStretch(1);
}

// Compares with the quill found through the program now, not with the pointer given to the
// constructor, so changes made elsewhere in the meantime are taken into account.
QStringList QuillTab::commandsFor(morvel::IProgram* program) const {
    QStringList commands;
    if (!built_ || !program) return commands;
    const auto* quill = morvel::findInterface<morvel::IQuill>(program);
    if (!quill) return commands;
    if (caseSensitivity_ != (quill->getCaseSensitivityMode() == 1))
        commands << QStringLiteral("set quill case_sensitivity %1").arg(toQString(caseSensitivity_));
    if (safeConversion_ != quill->getSafeConversion())
        commands << QStringLiteral("set quill safe_conversion %1").arg(toQString(safeConversion_));
    if (autoCreate_ != quill->getAutoCreate())
        commands << QStringLiteral("set quill autocreate %1").arg(toQString(autoCreate_));
    if (intConversion_ != quill->getIntConversion())
        commands << QStringLiteral("set quill int_convert %1").arg(toQString(intConversion_));
    return commands;
}

void QuillTab::apply(morvel::IProgram* program) {
    if (!GuiInterface::instance()) return;
    // A null program needs no test here, as commandsFor answers it with an empty list.
    for (const QString& c : commandsFor(program))
        Interface::pushCommand(c, nullptr, nullptr, 0);
}

MailTab::MailTab(QWidget* parent, morvel::IProgram* program) : OptionsTab(parent) {
    const auto* mail = morvel::findInterface<morvel::IMail>(program);
    // Without a mail interface the page is still built, with its fields disabled.
    if (mail) {
        server_ = mail->getSmtpServerAddress();
        domain_ = mail->getDomainName();
        from_ = mail->getMailFrom();
        password_ = mail->getMailPassword();
    }
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(1);
    struct Row {
        const char* text;
        QString value;
        void (MailTab::*slot)(const QString&);
    };
    // The order of the rows matters: the loop uses the index as the grid row and masks the field
    // at index 3, which has to remain the password.
    const Row rows[4] = {{"&SMTP Host address (192.0.2.25): ", server_, &MailTab::setSmtpServerAddress},
                         {"&Domain (example.com):", domain_, &MailTab::setDomainName},
                         {"&Account Name (name@example.com): ", from_, &MailTab::setMailFrom},
                         {"&Password: ", password_, &MailTab::setMailPassword}};
    for (int i = 0; i < 4; ++i) {
        QLabel* label = rightLabel(tr(rows[i].text), this);
        label->setWordWrap(true);
        QLineEdit* edit = lineEdit(rows[i].value, this);
        // Only the display is masked; the edit still holds and reports the real text.
        if (i == 3) edit->setEchoMode(QLineEdit::Password);
        // without a mail interface there is nothing to edit
        edit->setEnabled(mail != nullptr);
        label->setBuddy(edit);
        connect(edit, &QLineEdit::textChanged, this, rows[i].slot);
        grid->addWidget(label, i, 0);
        grid->addWidget(edit, i, 1);
    }
    layout->addLayout(grid);
    layout->addStretch(1);
}

// Writes the four values directly, whether or not they were edited, so nothing is compared or
// quoted and the password does not pass through a command. The GUI interface is not needed for
// this, unlike in the other two pages.
void MailTab::apply(morvel::IProgram* program) {
    auto* mail = morvel::findInterface<morvel::IMail>(program);
    if (!mail) return;
    mail->setSmtpServerAddress(server_);
    mail->setDomainName(domain_);
    mail->setMailFrom(from_);
    mail->setMailPassword(password_);
}

} // namespace morvel3d
