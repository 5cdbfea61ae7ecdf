#pragma once
// A main window of the program as the start-up leaves it (its user
// interface initialised), on user settings emptied first, and gone with the
// fixture. A test that leaves unsaved data answers the exit question.

#include "shell/HfMainWindow.h"
#include "shell/HfPage.h"

#include "MessageBoxNotices.h"

#include "model/Hf.h"
#include "model/ModelGlobals.h"
#include "model/ModelManager.h"

#include "batch/StepOptions.h"
#include "core/Kernel.h"
#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include <memory>

class ShellFixture : public testing::Test {
protected:
    void SetUp() override {
        QSettings().clear();
        makeWindow();
    }
    void TearDown() override { window.reset(); }

    void makeWindow() {
        window = std::make_unique<HfMainWindow>(QStringList(), nullptr, false);
        window->initializeUserInterface();
    }
    ModelManager* manager() const { return window->page()->project()->manager(); }
    // Loads a writable copy of the small sample, made at path, as the
    // dataset (currentFileName is the caller's to set).
    bool loadSampleCopy(const QString& path) const {
        if (!QFile::copy(QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml"), path)) return false;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return manager()->loadFile(path, true, false);
    }

    // A short pumping run of the loaded dataset's first batch step, so that
    // pipes, clusters and joints carry values (its notices accepted); the
    // run's result text, empty on success.
    QString runBriefly(double duration = 0.001) const {
        MessageBoxNotices notices;
        SimulationOptions options =
            morvellattice::stepOptions(manager()->batch().items.at(0), globalModelData.useFieldUnits);
        options.duration = duration;
        return morvellattice::Kernel::me_->run(&globalModelData, options, globalModelData.resolutionSpecifications);
    }

    std::unique_ptr<HfMainWindow> window;
};
