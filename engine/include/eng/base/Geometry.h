/*
 * Float value types for 2D layout: points, sizes, rectangles built from the two, and affine maps
 * that carry points and rectangles from one coordinate space to another. They own no resources and
 * are copied freely. Arithmetic returns new values, and only the compound assignments on a point
 * change it in place. Equality is exact float comparison throughout, so computed positions are
 * better matched with the tolerance that fuzzyEquals takes.
 */
#pragma once

namespace eng {

struct Point {
    float x = 0;
    float y = 0;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator-() const { return {-x, -y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    // Divides both coordinates by s, which must not be zero if the result is to stay finite.
    Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(const Point& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool equals(const Point& o) const { return *this == o; }
    bool fuzzyEquals(const Point& o, float variance) const;
    float getLength() const;
    // Takes the length of the difference: from (4, 6) to (1, 2) that is the length of (3, 4).
    float getDistance(const Point& o) const { return (*this - o).getLength(); }
    float dot(const Point& o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator*(float s) const { return {width * s, height * s}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool equals(const Size& o) const { return *this == o; }
};

// Keeps the origin and extent, and derives the other edges on demand. The size is not normalised,
// so a negative width puts getMaxX below getMinX.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Point& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    // With origin.x 10 and width 20 the middle is 20 and the far edge 30.
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }
    Point getCenter() const { return {getMidX(), getMidY()}; }

    // Edges included, as hit tests expect for a touch on the border.
    bool containsPoint(const Point& p) const;
    bool intersectsRect(const Rect& r) const;
    Rect unionWithRect(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool equals(const Rect& o) const { return *this == o; }
};

// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty).
struct AffineTransform {
    // The defaults form the identity, which leaves a point where it is. With a and d at 2 and tx
    // at 5, the point (1, 1) goes to (7, 2).
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform make(float a, float b, float c, float d, float tx, float ty);

    Point apply(const Point& p) const;
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this first, then other.
    AffineTransform concat(const AffineTransform& other) const;
    // An inverse exists only while a·d − b·c is not zero; a map that scales one axis to 0 has
    // none.
    AffineTransform invert() const;
    AffineTransform translate(float x, float y) const;
    AffineTransform scale(float sx, float sy) const;
    // Counter-clockwise, in radians.
    AffineTransform rotate(float radians) const;
    bool operator==(const AffineTransform& o) const;
};

inline Point ccp(float x, float y) {
    return {x, y};
}

} // namespace eng
