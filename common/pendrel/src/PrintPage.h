#pragma once
// A page that holds one listing, into which the console moves long list
// output. Every listing page stands in a process-wide list (creation order)
// that the console module walks to tab and close them; the page takes the
// listing font and colours of TerminalModule when it is created.

#include "brandol/Page.h"

#include <QList>

class QAction;

namespace morvel3d {

class PrintOutput;

class PrintPage : public Page {
    Q_OBJECT

public:
    explicit PrintPage(const QString& name);
    ~PrintPage() override;

    static const QList<PrintPage*>& pageList() { return pageList_; }
    static QString lastExportPath() { return lastExportPath_; }

    QString getPageTitle() const override { return QStringLiteral("List ") + pageName_; }
    QString getTabName() const override { return pageName_; }
    QString getTypeName() const { return QStringLiteral("Listing"); }
    void addToolBarActions(QWidget* toolBar) override;
    void saveAs() override { exportContents(); }
    void close() override { delete this; }
    bool canSaveAs() const override { return true; }
    bool canClose() const override { return true; }
    bool canDestroy() const override { return true; }

    PrintOutput* outputView() const { return outputView_; }
    QAction* saveAction() const { return saveAction_; }

public slots:
    void setActive(bool active) override;
    void setActive() { setActive(true); }
    void setHeader(const QString& text);
    void output(const QString& text);
    void synchronize();
    void getList() {}

private slots:
    void exportContents();

private:
    static QList<PrintPage*> pageList_;
    static QString lastExportPath_;
    QString pageName_;
    PrintOutput* outputView_;
    QAction* saveAction_;
};

} // namespace morvel3d
