/*
 * Parses the text of a drawing as pairs of lines, a group code and its value, and passes the
 * entities of its ENTITIES sections to a DXFData. read() alternates between findEntities() and
 * readEntities(), which hands each known entity to its own reader. One Group travels through all
 * of them: an entity reader starts on its entity's code 0 group and returns with a later group
 * already fetched, which the loop must not skip. False from these steps ends the reading, and
 * failed_ and stopped_ tell a fault or a requested stop from a plain end.
 */
#include "dxf/DXFReader.h"

#include "dxf/DXFData.h"
#include "gorsk/Format.h"
#include "gorsk/Vector.h"

#include <cmath>
#include <limits>
#include <vector>

namespace morvellattice {

namespace {
// These ranges choose which field of a Group getGroup() fills. Code 100 is in none of them, so
// text, real and integer then keep the values of earlier groups.
bool isTextCode(int c) { return (c >= 0 && c <= 9) || c == 999; }
bool isRealCode(int c) { return (c >= 10 && c <= 59) || (c >= 210 && c <= 239); }
bool isIntCode(int c) { return c >= 60 && c <= 99; }

// Entities that can only follow a POLYLINE's vertices once its SEQEND is
// missing.
bool endsOpenPolyline(const QString& name) {
    return name == "ENDSEC" || name == "EOF" || name == "3DFACE" || name == "LINE" || name == "POLYLINE" ||
           name == "LWPOLYLINE";
}

void setExtrusion(DVect3& e, const DXFReader::Group& g) { e[(g.code - 210) / 10] = g.real; }
} // namespace

// For faults that end the reading: once failed_ is set, getGroup() returns false. Problems that
// can be passed over go to reportError() directly instead.
void DXFReader::fail(const QString& message) {
    data_->reportError(lineNumber_, message);
    failed_ = true;
}

// Blank lines are skipped before a code but not before a value, where they count as empty text.
// False without failed_ means the text ended between groups, which endOfText() turns into a fault.
bool DXFReader::getGroup(Group& g) {
    if (failed_) return false;
    QString line;
    do {
        if (stream_.atEnd()) return false;
        line = stream_.readLine();
        ++lineNumber_;
    } while (line.trimmed().isEmpty());

    int code = 0;
    if (!isInt(line, &code)) {
        fail(QString("getGroup: bad code at line %1").arg(lineNumber_));
        return false;
    }
    if (stream_.atEnd()) {
        fail(QString("getGroup: unexpected end of file at line %1").arg(lineNumber_));
        return false;
    }
    const QString value = stream_.readLine().trimmed();
    ++lineNumber_;

    g.code = code;
    if (isTextCode(code)) {
        g.text = value.toUpper();
    } else if (isRealCode(code)) {
        double v = 0.0;
        if (!isDouble(value, &v) || !std::isfinite(v)) {
            fail(QString("getGroup: bad float at line %1").arg(lineNumber_));
            return false;
        }
        g.real = v;
    } else if (isIntCode(code)) {
        int v = 0;
        if (!isInt(value, &v)) {
            fail(QString("getGroup: bad int at line %1").arg(lineNumber_));
            return false;
        }
        g.integer = v;
    }
    return true;
}

// A stop request sticks, as stopped_ is tested first. The text stream reads the file in blocks, so
// the position can run ahead of the group being parsed.
bool DXFReader::progress() {
    if (!stopped_ && data_->reportProgress(int32_t(file_.pos() / unit_), total_)) stopped_ = true;
    return stopped_;
}

bool DXFReader::read(const QString& path, DXFData& data) {
    data_ = &data;
    lineNumber_ = 0;
    failed_ = stopped_ = entitiesFound_ = false;
    if (file_.isOpen()) file_.close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Text)) {
        data.reportError(0, "Failed to open file " + path);
        return false;
    }
    stream_.setDevice(&file_);
    stream_.setCodec("UTF-8");

    const int64_t size = file_.size();
    // Sizes beyond int32 are reported in millions of bytes: 5000000000 becomes 5000, and
    // progress() divides the position the same way.
    unit_ = size <= std::numeric_limits<int32_t>::max() ? 1 : 1000000;
    total_ = int32_t(size / unit_);
    if (data.reportProgress(0, total_)) stopped_ = true;

    Group g;
    while (!stopped_ && findEntities(g) && readEntities(g)) {
        // an ENDSEC: another ENTITIES section may follow
    }
    // Reported without setting failed_, so read() still returns true and DXFData passes it on as a
    // warning.
    if (!entitiesFound_ && !failed_ && !stopped_)
        data.reportError(0, "No ENTITIES section: the file holds no geometry");
    stream_.setDevice(nullptr);
    file_.close();
    return !failed_;
}

