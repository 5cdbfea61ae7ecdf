#pragma once
// A plot module with its base page, working in a fresh current directory;
// the module, its pages and the base page are gone again after the test.

#include "PlotModule.h"
#include "PlotPage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class PlotModuleFixture : public testing::Test {
protected:
    PlotModuleFixture() : old_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        module_.reset(new morvel3d::PlotModule);
        module_->initialize();
    }
    ~PlotModuleFixture() override {
        module_->resetProject();
        module_.reset();
        delete morvel3d::PlotPage::base_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(old_);
    }
    // The pages' short names, in the module's order.
    QStringList shortNames() const {
        QStringList names;
        for (int i = 0; i < module_->getNumberOfPlotPages(); ++i)
            names << module_->getPlotPage(i)->getShortName();
        return names;
    }

    QTemporaryDir dir_;
    QString old_;
    std::unique_ptr<morvel3d::PlotModule> module_;
};

} // namespace testsupport
