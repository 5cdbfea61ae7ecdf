#pragma once
// Symmetric 3x3 tensor (xx, yy, zz, xy, xz, yz) and its principal axes.

#include "gorsk/Vector.h"

// Three orthonormal axes.
class Axes3D {
public:
    Axes3D() : e_{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}
    Axes3D(const DVect3& e1, const DVect3& e2, const DVect3& e3) : e_{e1, e2, e3} {}
    // A right-handed frame from angles in radians: e1 the upward normal of
    // the plane of that dip and dip direction (Orientation3), e2 the plane's
    // strike (cos b, -sin b, 0) turned by roll about e1 towards e1 x strike,
    // e3 = e1 x e2. All angles zero give e1 = z, e2 = x, e3 = y.
    static Axes3D fromDipDDRoll(double dip, double dipDirection, double roll);
    const DVect3& e1() const { return e_[0]; }
    const DVect3& e2() const { return e_[1]; }
    const DVect3& e3() const { return e_[2]; }
    const DVect3& axis(int i) const { return e_[i]; }
    // Components of a global vector in these axes, and back.
    DVect3 toLocal(const DVect3& v) const { return {v.dot(e_[0]), v.dot(e_[1]), v.dot(e_[2])}; }
    DVect3 toGlobal(const DVect3& v) const { return e_[0] * v.x() + e_[1] * v.y() + e_[2] * v.z(); }

private:
    DVect3 e_[3];
};

class SymTensorInfo {
public:
    const Axes3D& getAxes() const { return axes_; }
    void setAxes(const Axes3D& a) { axes_ = a; }

private:
    Axes3D axes_;
};

class SymTensor {
public:
    SymTensor() = default;
    SymTensor(double xx, double yy, double zz, double xy, double xz, double yz)
        : xx_(xx), yy_(yy), zz_(zz), xy_(xy), xz_(xz), yz_(yz) {}

    double& xx() { return xx_; }
    double& yy() { return yy_; }
    double& zz() { return zz_; }
    double& xy() { return xy_; }
    double& xz() { return xz_; }
    double& yz() { return yz_; }
    double xx() const { return xx_; }
    double yy() const { return yy_; }
    double zz() const { return zz_; }
    double xy() const { return xy_; }
    double xz() const { return xz_; }
    double yz() const { return yz_; }
    // (i, j) component, 0-based.
    double operator()(int i, int j) const;

    SymTensor mul(double s) const { return {xx_ * s, yy_ * s, zz_ * s, xy_ * s, xz_ * s, yz_ * s}; }
    SymTensor operator+(const SymTensor& o) const {
        return {xx_ + o.xx_, yy_ + o.yy_, zz_ + o.zz_, xy_ + o.xy_, xz_ + o.xz_, yz_ + o.yz_};
    }
    SymTensor& operator+=(const SymTensor& o) { return *this = *this + o; }
    bool operator==(const SymTensor& o) const {
        return xx_ == o.xx_ && yy_ == o.yy_ && zz_ == o.zz_ && xy_ == o.xy_ && xz_ == o.xz_ && yz_ == o.yz_;
    }
    DVect3 operator*(const DVect3& v) const {
        return {xx_ * v.x() + xy_ * v.y() + xz_ * v.z(), xy_ * v.x() + yy_ * v.y() + yz_ * v.z(),
                xz_ * v.x() + yz_ * v.y() + zz_ * v.z()};
    }
    double trace() const { return xx_ + yy_ + zz_; }

    // Principal values, largest first (x >= y >= z); with info the matching
    // unit axes (a right-handed set). Jacobi rotations, exact to round-off.
    DVect3 getEigenInfo(SymTensorInfo* info = nullptr) const;
    // The tensor with principal values p along the axes.
    static SymTensor fromPrincipal(const DVect3& p, const Axes3D& axes);

private:
    double xx_ = 0.0, yy_ = 0.0, zz_ = 0.0, xy_ = 0.0, xz_ = 0.0, yz_ = 0.0;
};
