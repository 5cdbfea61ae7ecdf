/*
 * Keeps one event's values and passes them through the state file, with a single archive routine
 * for both directions. Every constructor allocates the position and copies duplicate it, so events
 * never share one and the accessors can dereference pos_ without a check.
 */
#include "cycle/ImportedMicroseismicEvent.h"

#include "core/Archive.h"

#include <QDebug>

#include <cstdint>

namespace morvellattice {

ImportedMicroseismicEvent::ImportedMicroseismicEvent() : pos_(std::make_unique<Vector3<double>>(0.0, 0.0, 0.0)) {}

ImportedMicroseismicEvent::ImportedMicroseismicEvent(const Vector3<double>& pos, const QDateTime& dateTime,
                                                     const double& amp, const int& stage)
    : pos_(std::make_unique<Vector3<double>>(pos)), dateTime_(dateTime), amp_(amp), stage_(stage) {}

ImportedMicroseismicEvent::ImportedMicroseismicEvent(const ImportedMicroseismicEvent& other)
    : pos_(std::make_unique<Vector3<double>>(*other.pos_)), dateTime_(other.dateTime_), amp_(other.amp_),
      stage_(other.stage_) {}

// Writes into the position already allocated, so references obtained from pos() stay valid and
// show the new values.
const ImportedMicroseismicEvent& ImportedMicroseismicEvent::operator=(const ImportedMicroseismicEvent& other) {
    if (this == &other) return *this;
    *pos_ = *other.pos_;
    dateTime_ = other.dateTime_;
    amp_ = other.amp_;
    stage_ = other.stage_;
    return *this;
}

ImportedMicroseismicEvent::~ImportedMicroseismicEvent() = default;

void ImportedMicroseismicEvent::dump() const {
    qDebug() << pos_->x() << "," << pos_->y() << "," << pos_->z() << " " << dateTime_.toString(Qt::TextDate) << " "
             << amp_ << " " << stage_;
}

void ImportedMicroseismicEvent::archive(Archive& ar) {
    ar.archiveVector3(*pos_);
    ar.archiveDateTime(dateTime_);
    ar.archiveDouble(amp_);
    // The archive works on a fixed 32-bit local: a restore fills it and the assignment below
    // carries it back, while a save just reassigns the same value.
    int32_t stage = stage_;
    ar.archiveInt32(stage);
    stage_ = stage;
}

} // namespace morvellattice
