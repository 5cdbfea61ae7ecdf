#pragma once
// What a split-cycle run of the rock cube leaves (SplitCycleRun.cpp) and the
// text file that carries it to the test: "steps N", one "node ID B1 .. B9"
// line per node (the bits of position, displacement and velocity as
// integers) and one "broken KEY" line per broken spring (springKey of its
// end nodes) and one "crossing KEY" line per broken spring that joins two
// process boxes, all by global node id; with fluid one "joint ID P A T"
// line per fluid joint (the bits of pressure, aperture and temperature) by
// position id; with matrix flow or heat one "spring KEY P T" line per spring
// (the bits of its matrix pressure and temperature); with the implicit
// solver "iterations N" (of the last fluid sub-step); with a platen or a
// sink "samples B" (the samples of their histories, folded);
// with cut joints one
// "scale J B" line per joint (the bits of its stiffness scale) and one
// "cut J KEY" line per spring it cut.

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace splitcycle {

using NodeValues = std::array<int64_t, 9>;

struct Outcome {
    int64_t steps = -1;
    std::map<int64_t, NodeValues> nodes;
    std::set<int64_t> broken;
    std::set<int64_t> crossing; // broken springs between two boxes
    std::map<int64_t, std::array<int64_t, 3>> joints;
    std::map<int64_t, std::array<int64_t, 2>> springs;
    int64_t iterations = -1;
    int64_t samples = 0;
    std::map<int64_t, int64_t> scales;
    std::set<std::pair<int64_t, int64_t>> cuts; // (joint, spring key)
};

inline int64_t bitsOf(double x) {
    int64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// A spring by its end nodes' global ids, in either order.
inline int64_t springKey(int64_t node1, int64_t node2) {
    return node1 < node2 ? (node1 << 32) + node2 : (node2 << 32) + node1;
}

// (id, nine values) records; a node listed twice is refused.
inline std::map<int64_t, NodeValues> nodesById(const std::vector<int64_t>& records) {
    if (records.size() % 10 != 0) throw std::runtime_error("node records are not of ten values");
    std::map<int64_t, NodeValues> out;
    for (size_t i = 0; i < records.size(); i += 10) {
        NodeValues v;
        std::memcpy(v.data(), &records[i + 1], sizeof v);
        if (!out.emplace(records[i], v).second)
            throw std::runtime_error("node " + std::to_string(records[i]) + " owned twice");
    }
    return out;
}

// (id, pressure, aperture, temperature) records; a joint listed twice is
// refused.
inline std::map<int64_t, std::array<int64_t, 3>> jointsById(const std::vector<int64_t>& records) {
    if (records.size() % 4 != 0) throw std::runtime_error("joint records are not of four values");
    std::map<int64_t, std::array<int64_t, 3>> out;
    for (size_t i = 0; i < records.size(); i += 4)
        if (!out.emplace(records[i], std::array<int64_t, 3>{records[i + 1], records[i + 2], records[i + 3]}).second)
            throw std::runtime_error("joint " + std::to_string(records[i]) + " owned twice");
    return out;
}

// (key, matrix pressure, temperature) records; a spring listed twice is
// refused.
inline std::map<int64_t, std::array<int64_t, 2>> springsByKey(const std::vector<int64_t>& records) {
    if (records.size() % 3 != 0) throw std::runtime_error("spring records are not of three values");
    std::map<int64_t, std::array<int64_t, 2>> out;
    for (size_t i = 0; i < records.size(); i += 3)
        if (!out.emplace(records[i], std::array<int64_t, 2>{records[i + 1], records[i + 2]}).second)
            throw std::runtime_error("spring " + std::to_string(records[i]) + " owned twice");
    return out;
}

inline void write(const Outcome& o, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    out << "steps " << o.steps << '\n';
    for (const auto& [id, v] : o.nodes) {
        out << "node " << id;
        for (const int64_t b : v)
            out << ' ' << b;
        out << '\n';
    }
    for (const int64_t id : o.broken)
        out << "broken " << id << '\n';
    for (const int64_t id : o.crossing)
        out << "crossing " << id << '\n';
    for (const auto& [id, v] : o.joints)
        out << "joint " << id << ' ' << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
    for (const auto& [key, v] : o.springs)
        out << "spring " << key << ' ' << v[0] << ' ' << v[1] << '\n';
    out << "iterations " << o.iterations << '\n';
    out << "samples " << o.samples << '\n';
    for (const auto& [joint, bits] : o.scales)
        out << "scale " << joint << ' ' << bits << '\n';
    for (const auto& [joint, key] : o.cuts)
        out << "cut " << joint << ' ' << key << '\n';
    if (!out) throw std::runtime_error("cannot write " + path);
}

inline Outcome read(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Outcome o;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        int64_t id = 0;
        fields >> kind >> id;
        if (kind == "steps") {
            o.steps = id;
        } else if (kind == "node") {
            NodeValues& v = o.nodes[id];
            for (int64_t& b : v)
                fields >> b;
        } else if (kind == "broken") {
            o.broken.insert(id);
        } else if (kind == "crossing") {
            o.crossing.insert(id);
        } else if (kind == "joint") {
            std::array<int64_t, 3>& v = o.joints[id];
            fields >> v[0] >> v[1] >> v[2];
        } else if (kind == "spring") {
            std::array<int64_t, 2>& v = o.springs[id];
            fields >> v[0] >> v[1];
        } else if (kind == "iterations") {
            o.iterations = id;
        } else if (kind == "samples") {
            o.samples = id;
        } else if (kind == "scale") {
            fields >> o.scales[id];
        } else if (kind == "cut") {
            int64_t key = 0;
            fields >> key;
            o.cuts.emplace(id, key);
        }
        if (!fields && !fields.eof()) throw std::runtime_error("malformed line in " + path + ": " + line);
    }
    return o;
}

} // namespace splitcycle
