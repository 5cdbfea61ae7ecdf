#pragma once
// Where the engine reports to the user.
//
// progress protocol: (-1, text) opens a progress line with that text;
// 0..100 updates it; any value above 100 with an empty text closes it; a
// value above 1000 reopens the outer line at (value - 1000) percent.
//
// A sink without message switches or a listing of its own keeps the
// defaults: it shows every message, answers false to the enabled queries,
// ignores the setters, GUI and PLOT commands and lists, and has no text
// output.

#include <QString>
#include <QStringList>

namespace morvel {

class IParse;
class ITextOutput;

class IKernelOutput {
public:
    virtual ~IKernelOutput() = default;
    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    virtual void progress(int percent, const QString& text = QString()) = 0;
    // Shows (non-empty text) or hides (empty text) a wait notice.
    virtual void waitNotice(const QString& text) = 0;
    // A GUI or PLOT command the kernel hands to the interface.
    virtual void guiCommand(IParse&) {}
    virtual void plotCommand(IParse&) {}
    virtual ITextOutput* textOutput() { return nullptr; }
    virtual bool informationEnabled() const { return false; }
    virtual void setInformationEnabled(bool) {}
    virtual bool warningEnabled() const { return false; }
    virtual void setWarningEnabled(bool) {}
    // Allows (true) or forbids paged output.
    virtual void setThirdOutputFlag(bool) {}
    // A column listing: kind 1 the column titles, 2 one row, 4 its end.
    virtual void showList(int, const QStringList&) {}
};

// Writes every message as one line to stderr.
class ConsoleKernelOutput : public IKernelOutput {
public:
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    void progress(int percent, const QString& text = QString()) override;
    void waitNotice(const QString& text) override;

private:
    QString line_;
    int lastPercent_ = -1;
};

} // namespace morvel
