/*
 * Builds axis frames from angles and moves between a symmetric tensor and its principal form.
 * getEigenInfo splits a tensor into sorted values and axes, and fromPrincipal puts them together
 * again.
 */
#include "gorsk/SymTensor.h"

#include "gorsk/Orientation3.h"

#include <cmath>
#include <utility>

Axes3D Axes3D::fromDipDDRoll(double dip, double dipDirection, double roll) {
    const DVect3 e1 = Orientation3::getNormFromDipDD(dip, dipDirection);
    // This horizontal vector is perpendicular to e1 at any dip, so it and across span the plane in
    // which roll turns e2.
    const DVect3 strike(std::cos(dipDirection), -std::sin(dipDirection), 0.0);
    const DVect3 across = e1.cross(strike);
    const DVect3 e2 = strike * std::cos(roll) + across * std::sin(roll);
    return Axes3D(e1, e2, e1.cross(e2));
}

double SymTensor::operator()(int i, int j) const {
    // One triangle is stored, so (2, 0) is read as (0, 2), which is xz.
    if (i > j) std::swap(i, j);
    if (i == j) return i == 0 ? xx_ : (i == 1 ? yy_ : zz_);
    if (i == 0) return j == 1 ? xy_ : xz_;
    return yz_;
}

// Works on a full copy of the matrix, rotating away one off-diagonal term at a time until the
// diagonal holds the principal values. The columns of v collect the rotations and end as the axes.
DVect3 SymTensor::getEigenInfo(SymTensorInfo* info) const {
    double a[3][3] = {{xx_, xy_, xz_}, {xy_, yy_, yz_}, {xz_, yz_, zz_}};
    double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int sweep = 0; sweep < 64; ++sweep) {
        const double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        const double diag = std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]);
        // The absolute limit stops an all-zero tensor, the relative one scales with the stresses
        // or other values held. NaN passes neither test, so the sweep cap ends that case.
        if (off <= 1e-300 || off <= 1e-17 * diag) break;
        for (int p = 0; p < 2; ++p) {
            for (int q = p + 1; q < 3; ++q) {
                // Theta below divides by this term.
                if (a[p][q] == 0.0) continue;
                // Rotation that zeroes a[p][q].
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // Takes the smaller of the two possible tangents, so the turn is at most 45
                // degrees. With both diagonal terms 1 and a[p][q] = 1, theta is 0, t is 1, and the
                // diagonal becomes 0 and 2.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (int k = 0; k < 3; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                // The rows must be turned after the columns, from the values just updated; both
                // passes together keep the matrix symmetric.
                for (int k = 0; k < 3; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k) {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
    // Sorting indices instead of values keeps each principal value paired with its column in v.
    int order[3] = {0, 1, 2};
    for (int i = 0; i < 2; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (a[order[j]][order[j]] > a[order[i]][order[i]]) std::swap(order[i], order[j]);
    if (info) {
        DVect3 e[3];
        for (int i = 0; i < 3; ++i)
            e[i] = DVect3(v[0][order[i]], v[1][order[i]], v[2][order[i]]).unit();
        // An axis may point either way, so flipping the third makes the set right-handed without
        // changing the tensor.
        if (e[0].cross(e[1]).dot(e[2]) < 0.0) e[2] = -e[2];
        info->setAxes(Axes3D(e[0], e[1], e[2]));
    }
    return {a[order[0]][order[0]], a[order[1]][order[1]], a[order[2]][order[2]]};
}

// Sums p[k] times the outer product of axis k with itself. The axes must be orthonormal for p to
// be the principal values; flipping an axis changes nothing, as its sign cancels.
SymTensor SymTensor::fromPrincipal(const DVect3& p, const Axes3D& axes) {
    SymTensor t;
    double m[3][3] = {};
    for (int k = 0; k < 3; ++k) {
        const DVect3& e = axes.axis(k);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] += p[k] * e[i] * e[j];
    }
    t.xx_ = m[0][0];
    t.yy_ = m[1][1];
    t.zz_ = m[2][2];
    t.xy_ = m[0][1];
    t.xz_ = m[0][2];
    t.yz_ = m[1][2];
    return t;
}
