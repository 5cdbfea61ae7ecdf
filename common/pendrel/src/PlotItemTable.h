#pragma once
// The framework's table chart: kernel tables (morvel::ITableList), each a
// list of (x, y) points, drawn as one chart series per table. Keyword
// "table", menu entry "Charts/Table". A series carries its table's
// identifier and is filled again at every generation; a table the kernel
// does not know (yet) keeps its series, named by its identifier and
// empty, and the item then listens to the list's notice. The series are
// kept in the item's "PlotItemTable" block (version 0, after the base's).

#include "cassel/PlotItemChart.h"

namespace morvel3d {

class PlotItemTable : public PlotItemChart {
    Q_OBJECT

public:
    explicit PlotItemTable(QObject* parent = nullptr);
    ~PlotItemTable() override;

    bool modify(morvel::IParse& parse) override;
    QStringList getCommandSwitches() const override;
    QStringList getHelp() const override;
    AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("table"); }
    QString getTypeNameString() const override { return QStringLiteral("Table"); }
    void generate(RenderTarget* target) override;
    // The range given is typed with the kernel's table type.
    void setRange(GuiRange* range) override;
    PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override { return QStringLiteral("table"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Charts/Table"), QStringLiteral("2D Chart of one or more Tables.")}};
    }

public slots:
    int addTable(quintptr id);
};

} // namespace morvel3d
