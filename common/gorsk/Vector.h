/*
 * Provides the vector arithmetic and the bounding box on which the geometry code builds.
 * Everything is a plain value: operators return new objects, and the compound forms change their
 * left side. Cube keeps two Vector3 corners and relies on their component access. Nothing checks
 * indices or divisors, so callers must keep both valid.
 */
#pragma once
// Small geometric value types: 2- and 3-vectors and an axis-aligned box.

#include <algorithm>
#include <cmath>
#include <limits>

// A pair with the basic arithmetic. It also carries paired results, such as dip in x and dip
// direction in y.
template <typename T> class Vector2 {
public:
    constexpr Vector2() = default;
    constexpr Vector2(T x, T y) : v_{x, y} {}
    constexpr T& x() { return v_[0]; }
    constexpr T& y() { return v_[1]; }
    constexpr const T& x() const { return v_[0]; }
    constexpr const T& y() const { return v_[1]; }
    constexpr T& operator[](int i) { return v_[i]; }
    constexpr const T& operator[](int i) const { return v_[i]; }
    constexpr Vector2 operator+(const Vector2& o) const { return {v_[0] + o.v_[0], v_[1] + o.v_[1]}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {v_[0] - o.v_[0], v_[1] - o.v_[1]}; }
    constexpr Vector2 operator*(T s) const { return {v_[0] * s, v_[1] * s}; }
    // Compares exactly, without a tolerance, so results of rounded arithmetic may differ where
    // they look equal.
    constexpr bool operator==(const Vector2& o) const { return v_[0] == o.v_[0] && v_[1] == o.v_[1]; }
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }
    T mag() const { return std::sqrt(v_[0] * v_[0] + v_[1] * v_[1]); }

private:
    T v_[2] = {T(0), T(0)};
};

// Three components held in an array, so x() and [0] reach the same storage. Loops over axes use
// the index form, formulas the named one.
template <typename T> class Vector3 {
public:
    constexpr Vector3() = default;
    constexpr Vector3(T x, T y, T z) : v_{x, y, z} {}
    // Explicit, so that a bare number cannot silently turn into a vector, as in v + 1.0.
    constexpr explicit Vector3(T all) : v_{all, all, all} {}

    constexpr T& x() { return v_[0]; }
    constexpr T& y() { return v_[1]; }
    constexpr T& z() { return v_[2]; }
    constexpr const T& x() const { return v_[0]; }
    constexpr const T& y() const { return v_[1]; }
    constexpr const T& z() const { return v_[2]; }
    constexpr T& operator[](int i) { return v_[i]; }
    constexpr const T& operator[](int i) const { return v_[i]; }

    constexpr Vector3 operator+(const Vector3& o) const { return {v_[0] + o.v_[0], v_[1] + o.v_[1], v_[2] + o.v_[2]}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {v_[0] - o.v_[0], v_[1] - o.v_[1], v_[2] - o.v_[2]}; }
    constexpr Vector3 operator-() const { return {-v_[0], -v_[1], -v_[2]}; }
    constexpr Vector3 operator*(T s) const { return {v_[0] * s, v_[1] * s, v_[2] * s}; }
    constexpr Vector3 operator/(T s) const { return {v_[0] / s, v_[1] / s, v_[2] / s}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        v_[0] += o.v_[0];
        v_[1] += o.v_[1];
        v_[2] += o.v_[2];
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        v_[0] -= o.v_[0];
        v_[1] -= o.v_[1];
        v_[2] -= o.v_[2];
        return *this;
    }
    // The factor is passed by value, so v *= v.x() scales all three components by the old x,
    // although x is overwritten first.
    constexpr Vector3& operator*=(T s) {
        v_[0] *= s;
        v_[1] *= s;
        v_[2] *= s;
        return *this;
    }
    // Divides component by component with T's own division: an integer vector truncates, so 7 / 2
    // gives 3, and a zero divisor is not caught.
    constexpr Vector3& operator/=(T s) {
        v_[0] /= s;
        v_[1] /= s;
        v_[2] /= s;
        return *this;
    }
    constexpr bool operator==(const Vector3& o) const {
        return v_[0] == o.v_[0] && v_[1] == o.v_[1] && v_[2] == o.v_[2];
    }
    constexpr bool operator!=(const Vector3& o) const { return !(*this == o); }

    constexpr T dot(const Vector3& o) const { return v_[0] * o.v_[0] + v_[1] * o.v_[1] + v_[2] * o.v_[2]; }
    // Right-handed: x cross y gives z, and swapping the operands flips the sign. Parallel vectors
    // give zero.
    constexpr Vector3 cross(const Vector3& o) const {
        return {v_[1] * o.v_[2] - v_[2] * o.v_[1], v_[2] * o.v_[0] - v_[0] * o.v_[2],
                v_[0] * o.v_[1] - v_[1] * o.v_[0]};
    }
    // Squared length without the square root, enough for comparing distances.
    constexpr T mag2() const { return dot(*this); }
    T mag() const { return std::sqrt(mag2()); }
    // Unit vector; a zero vector is returned unchanged.
    Vector3 unit() const {
        const T m = mag();
        // The test avoids dividing by zero. Double components near 1e-200 square to zero, so such
        // a vector also comes back unscaled, and callers cannot count on length 1.
        return m > T(0) ? *this / m : *this;
    }
    // Compares signed values, not magnitudes: (-5, 1, 2) gives 2.
    T maxComp() const { return std::max({v_[0], v_[1], v_[2]}); }
    T minComp() const { return std::min({v_[0], v_[1], v_[2]}); }

private:
    T v_[3] = {T(0), T(0), T(0)};
};