// Up to the (2, ENTITIES) group that opens an ENTITIES section; false at
// EOF, at the end of the text, on a fault or when progress asks to stop.
// Only the group right after (0, SECTION) names the section, so a layer or
// block named "entities" does not open one.
bool DXFReader::findEntities(Group& g) {
    bool have = false;
    for (;;) {
        if (!have && (progress() || !getGroup(g))) return false;
        have = false;
        if (g.code != 0) continue;
        if (g.text == "EOF") return false;
        if (g.text != "SECTION") continue;
        if (progress() || !getGroup(g)) return false;
        if (g.code == 2 && g.text == "ENTITIES") return entitiesFound_ = true;
        // The group after SECTION is looked at again, since it may itself be a code 0 group such
        // as EOF.
        have = true;
    }
}

bool DXFReader::endOfText() {
    // A fault already reported must stay the last one, because DXFData raises the last; a
    // requested stop is no fault.
    if (!failed_ && !stopped_)
        fail(QString("Unexpected end of file in the ENTITIES section at line %1").arg(lineNumber_));
    return false;
}

// The entities of one section; true at its ENDSEC (another section may
// follow), false when the reading is over.
bool DXFReader::readEntities(Group& g) {
    for (;;) {
        // On entry g still holds (2, ENTITIES), and after an unknown entity it holds the group
        // that followed its name; the loop skips on to the next code 0.
        while (g.code != 0)
            if (!getGroup(g)) return endOfText();
        if (progress()) return false;
        const QString name = g.text;
        bool more = false;
        if (name == "3DFACE")
            more = read3DFace(g);
        else if (name == "LINE")
            more = readLine(g);
        else if (name == "POLYLINE")
            more = readPolyline(g);
        else if (name == "LWPOLYLINE")
            more = readLwPolyline(g);
        else if (name == "ENDSEC")
            return true;
        else if (name == "EOF")
            return false;
        else
            more = getGroup(g);
        if (!more) return endOfText();
    }
}

bool DXFReader::skipToEntity(Group& g) {
    do {
        if (!getGroup(g)) return false;
    } while (g.code != 0);
    return true;
}

bool DXFReader::read3DFace(Group& g) {
    DVect3 c[4];
    bool fourth = false;
    for (;;) {
        if (!getGroup(g)) return false;
        const int code = g.code;
        if (code == 0) break;
        if (code == 8) {
            data_->setLayer(g.text);
        } else if (code >= 10 && code <= 33 && code % 10 <= 3) {
            // The last digit is the corner and the tens digit the axis: code 21 gives corner 1 and
            // index 21 / 10 - 1 = 1, its y.
            c[code % 10][code / 10 - 1] = g.real;
            if (code % 10 == 3) fourth = true;
        }
    }
    if (!fourth || c[3] == c[2])
        data_->addTriangle(c[0], c[1], c[2]);
    else
        data_->addQuad(c[0], c[1], c[2], c[3]);
    return true;
}

bool DXFReader::readLine(Group& g) {
    DVect3 start, end, e(0.0, 0.0, 1.0);
    bool extruded = false;
    for (;;) {
        if (!getGroup(g)) return false;
        const int code = g.code;
        if (code == 0) break;
        if (code == 8)
            data_->setLayer(g.text);
        else if (code == 10)
            start.x() = g.real;
        else if (code == 20)
            start.y() = g.real;
        else if (code == 30)
            start.z() = g.real;
        else if (code >= 11 && code <= 18)
            end.x() = g.real;
        else if (code >= 21 && code <= 28)
            end.y() = g.real;
        else if (code == 31)
            end.z() = g.real;
        else if (code >= 32 && code <= 38)
            start.z() = end.z() = g.real;
        else if (code == 210 || code == 220 || code == 230) {
            setExtrusion(e, g);
            extruded = true;
        }
    }
    // A line from (0, 0, 0) to (2, 0, 0) with extrusion (0, 0, 3) becomes the quad (0, 0, 0), (2,
    // 0, 0), (2, 0, 3), (0, 0, 3).
    if (extruded)
        data_->addQuad(start, end, end + e, start + e);
    else
        data_->addLine(start, end);
    return true;
}

