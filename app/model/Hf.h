#pragma once
// The project object: owns the model manager, and at its end asks whether
// unsaved data is to be saved.

#include <QObject>

class ModelManager;

class Hf : public QObject {
    Q_OBJECT

public:
    // Builds the manager over mainWindow and initialises it (the kernel
    // bound, the first dataset made).
    explicit Hf(QObject* mainWindow);
    // closeCheck, then the manager goes.
    ~Hf() override;

    ModelManager* manager() const { return manager_; }
    // With unsaved data: "There are unsaved data..." Yes saves the dataset.
    void closeCheck();

private:
    ModelManager* manager_ = nullptr;
};
