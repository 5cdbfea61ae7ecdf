#pragma once
// A plot drawn by script functions: the item keeps the names of functions
// of the kernel's scripting language and at each generation calls every
// one that takes exactly one argument, handing it the handle of the
// item's plot data (DI2PlotData), which the function fills with what it
// draws. The item draws that data; it never evaluates it. Keyword
// "quill", menu entry "Misc/Quill Plot".
//
// Save block "PlotItemQuill" version 1 after the base's: the count of
// names (int32), then each name; a version 0 block holds one name. Names
// read are added to those the item has.

#include "cassel/DI2PlotData.h"
#include "cassel/PlotItem.h"

#include <QPointer>

namespace morvel3d {

class PlotItemQuill : public PlotItem {
    Q_OBJECT

public:
    explicit PlotItemQuill(QObject* parent = nullptr);
    ~PlotItemQuill() override;

    void copy(const Entity* other) override;
    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QStringList getHelp() const override;
    AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Quill Plot Item"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesClipBox() const override { return true; }
    bool usesTransparency() const override { return true; }
    void generate(RenderTarget* target) override;
    QStringList processMouseOver(RenderTarget* target, const QPoint& point) override;
    PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override { return QStringLiteral("quill"); }
    QList<Entry> getTreeNames() const override {
        return {
            {QStringLiteral("Misc/Quill Plot"), QStringLiteral("Calls a QUILL function to general objects to render")}};
    }

    const QStringList& getFunctionNames() const { return names_; }
    DI2PlotData* getPlotData() { return data_; }

public slots:
    void addFunctionName(const QString& qs);
    void onEntryStateChanged(const QString& name, bool on);
    void deleteFunctionName(const QString& qs);

private:
    void updateDisplay();

    QStringList names_;
    // made with the item's parent, which may delete it first
    QPointer<DI2PlotData> data_;
};

} // namespace morvel3d
