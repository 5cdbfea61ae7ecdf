#pragma once
// The shell fixture of the import tests: an import marks the dataset
// changed, so the window goes with No to the exit question.

#include "support/ShellFixture.h"

#include "ModalAnswer.h"

struct ImportShellFixture : ShellFixture {
    void TearDown() override {
        if (window && manager()->isChanged()) {
            auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
            window.reset();
        }
        ShellFixture::TearDown();
    }
};
