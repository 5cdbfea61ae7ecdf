#pragma once
// Answers the next message box with OK and keeps its text.

#include "ModalAnswer.h"

[[nodiscard]] inline modal::Answer answerOk(QString& text) {
    return modal::answer([&text](QWidget* w) {
        text = modal::text(w);
        modal::press(w, "OK");
    });
}
