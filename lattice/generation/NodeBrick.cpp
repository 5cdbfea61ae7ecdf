#include "generation/NodeBrick.h"

#include "core/BlockPass.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace morvellattice {

namespace {

constexpr qint64 headerBytes = 56;
constexpr qint64 recordBytes = 48;

int32_t int32At(const char* p) { return qFromLittleEndian<qint32>(p); }

double doubleAt(const char* p) {
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool finite3(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

bool within(const double* p, const Pbrick& h, double margin) {
    for (int a = 0; a < 3; ++a)
        if (!(p[a] >= h.boxMin[a] - margin && p[a] <= h.boxMax[a] + margin)) return false;
    return true;
}

} // namespace

double NodeBrick::read(const QString& directory, morvel::IKernelOutput* output) {
    QFile file;
    bool opened = false;
    if (!directory.isEmpty()) {
        file.setFileName(directory + "/" + fileName);
        opened = file.open(QIODevice::ReadOnly);
        if (!opened && QFileInfo(file.fileName()).exists() && output)
            output->warning(QString("pbrick.bin file %1 exists but cannot be read (%2); the built-in brick is used")
                                .arg(file.fileName(), file.errorString()));
    }
    if (!opened) {
        file.setFileName(resourcePath);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened) throw Exception("Unable to open pbrick.bin file");

    const QString name = file.fileName();
    // Never more than the file holds, nor more than one byte beyond what the
    // count asks for: an absurd count cannot turn into an absurd allocation,
    // and decode still sees a file that is too long.
    QByteArray bytes = file.read(headerBytes);
    if (bytes.size() == headerBytes) {
        const int32_t numb = int32At(bytes.constData());
        const qint64 rest = std::min(file.size() - headerBytes, recordBytes * qint64(numb) + 1);
        if (numb > 0 && rest > 0) bytes.append(file.read(rest));
    }
    NodeBrick brick = decode(bytes, name);
    brick.source_ = name;
    *this = std::move(brick);
    return volumePerNode_;
}

NodeBrick NodeBrick::decode(const QByteArray& bytes, const QString& name) {
    const qint64 size = bytes.size();
    if (size < headerBytes)
        throw Exception("pbrick.bin file %1 is %2 bytes long, too short for its %3-byte header", name, size,
                        headerBytes);
    const char* p = bytes.constData();
    NodeBrick brick;
    Pbrick& h = brick.header_;
    std::memcpy(&h, p, sizeof h); // keeps the reserved word as it is in the file
    h.numb = int32At(p);
    for (int a = 0; a < 3; ++a) {
        h.boxMin[a] = doubleAt(p + 8 + 8 * a);
        h.boxMax[a] = doubleAt(p + 32 + 8 * a);
    }
    if (h.numb <= 0) throw Exception("pbrick.bin file %1 has an invalid node count %2", name, h.numb);
    const qint64 expected = headerBytes + recordBytes * qint64(h.numb);
    if (size < expected)
        throw Exception("pbrick.bin file %1 ends after %2 bytes, but its %3 node records need %4", name, size, h.numb,
                        expected);
    if (size > expected)
        throw Exception("pbrick.bin file %1 holds more than the %2 bytes of its %3 node records", name, expected,
                        h.numb);
    // Finite corners can still be an infinite edge apart.
    const DVect3 edge = h.edge();
    if (!finite3(h.boxMin) || !finite3(h.boxMax) || !(edge.x() > 0.0) || !(edge.y() > 0.0) || !(edge.z() > 0.0) ||
        !std::isfinite(edge.x()) || !std::isfinite(edge.y()) || !std::isfinite(edge.z()))
        throw Exception("pbrick.bin file %1 has an invalid box from (%2, %3, %4) to (%5, %6, %7)", name, h.boxMin[0],
                        h.boxMin[1], h.boxMin[2], h.boxMax[0], h.boxMax[1], h.boxMax[2]);

    brick.nodes_.resize(size_t(h.numb));
    int64_t faces = 0, withImages = 0;
    for (int32_t i = 0; i < h.numb; ++i) {
        const char* r = p + headerBytes + recordBytes * qint64(i);
        PbrickNode& n = brick.nodes_[size_t(i)];
        n.flags = int32At(r);
        n.reserved = int32At(r + 4);
        for (int a = 0; a < 3; ++a)
            n.pos[a] = doubleAt(r + 8 + 8 * a);
        n.radius = doubleAt(r + 32);
        n.density = doubleAt(r + 40);
        if (!finite3(n.pos))
            throw Exception("pbrick.bin file %1: node record %2 of %3 has a non-finite position", name, i + 1, h.numb);
        if (!std::isfinite(n.radius) || n.radius <= 0.0)
            throw Exception("pbrick.bin file %1: node record %2 of %3 has an invalid radius %4", name, i + 1, h.numb,
                            n.radius);
        if (!std::isfinite(n.density) || n.density <= 0.0)
            throw Exception("pbrick.bin file %1: node record %2 of %3 has an invalid density %4", name, i + 1, h.numb,
                            n.density);
        if (n.flags & PbrickNode::Face) ++faces;
        if (n.flags & PbrickNode::acrossMask) ++withImages;
    }
    const int64_t distinct = int64_t(h.numb) + faces - withImages;
    if (distinct <= 0)
        throw Exception("pbrick.bin file %1 has no distinct nodes (%2 records, %3 face nodes, %4 with image flags)",
                        name, h.numb, faces, withImages);
    // Edge by edge, so that no product of the box overflows or underflows
    // before the divisor has been applied.
    const double perNodeEdge = std::cbrt(double(distinct));
    const double spacing = (edge.x() / perNodeEdge) * std::cbrt(edge.y() / edge.x()) * std::cbrt(edge.z() / edge.x());
    if (!(spacing >= 0.5 * nominalSpacing && spacing <= 2.0 * nominalSpacing))
        throw Exception("pbrick.bin file %1 has a node spacing of %2 brick units (%3 distinct nodes in a box of %4 x "
                        "%5 x %6), not within a factor of 2 of the nominal %7",
                        name, spacing, distinct, edge.x(), edge.y(), edge.z(), nominalSpacing);
    for (int32_t i = 0; i < h.numb; ++i) {
        const PbrickNode& n = brick.nodes_[size_t(i)];
        if (!within(n.pos, h, n.isImage() ? spacing : 0.0))
            throw Exception("pbrick.bin file %1: node record %2 of %3 at (%4, %5, %6) lies outside the brick box%7",
                            name, i + 1, h.numb, n.pos[0], n.pos[1], n.pos[2],
                            n.isImage() ? " by more than one node spacing" : "");
    }
    brick.volumePerNode_ = edge.x() * edge.y() * edge.z() / double(distinct);
    return brick;
}

double NodeBrick::pressureAreaScale(const Pbrick& header, const std::vector<PbrickNode>& nodes, double searchFactor) {
    const DVect3 edge = header.edge();
    std::vector<DVect3> p;
    p.reserve(nodes.size());
    for (const PbrickNode& n : nodes)
        if (!n.isImage()) p.push_back(n.position());
    const double volume = edge.x() * edge.y() * edge.z();
    if (p.empty() || !(volume > 0.0)) return 1.0;
    const double d = std::cbrt(volume / double(p.size()));
    const double reach = searchFactor * d;

    // Each spring of the tiling once: a pair (i, j) with every image of j
    // within reach of i, and a node with its own images (shift k != 0)
    // counted half, since the spring to +k and the one to -k of the next
    // replica are the same. With reach at most half of every edge only the
    // nearest image of a pair can be within reach and no node reaches its own.
    int shifts[3];
    bool nearestOnly = true;
    for (int a = 0; a < 3; ++a) {
        shifts[a] = int(std::ceil(reach / edge[a]));
        nearestOnly = nearestOnly && reach <= 0.5 * edge[a];
    }
    double lengths = 0.0;
    // The branch from i to the nearest image of j.
    auto nearest = [&](size_t i, size_t j) {
        DVect3 r = p[j] - p[i];
        for (int a = 0; a < 3; ++a)
            r[a] -= edge[a] * std::round(r[a] / edge[a]);
        return r;
    };
    auto addPair = [&](size_t i, size_t j) {
        const DVect3 r = nearest(i, j);
        if (nearestOnly) {
            const double L = r.mag();
            if (L < reach) lengths += L;
            return;
        }
        const double share = i == j ? 0.5 : 1.0;
        for (int kx = -shifts[0]; kx <= shifts[0]; ++kx)
            for (int ky = -shifts[1]; ky <= shifts[1]; ++ky)
                for (int kz = -shifts[2]; kz <= shifts[2]; ++kz) {
                    const double L = (r + DVect3(kx * edge[0], ky * edge[1], kz * edge[2])).mag();
                    if (L > 0.0 && L < reach) lengths += share * L;
                }
    };
    // Periodic cells no smaller than the reach (with a margin for rounding):
    // a pair within reach lies in neighbouring cells. With three cells or
    // more along each axis the 27 around a node are distinct; otherwise
    // every pair is tried. Larger cells serve as well: no more along an
    // axis than the cube root of the node count (a short reach would ask
    // for far more cells than nodes).
    const double mostPerAxis = std::max(3.0, std::ceil(std::cbrt(double(p.size()))));
    int cells[3];
    bool celled = nearestOnly;
    for (int a = 0; a < 3; ++a) {
        cells[a] = int(std::min(mostPerAxis, std::floor(edge[a] / (reach * (1.0 + 1e-9)))));
        celled = celled && cells[a] >= 3;
    }
    if (!celled) {
        for (size_t i = 0; i < p.size(); ++i)
            for (size_t j = nearestOnly ? i + 1 : i; j < p.size(); ++j)
                addPair(i, j);
        return lengths > 0.0 ? 3.0 * volume / (d * d * lengths) : 1.0;
    }
    auto cellAlong = [&](size_t i, int a) {
        double u = (p[i][a] - header.boxMin[a]) / edge[a];
        u -= std::floor(u);
        return std::min(int(u * cells[a]), cells[a] - 1);
    };
    const size_t cellCount = size_t(cells[0]) * size_t(cells[1]) * size_t(cells[2]);
    auto cellIndex = [&](int x, int y, int z) {
        return (size_t(z) * size_t(cells[1]) + size_t(y)) * size_t(cells[0]) + size_t(x);
    };
    std::vector<int> where(3 * p.size());
    std::vector<size_t> first(cellCount + 1, 0), members(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        for (int a = 0; a < 3; ++a)
            where[3 * i + size_t(a)] = cellAlong(i, a);
        ++first[cellIndex(where[3 * i], where[3 * i + 1], where[3 * i + 2]) + 1];
    }
    for (size_t c = 0; c < cellCount; ++c)
        first[c + 1] += first[c];
    {
        std::vector<size_t> fill(first.begin(), first.end() - 1);
        for (size_t i = 0; i < p.size(); ++i)
            members[fill[cellIndex(where[3 * i], where[3 * i + 1], where[3 * i + 2])]++] = i;
    }
    // Each node's partners above it in index order, so that the lengths are
    // summed in the order of the all-pairs loop: the lengths within reach
    // listed per block of nodes on the worker pool, then added up block by
    // block on the calling thread.
    const size_t count = p.size();
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const size_t threads = pool ? size_t(pool->getNumberOfThreads()) + 1 : 1;
    const size_t block = std::max(size_t(256), count / (8 * threads));
    std::vector<std::vector<double>> within((count + block - 1) / block);
    runBlocks(count, block, [&](size_t from, size_t to) {
        std::vector<size_t> partners;
        std::vector<double>& out = within[from / block];
        for (size_t i = from; i < to; ++i) {
            partners.clear();
            for (int dz = -1; dz <= 1; ++dz)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        auto wrap = [](int c, int n) { return c < 0 ? c + n : c >= n ? c - n : c; };
                        const size_t c =
                            cellIndex(wrap(where[3 * i] + dx, cells[0]), wrap(where[3 * i + 1] + dy, cells[1]),
                                      wrap(where[3 * i + 2] + dz, cells[2]));
                        for (size_t m = first[c]; m < first[c + 1]; ++m)
                            if (members[m] > i) partners.push_back(members[m]);
                    }
            std::sort(partners.begin(), partners.end());
            for (const size_t j : partners) {
                const double L = nearest(i, j).mag();
                if (L < reach) out.push_back(L);
            }
        }
        return count;
    });
    for (const std::vector<double>& lengthsOfBlock : within)
        for (const double L : lengthsOfBlock)
            lengths += L;
    return lengths > 0.0 ? 3.0 * volume / (d * d * lengths) : 1.0;
}

} // namespace morvellattice
