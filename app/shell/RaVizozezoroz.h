#pragma once
// The application object of dravo: the framework application with the
// product's identity ("Dravo", 4.0.36), the engine program object that the
// framework's program access hands to its clients, and the exit code that
// main returns. The splash screen shows the plain image and never a text.

#include "MorvelApplication.h"

#include <QString>

#include <memory>

namespace morvellattice {
class KernelLattice;
}

class RaVizozezoroz : public morvel3d::MorvelApplication {
    Q_OBJECT

public:
    static const char* const programName;
    static const char* const versionText;

    RaVizozezoroz(int& argc, char** argv);
    ~RaVizozezoroz() override;

    // Stores the identity for the framework's getters, names the Qt
    // application "<name> 4.0.36" whatever the numbers given (the user's
    // settings live under it) and reads "startup"/"splash enable" and
    // "startup"/"project".
    void setup(const QString& name, int version, int minor, int build) override;
    QString getApplicationName() const override;
    QString getVersionText(bool withBuild) const override;
    QPixmap createSplashPixmap(const QString& path, const QString& message) override;
    void showSplashMessage(const QString& text) override;

    morvellattice::KernelLattice* program() const { return program_.get(); }
    int errorCode() const { return error_; }

public slots:
    void setError(int i) { error_ = i; }
    void setErrorString(QString i) { errorText_ = i; }

private:
    std::unique_ptr<morvellattice::KernelLattice> program_;
    int error_ = 0;
    QString errorText_;
};