// The header groups up to the first code 0 settle layer and kind before the second loop passes on
// any vertex, as the drawing needs both by then.
bool DXFReader::readPolyline(Group& g) {
    data_->beginPolyline();
    bool polyface = false, mesh = false, extruded = false;
    DVect3 e(0.0, 0.0, 1.0);
    int32_t meshM = 0, meshN = 0;
    for (;;) {
        if (!getGroup(g)) return false;
        const int code = g.code;
        if (code == 0) break;
        if (code == 70) {
            // Flags 49 are 16 + 32 + 1, a mesh closed in both directions. Bit 1 closes a mesh in M
            // but a plain polyline end to start, so the kind is tested first.
            const int flags = g.integer;
            if (flags & 0x40) {
                polyface = true;
                data_->beginPolyface();
            } else if (flags & 0x10) {
                mesh = true;
                meshM = meshN = 0;
                data_->beginMesh();
                if (flags & 0x1) data_->setMeshClosedM();
                if (flags & 0x20) data_->setMeshClosedN();
            } else if (flags >= 0 && (flags & 0x1)) {
                data_->setClosed();
            }
        } else if (code == 71 && mesh) {
            meshM = g.integer;
            data_->setMeshM(meshM);
        } else if (code == 72 && mesh) {
            meshN = g.integer;
            data_->setMeshN(meshN);
        } else if (code == 8) {
            data_->setLayer(g.text);
        } else if (code == 210 || code == 220 || code == 230) {
            setExtrusion(e, g);
            if (!extruded) data_->beginPolyface();
            extruded = true;
        }
    }

    int32_t added = 0; // points passed to the drawing
    auto endPolyline = [&]() {
        if (!data_->endPolyline())
            data_->reportError(
                lineNumber_,
                QString("Polygon mesh: %1 x %2 vertices declared, %3 read").arg(meshM).arg(meshN).arg(added));
    };
    for (;;) {
        if (g.text == "VERTEX") {
            // Kept now because lineNumber_ will have moved to the next entity by the time a bad
            // index is found.
            const int32_t vertexLine = lineNumber_;
            DVect3 p;
            int flags = 0;
            int idx[4] = {0, 0, 0, 0};
            for (;;) {
                if (!getGroup(g)) return false;
                const int code = g.code;
                if (code == 0) break;
                if (code == 10 || code == 20 || code == 30)
                    p[code / 10 - 1] = g.real;
                else if (code == 70)
                    flags = g.integer;
                else if (code >= 71 && code <= 74)
                    idx[code - 71] = g.integer;
            }
            if (polyface) {
                // Both bits set mark a point; any other vertex record is taken as a face, whose
                // indices can only name points already read.
                if ((flags & 0x40) && (flags & 0x80)) {
                    data_->addVertex(p);
                    ++added;
                } else if (idx[0] != 0 && idx[1] != 0 && idx[2] != 0) {
                    if (!data_->addPolyfaceFace(idx[0], idx[1], idx[2], idx[3] > 0 ? idx[3] : 0))
                        data_->reportError(vertexLine, "Polyface: face index out of range");
                } else {
                    data_->reportError(vertexLine, "Polyface: Bad face indices");
                }
            } else if (extruded) {
                // Each vertex adds a base point and a raised one. The second vertex has k = 2 and
                // joins points 1, 2, 4, 3; the third has k = 4 and joins 3, 4, 6, 5. The first has
                // no predecessor and adds no face.
                const int32_t k = added;
                data_->addVertex(p);
                data_->addVertex(p + e);
                added += 2;
                if (k >= 2) data_->addPolyfaceFace(k - 1, k, k + 2, k + 1);
            } else {
                data_->addVertex(p);
                ++added;
            }
        } else if (g.text == "SEQEND") {
            endPolyline();
            return getGroup(g);
        } else if (endsOpenPolyline(g.text)) {
            // g already holds the next entity, so returning true lets readEntities() process it,
            // and the polyline is finished with the points read so far.
            data_->reportError(lineNumber_, "POLYLINE without SEQEND");
            endPolyline();
            return true;
        } else if (!skipToEntity(g)) {
            return false;
        }
    }
}

bool DXFReader::readLwPolyline(Group& g) {
    std::vector<DVect2> points;
    double x = 0.0, y = 0.0, elevation = 0.0;
    bool closed = false, extruded = false;
    DVect3 e(0.0, 0.0, 1.0);
    for (;;) {
        if (!getGroup(g)) return false;
        const int code = g.code;
        if (code == 0) break;
        if (code == 8) {
            data_->setLayer(g.text);
        } else if (code == 10) {
            x = g.real;
        } else if (code == 20) {
            y = g.real;
            // A 20 completes a point, so its 10 has to come before it. The reset gives 0, not the
            // previous x, to a point whose 10 is missing.
            points.emplace_back(x, y);
            x = y = 0.0;
        } else if (code == 38) {
            elevation = g.real;
        } else if (code == 70) {
            if (g.integer >= 0 && (g.integer & 0x1)) closed = true;
        } else if (code == 210 || code == 220 || code == 230) {
            setExtrusion(e, g);
            extruded = true;
        }
    }
    if (extruded) {
        for (size_t i = 1; i < points.size(); ++i) {
            const DVect3 a(points[i - 1].x(), points[i - 1].y(), elevation);
            const DVect3 b(points[i].x(), points[i].y(), elevation);
            data_->addQuad(a, b, b + e, a + e);
        }
    } else {
        // beginLwPolyline() clears the elevation and the closing flag, so both are set after it.
        // The points waited until here because the elevation may follow them in the text.
        data_->beginLwPolyline();
        data_->setElevation(elevation);
        for (const DVect2& p : points)
            data_->addLwVertex(p.x(), p.y());
        if (closed) data_->setClosed();
        data_->endLwPolyline();
    }
    return true;
}

} // namespace morvellattice
