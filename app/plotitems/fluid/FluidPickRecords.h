#pragma once
// The pick records of the fluid and cluster items: one per drawn object,
// in the order the objects were drawn, so that the object number under the
// pointer indexes the item's list. Records hold ids and values, never
// entity pointers, which a model reset frees. Ids are the model's (fluid
// joints: IFJoint::getSeq, springs: ISpring::id), 64-bit; the texts show
// them plus 1. A running number counts the drawn objects from 1, so a
// filled record never holds 0.

#include <QString>

#include <cstdint>

struct LeakoffMarkerRecord {
    uint64_t number = 0;
    int64_t jointId = 0;
    float value = 0.f;
};

struct PipeSegmentRecord {
    uint64_t number = 0;
    float value = 0.f;
    float ends[6] = {}; // x, y, z of the joint drawn from, then of the other end
};

struct GroupNodeRecord {
    uint64_t number = 0;
    float position[3] = {};
};

struct FluidNodeRecord {
    uint64_t number = 0;
    int64_t jointId = 0;
};

struct UpstreamRecord {
    int64_t jointId = 0;
    int64_t upstreamId = 0;
};

struct TemperatureRecord {
    uint64_t number = 0;
    float temperature = 0.f;
    int64_t jointId = 0;
};

struct GapRecord {
    uint64_t number = 0;
    int64_t springId = 0;
    float aperture = 0.f;
};

struct ClusterNodeRecord {
    uint64_t valid = 0;
    QString label; // the cluster's name, or the joint's fault
    float value = 0.f;
};

struct MarkerValueRecord {
    uint64_t number = 0;
    float value = 0.f;
};

struct PipeEndsRecord {
    uint64_t valid = 0;
    float ends[6] = {};
};

struct SpringEndsRecord {
    uint64_t number = 0;
    double ends[6] = {};
};

struct JointReadingRecord {
    uint64_t number = 0;
    int64_t jointId = 0;
    float value = 0.f;
};

struct SpringReadingRecord {
    uint64_t number = 0;
    int64_t springId = 0;
    float value = 0.f;
};

struct FlowArrowRecord {
    uint64_t number = 0;
    float vector[3] = {}; // the arrow drawn, in the shown rate's unit
};

struct PipeFlowRecord {
    uint64_t number = 0;
    float value = 0.f;    // the colour value
    float flowRate = 0.f; // m3/s, bbl/min
    float ends[6] = {};   // x, y, z of joint 1's end, then of joint 2's
};
