#pragma once
// One microseismic event imported from a field catalogue: where (model
// coordinates, metres), when, how strong and in which stage. The facade
// keeps the imported events apart from the model so that they outlive it,
// and saves them after the model section of the state file.

#include <QDateTime>

#include "gorsk/Vector.h"

#include <memory>

namespace morvellattice {

class Archive;

class ImportedMicroseismicEvent {
public:
    ImportedMicroseismicEvent();
    ImportedMicroseismicEvent(const Vector3<double>& pos, const QDateTime& dateTime, const double& amp,
                              const int& stage);
    ImportedMicroseismicEvent(const ImportedMicroseismicEvent& other);
    const ImportedMicroseismicEvent& operator=(const ImportedMicroseismicEvent& other);
    ~ImportedMicroseismicEvent();

    const Vector3<double>& pos() const { return *pos_; }
    const QDateTime& dateTime() const { return dateTime_; }
    const double& amp() const { return amp_; }
    const int& stage() const { return stage_; }

    void setPos(const Vector3<double>& pos) { *pos_ = pos; }
    void setDateTime(const QDateTime& dateTime) { dateTime_ = dateTime; }
    void setAmp(const double& amp) { amp_ = amp; }
    void setStage(const int& stage) { stage_ = stage; }

    // One debug line: x , y , z, the date-time (Qt::TextDate, quoted by the
    // debug stream), amplitude and stage.
    void dump() const;

    // x, y, z as doubles, the date-time as "MM-dd-yyyy hh:mm:ss.zzz" (local
    // wall-clock time: the text carries no zone), amplitude (double), stage
    // (int32).
    void archive(Archive& ar);

private:
    std::unique_ptr<Vector3<double>> pos_;
    QDateTime dateTime_;
    double amp_ = 0.0;
    int stage_ = 0;
};

} // namespace morvellattice
