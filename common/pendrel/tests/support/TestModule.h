#pragma once
// A GUI module for the tests: a text and a number it keeps in its own block
// of a project file, a number in a layout, and a log of what the window
// asked of it. failSave makes its save throw halfway.

#include "brandol/GuiModule.h"

#include "cassel/SaveBlock.h"

#include "gorsk/Exception.h"

#include <QList>

class TestModule : public morvel3d::GuiModule {
public:
    explicit TestModule(const QString& name = QStringLiteral("TestModule")) : name_(name) {}
    QString getName() const override { return name_; }
    void resetProject() override {
        text.clear();
        number = 0;
        log << "resetProject";
    }
    void save(QDataStream& stream, bool) override {
        morvel3d::SaveBlock block(stream, 1, name_);
        stream << text;
        if (failSave) throw Exception("the module failed while saving");
        stream << qint32(number);
    }
    void restore(QDataStream& stream) override {
        morvel3d::RestoreBlock block(stream, 1, name_);
        qint32 n = 0;
        stream >> text >> n;
        block.end();
        number = n;
    }
    void saveLayout(QDataStream& stream) override { stream << qint32(layoutValue); }
    void restoreLayout(QDataStream& stream) override {
        qint32 v = 0;
        stream >> v;
        layoutValue = v;
    }
    void arrangeDocks(unsigned kind) override { arranged << kind; }
    morvel3d::FileStateMap getFileStates() const override {
        morvel3d::FileStateMap map;
        morvel3d::FileStateEntry e;
        e.filePath = QStringLiteral("/data/view.plt");
        e.moduleName = name_;
        e.state = 7;
        map.insert(e.filePath, e);
        return map;
    }

    QString text;
    int number = 0;
    int layoutValue = 0;
    bool failSave = false;
    QList<unsigned> arranged;
    QStringList log;

private:
    QString name_;
};
