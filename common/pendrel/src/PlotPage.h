#pragma once
// A plot page: a 3-D display that is one page of the main window, saved to
// a plot file of its own. Its short name is the complete base name of its
// plot file; the base page (plot id 1, file "Base") exists for the whole
// run and keeps its name. Here: identity, names and display properties.

#include "brandol/Display.h"

#include <QFileInfo>
#include <QHash>

namespace morvel3d {

class PlotPageProperties;

class PlotPage : public Display {
    Q_OBJECT

public:
    // Every live page by plot id; the base page; the page activated last.
    static QHash<int, PlotPage*> pages_;
    static PlotPage* base_;
    static PlotPage* current_;

    // fileName: the plot file (relative to the current directory); the
    // base page's is "Base". The properties start as a copy of the default
    // page properties.
    PlotPage(int plotId, const QString& fileName, bool isBase, QWidget* parent = nullptr);
    ~PlotPage() override;

    int getPlotId() const { return plotId_; }
    bool isBasePage() const { return isBase_; }
    PlotPageProperties* getProperties() const { return properties_; }
    QString getShortName() const { return fileInfo_.completeBaseName(); }
    QString getLongName() const;
    QString getPageTitle() const;
    const QFileInfo& fileInfo() const { return fileInfo_; }

public slots:
    // Renames the page to its file's folder, name and suffix; nothing on
    // the base page or for the current name.
    void changeShortName(const QString& name);
    // Gives the page the plot file fullPathName (moving the file when it
    // exists); nothing when a file of that name exists.
    void rename(const QString& fullPathName);

signals:
    void titleChanged(QString title);
    void shortNameChanged(QString name);
    void longNameChanged(QString name);
    void nameChanged(QString oldFullPathName, QString newFullPathName, QString type);

private:
    PlotPageProperties* properties_;
    int plotId_;
    bool isBase_;
    QFileInfo fileInfo_;
};

// The message with its %1 filled by argument (numbered placeholders, as
// every message of the system).
QString formatQStringMessage(const QString& message, const QString& argument);

} // namespace morvel3d