// Lets the scalar stand on the left; T must match the component type exactly, so 2 * v does not
// compile for a DVect3 while 2.0 * v does.
template <typename T> constexpr Vector3<T> operator*(T s, const Vector3<T>& v) { return v * s; }

using DVect2 = Vector2<double>;
using DVect3 = Vector3<double>;
using IVect3 = Vector3<int>;

// Axis-aligned box [lower, upper]. A default box is empty (lower > upper) and
// grows to hold the points added to it.
template <typename T> class Cube {
public:
    // Starts with the corners at the opposite extremes, so the first point replaces both: after
    // expand with (1, 2, 3) lower and upper are both (1, 2, 3). lowest() is needed because min()
    // is the smallest positive value for floating types.
    Cube() : lower_(std::numeric_limits<T>::max()), upper_(std::numeric_limits<T>::lowest()) {}
    Cube(const Vector3<T>& lower, const Vector3<T>& upper) : lower_(lower), upper_(upper) {}

    Vector3<T>& lower() { return lower_; }
    Vector3<T>& upper() { return upper_; }
    const Vector3<T>& lower() const { return lower_; }
    const Vector3<T>& upper() const { return upper_; }

    // One reversed axis is enough. A box holding a single point has equal corners and is not
    // empty, though its volume is 0.
    bool isEmpty() const { return lower_.x() > upper_.x() || lower_.y() > upper_.y() || lower_.z() > upper_.z(); }
    // Meaningful for a non-empty box; a default one has reversed corners, so test isEmpty first.
    Vector3<T> size() const { return upper_ - lower_; }
    Vector3<T> centre() const { return (lower_ + upper_) * T(0.5); }
    // Without the guard, a box reversed along two axes would yield a positive product.
    T volume() const { return isEmpty() ? T(0) : size().x() * size().y() * size().z(); }

    // Both bounds are inclusive, so points on a face count as inside.
    bool contains(const Vector3<T>& p) const {
        return p.x() >= lower_.x() && p.x() <= upper_.x() && p.y() >= lower_.y() && p.y() <= upper_.y() &&
               p.z() >= lower_.z() && p.z() <= upper_.z();
    }
    // Looks for an axis on which the boxes are separated. Touching faces count as intersecting:
    // [0, 1] and [1, 2] share 1.
    bool intersects(const Cube& o) const {
        return !(o.lower_.x() > upper_.x() || o.upper_.x() < lower_.x() || o.lower_.y() > upper_.y() ||
                 o.upper_.y() < lower_.y() || o.lower_.z() > upper_.z() || o.upper_.z() < lower_.z());
    }
    void expand(const Vector3<T>& p) {
        for (int i = 0; i < 3; ++i) {
            lower_[i] = std::min(lower_[i], p[i]);
            upper_[i] = std::max(upper_[i], p[i]);
        }
    }
    void expand(const Cube& o) {
        // The corners of an empty box are no real points; adding them would stretch this box to
        // the limits of T.
        if (o.isEmpty()) return;
        expand(o.lower_);
        expand(o.upper_);
    }
    // Moves each face outward, so a size grows by twice the margin: [0, 10] with margin 1 becomes
    // [-1, 11]. A negative margin shrinks the box and can leave it empty.
    Cube enlarged(T margin) const { return Cube(lower_ - Vector3<T>(margin), upper_ + Vector3<T>(margin)); }
    bool operator==(const Cube& o) const { return lower_ == o.lower_ && upper_ == o.upper_; }
    bool operator!=(const Cube& o) const { return !(*this == o); }

private:
    Vector3<T> lower_;
    Vector3<T> upper_;
};

using DCube = Cube<double>;
