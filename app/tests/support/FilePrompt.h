#pragma once
// Answers the next file prompt as the user would and keeps how it was
// opened.

#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>

// The file prompt as it was opened.
struct Prompt {
    QString caption;
    QString folder;
    QStringList filters;
};

// Answered with file (empty: cancelled).
[[nodiscard]] inline modal::Answer answerPrompt(Prompt& seen, const QString& file) {
    return modal::answer([&seen, file](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(nullptr, d) << w->metaObject()->className();
        seen = {d->windowTitle(), d->directory().absolutePath(), d->nameFilters()};
        if (file.isEmpty()) {
            d->reject();
            return;
        }
        // typed as the user would (selectFile leaves a focused name box as
        // it is)
        auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nullptr, name);
        name->setText(file);
        QMetaObject::invokeMethod(d, "accept");
    });
}

// Clicks the import button, cancels the prompt it opens and checks that it
// is the prompt of the import from another dataset, started in folder.
inline void expectDatasetPrompt(QAbstractButton* importButton, const QString& folder) {
    Prompt prompt;
    {
        auto answer = answerPrompt(prompt, QString());
        importButton->click();
    }
    EXPECT_EQ(QStringLiteral("Open File"), prompt.caption);
    EXPECT_EQ(QDir(folder).absolutePath(), prompt.folder);
    EXPECT_EQ(QStringList{QStringLiteral("Dravo v4.0 (*.xml)")}, prompt.filters);
}
