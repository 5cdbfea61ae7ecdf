#pragma once
// The GUI's own settings of a session: the titles printed on pages, the
// console's switches and the GUI log (a file the session's messages are
// appended to while logging is on).

#include <QIODevice>
#include <QObject>
#include <QString>

namespace morvel3d {

class GuiSettings : public QObject {
    Q_OBJECT

public:
    static GuiSettings* global_;
    explicit GuiSettings(QObject* parent = nullptr);
    ~GuiSettings() override;

    QString getCustomerTitle1() const { return customerTitle1_; }
    QString getCustomerTitle2() const { return customerTitle2_; }
    QString getJobTitle() const { return jobTitle_; }
    bool getCaseSensitivity() const { return caseSensitivity_; }
    bool getEcho() const { return echo_; }
    bool getNotices() const { return notices_; }
    bool getWarnings() const { return warnings_; }
    bool getPagination() const { return pagination_; }
    // Milliseconds between two refreshes of the plots while a model runs.
    int getUpdateInterval() const { return updateInterval_; }
    bool getLog() const { return log_; }
    QString getLogFile() const { return logFile_; }
    QIODevice::OpenMode getLogMode() const { return logMode_; }

    void setCustomerTitle1(const QString& t) { customerTitle1_ = t; }
    void setCustomerTitle2(const QString& t) { customerTitle2_ = t; }
    void setJobTitle(const QString& t) { jobTitle_ = t; }
    void setCaseSensitivity(bool on) { caseSensitivity_ = on; }
    void setEcho(bool on) { echo_ = on; }
    void setNotices(bool on) { notices_ = on; }
    void setWarnings(bool on) { warnings_ = on; }
    void setPagination(bool on) { pagination_ = on; }
    void setUpdateInterval(int ms) { updateInterval_ = ms; }
    // The log goes to path (absolute) from now on, opened with mode.
    void setLogFile(const QString& path, QIODevice::OpenMode mode);
    void setLog(bool on, QIODevice::OpenMode mode);
    // Appends a line to the log file while logging is on; the file is
    // created on the first line, not when the log is switched.
    bool logLine(const QString& line);

private:
    QString customerTitle1_, customerTitle2_, jobTitle_, logFile_;
    bool caseSensitivity_ = false, echo_ = true, notices_ = true, warnings_ = true, pagination_ = true;
    bool log_ = false;
    int updateInterval_ = 2000;
    QIODevice::OpenMode logMode_ = QIODevice::Append;
};

} // namespace morvel3d
