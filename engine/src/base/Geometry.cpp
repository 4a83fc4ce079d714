/*
 * Float geometry for points, axis-aligned rectangles and 2D affine maps. A transform sends (x, y)
 * to (a*x + c*y + tx, b*x + d*y + ty). Its translate, scale and rotate steps act on a point before
 * the existing transform does, and they return a new value instead of changing the object.
 */
#include "eng/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The tolerance applies to each axis separately, so it accepts a square around the point, not a
// circle.
bool Point::fuzzyEquals(const Point& o, float variance) const {
    return std::fabs(x - o.x) <= variance && std::fabs(y - o.y) <= variance;
}

float Point::getLength() const {
    return std::sqrt(x * x + y * y);
}

bool Rect::containsPoint(const Point& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

// Edges count as overlap: spans 0 to 10 and 10 to 20 intersect.
bool Rect::intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

// A zero-size rectangle still contributes its position: joining (0, 0, 0, 0) with (5, 5, 2, 2)
// gives (0, 0, 7, 7).
Rect Rect::unionWithRect(const Rect& r) const {
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    const float maxX = std::max(getMaxX(), r.getMaxX());
    const float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::make(float a, float b, float c, float d, float tx, float ty) {
    AffineTransform t;
    t.a = a;
    t.b = b;
    t.c = c;
    t.d = d;
    t.tx = tx;
    t.ty = ty;
    return t;
}

Point AffineTransform::apply(const Point& p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

// Rotation can make any corner the extreme one, so all four are mapped and their bounding box is
// returned. A 10 by 10 square turned by 45 degrees yields a box about 14.14 wide.
Rect AffineTransform::apply(const Rect& r) const {
    const Point p1 = apply(Point(r.getMinX(), r.getMinY()));
    const Point p2 = apply(Point(r.getMaxX(), r.getMinY()));
    const Point p3 = apply(Point(r.getMinX(), r.getMaxY()));
    const Point p4 = apply(Point(r.getMaxX(), r.getMaxY()));
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

// Applies this transform first and o second. Doubling followed by a shift of 5 sends x = 3 to 11.
AffineTransform AffineTransform::concat(const AffineTransform& o) const {
    return make(a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty);
}

AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    if (det == 0)
        return *this; // a collapsed transform has no inverse; leave it as it is
    // A uniform scale of 2 with tx = 6 has determinant 4, so the inverse gets a = 0.5 and tx = -3.
    const float k = 1.0f / det;
    return make(k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty));
}

AffineTransform AffineTransform::translate(float x, float y) const {
    return make(a, b, c, d, tx + a * x + c * y, ty + b * x + d * y);
}

AffineTransform AffineTransform::scale(float sx, float sy) const {
    return make(a * sx, b * sx, c * sy, d * sy, tx, ty);
}

// A positive angle turns the x axis toward the y axis: a quarter turn sends (1, 0) to about (0,
// 1).
AffineTransform AffineTransform::rotate(float radians) const {
    const float s = std::sin(radians);
    const float co = std::cos(radians);
    return make(a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty);
}

// The comparison is exact, so transforms that differ only by rounding are unequal.
bool AffineTransform::operator==(const AffineTransform& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
}

} // namespace eng
