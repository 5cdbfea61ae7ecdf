#include "Hf.h"

#include "ModelManager.h"

#include <QMessageBox>

Hf::Hf(QObject* mainWindow) : QObject(nullptr) {
    manager_ = new ModelManager(this, mainWindow);
    manager_->initialize();
}

Hf::~Hf() {
    closeCheck();
    delete manager_;
    manager_ = nullptr;
}

void Hf::closeCheck() {
    if (!manager_ || !manager_->isChanged()) return;
    const QMessageBox::StandardButton answer =
        QMessageBox::question(nullptr, QStringLiteral("Closing Dravo"),
                              QStringLiteral("There are unsaved data.\nDo you want to save the unsaved data?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes) manager_->saveDataset();
}
