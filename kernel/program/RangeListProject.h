#pragma once
// The project's list of named ranges: a change of its ranges marks the
// project changed in the framework kernel.

#include "program/FrameworkModules.h"

#include <cstdint>

namespace morvel3d {

class RangeListProject : public RangeList {
public:
    static RangeListProject* global_;
    static constexpr uint32_t typeId = 1283546040u;

    RangeListProject();
    ~RangeListProject() override;

    static QString typeName() { return QStringLiteral("RangeList"); }
    static QString containerTypeName() { return QStringLiteral("ListOf") + QStringLiteral("Range"); }
    // The list itself for 1283545790 and 1283546006, its range-list
    // interface for 1283546007, null for any other identifier.
    void* convert(uint32_t id);
    IRangeList* rangeListInterface() { return this; }
};

} // namespace morvel3d
