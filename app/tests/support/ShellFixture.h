#pragma once
// A main window of the program as the start-up leaves it (its user
// interface initialised), on user settings emptied first, and gone with the
// fixture. A test that leaves unsaved data answers the exit question.

#include "shell/HfMainWindow.h"
#include "shell/HfPage.h"

#include "model/Hf.h"
#include "model/ModelManager.h"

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

    std::unique_ptr<HfMainWindow> window;
};
