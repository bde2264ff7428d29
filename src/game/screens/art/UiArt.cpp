/*
 * Draws the interface sprites from code and stores them as PNG files. Outlines are functions that
 * give the signed distance of a point; they combine into larger outlines, and a Canvas turns them
 * into smooth-edged colour, layered in the order of the calls. A sprite function ends in Finish,
 * which yields a SpriteImage with its pixels and nine-slice border. DrawAll and DrawIcons gather
 * two sets, and WriteImages encodes them and replaces the files, with a border travelling inside
 * the PNG as a text chunk. Coordinates are pixels, with y growing downwards.
 */
#include "game/screens/art/UiArt.h"

#include "game/screens/common/UiPalette.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>

namespace game::ui_art {
namespace {

// Serves both as a point and as a direction; since y grows downwards, up is {0, -1}.
struct Vec {
    float x = 0;
    float y = 0;
};

Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, float s) {
    return {a.x * s, a.y * s};
}
float Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
float Length(Vec a) {
    return std::sqrt(Dot(a, a));
}

// Straight-alpha colour, channels 0..1.
struct Paint {
    float r = 1, g = 1, b = 1, a = 1;
};

// Maps byte channels to 0..1, so 219 becomes about 0.859. The alpha is already in 0..1 and is
// passed through as given.
Paint Rgb(UiRgb c, float alpha = 1.0f) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha};
}
Paint Grey(float level, float alpha = 1.0f) {
    return {level, level, level, alpha};
}
// Scales the colour and leaves alpha alone. A factor above 1 brightens and may push a channel past
// 1, as 0.96 * 1.12 = 1.075 does for the ticket pink; Finish clamps that at the end.
Paint Shade(Paint p, float factor) {
    return {p.r * factor, p.g * factor, p.b * factor, p.a};
}

// A shape: the signed distance in pixels from a point (negative inside).
using Shape = std::function<float(Vec)>;

// Captures by value, as the other shape builders do, because the returned function outlives the
// arguments of this call.
Shape Circle(Vec centre, float radius) {
    return [=](Vec p) { return Length(p - centre) - radius; };
}

// The half extents are the outer ones, with the rounding cut out of them, so radius must not
// exceed the smaller half. A radius equal to half the height gives the semicircular ends of Pill.
Shape RoundBox(Vec centre, Vec half, float radius) {
    return [=](Vec p) {
        // Folds the point into one quadrant and measures it from the corner circle's centre. For
        // Panel (half 64, radius 32) the pixel centre (0.5, 0.5) gives 63.5 - 64 + 32 = 31.5 on
        // both axes.
        const Vec d{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
        const Vec outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        // Outside the inner box the length counts; within it the larger negative component does.
        // Panel's corner pixel gets 44.5 - 32 = 12.5, so it stays empty, while its centre gets 0 -
        // 32 - 32 = -64, the distance to a side.
        return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
    };
}

// A stroke of round ends from a to b.
Shape Capsule(Vec a, Vec b, float radius) {
    return [=](Vec p) {
        const Vec ab = b - a;
        // Projects the point onto the segment and clamps to its ends, which is what makes the ends
        // round. The points a and b must differ, as the divisor is the squared length of the
        // stroke.
        const float t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0f, 1.0f);
        return Length(p - (a + ab * t)) - radius;
    };
}

// The radius runs along the middle of the stroke, and halfWidth lies on both sides of it: 46 and 9
// cover distances 37 to 55 from the centre.
Shape Ring(Vec centre, float radius, float halfWidth) {
    return [=](Vec p) { return std::abs(Length(p - centre) - radius) - halfWidth; };
}

// Any simple polygon: distance to the nearest edge, inside by crossings.
Shape Polygon(std::vector<Vec> points) {
    // The points may run in either direction and the outline closes itself, but neighbouring
    // points must differ, as the edge length is a divisor below.
    return [points = std::move(points)](Vec p) {
        float nearest = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last point, so the first pass handles the closing
        // edge.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vec a = points[j];
            const Vec b = points[i];
            const Vec ab = b - a;
            const float t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0f, 1.0f);
            nearest = std::min(nearest, Length(p - (a + ab * t)));
            // Counts the edges crossed by a ray going right from the point; an odd count means
            // inside. The same strict comparison on both ends counts a vertex shared by two edges
            // once when the outline passes through it. A horizontal edge fails the first test, so
            // the division by b.y - a.y is not reached with zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))
                inside = !inside;
        }
        return inside ? -nearest : nearest;
    };
}

// The shape drawn `by` times larger, about `origin`.
Shape Scaled(Shape shape, float by, Vec origin = {0, 0}) {
    // Maps the point back into the unscaled drawing and then multiplies the distance, so the
    // result is in canvas pixels again. Without that factor the smooth edge would be `by` times as
    // wide as one pixel. The point `origin` stays in place, and `by` must be positive.
    return [=](Vec p) { return shape(origin + (p - origin) * (1.0f / by)) * by; };
}

// Moves the outline outwards by `by` pixels, or inwards when it is negative. Growing a polygon
// also rounds its outer corners, which many icons use to soften their outline.
Shape Grow(Shape shape, float by) {
    return [=](Vec p) { return shape(p) - by; };
}
// Where the parts overlap, the value is the depth in the deeper part and not the distance to the
// joint outline. A negative Grow of a union is therefore the union of the shrunk parts.
Shape Union(Shape a, Shape b) {
    return [=](Vec p) { return std::min(a(p), b(p)); };
}
// The order matters: this keeps the part of a that lies outside b. Negating b's distance swaps its
// inside and outside.
Shape Subtract(Shape a, Shape b) {
    return [=](Vec p) { return std::max(a(p), -b(p)); };
}
Shape Intersect(Shape a, Shape b) {
    return [=](Vec p) { return std::max(a(p), b(p)); };
}

// A star of `points` tips around `centre`, tip radius `outer`, valley radius `inner`; the first tip points up.
std::vector<Vec> StarPoints(Vec centre, float outer, float inner, int points) {
    std::vector<Vec> out;
    // Tips and valleys alternate, so five tips give ten vertices, 36 degrees apart, starting with
    // a tip at index 0.
    for (int i = 0; i < points * 2; ++i) {
        const float radius = i % 2 == 0 ? outer : inner;
        const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        // Sine for x and minus cosine for y start at the top and run clockwise on a canvas whose y
        // grows downwards. Index 0 lands on {centre.x, centre.y - outer}.
        out.push_back({centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)});
    }
    return out;
}

// Collects paint in floating point, so that many layers blend without rounding between them, and
// turns it into bytes once in Finish. Pixels are sampled at their centres, at x + 0.5 and y + 0.5,
// so whole-number outlines fall between pixels.
class Canvas {
public:
    Canvas(std::string name, int width, int height)
        : _image{std::move(name), width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 0)},
          _pixels(static_cast<size_t>(width * height), Paint{0, 0, 0, 0}) {}

    // Paints the shape over what is there, with a one-pixel anti-aliased edge.
    void Fill(const Shape &shape, Paint paint) {
        // Coverage falls from 1 to 0 across the outline: a distance of -0.5 gives 1, 0 gives 0.5
        // and 0.5 gives 0. A straight side on the canvas border stays fully opaque, as the nearest
        // pixel centres lie 0.5 inside.
        Cover(shape, paint, [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); });
    }
    // A soft edge `blur` pixels wide on each side of the outline.
    void FillSoft(const Shape &shape, Paint paint, float blur) {
        Cover(shape, paint, [blur](float d) {
            // Runs from 0 at `blur` pixels outside to 1 at `blur` pixels inside, with 0.5 on the
            // outline; the next line eases both ends so no band shows. The blur is a divisor and
            // must be above zero.
            const float t = std::clamp((blur - d) / (2.0f * blur), 0.0f, 1.0f);
            return t * t * (3.0f - 2.0f * t);
        });
    }
    // Paints with an alpha that the point itself decides (gradients).
    void FillWith(const Shape &shape, const std::function<Paint(Vec)> &paintAt) {
        for (int y = 0; y < _image.height; ++y) {
            for (int x = 0; x < _image.width; ++x) {
                const Vec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float coverage = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
                // The paint function is asked only for pixels the shape touches, so it need not
                // give a sensible colour elsewhere.
                if (coverage > 0.0f)
                    Blend(x, y, paintAt(p), coverage);
            }
        }
    }

    // Paints another sprite over what is there, scaled into the square of side `size` at `topLeft`.
    void Stamp(const SpriteImage &image, Vec topLeft, float size) {
        // Source pixels per canvas pixel: a 128 wide sprite drawn at size 92 steps about 1.39. The
        // same step serves both axes, so a sprite must be square to fill the square exactly.
        const float step = static_cast<float>(image.width) / size;
        for (int y = 0; y < _image.height; ++y) {
            for (int x = 0; x < _image.width; ++x) {
                // The pixel's top left corner is mapped back into the sprite, and Average then
                // covers the area the whole pixel spans. Pixels beyond the stamped square map
                // outside the sprite and come back with alpha 0.
                const Paint p = Average(
                    image, {(static_cast<float>(x) - topLeft.x) * step, (static_cast<float>(y) - topLeft.y) * step},
                    step);
                // The averaged alpha goes in as coverage and the paint itself is opaque, so the
                // sprite's transparency is applied once and not twice.
                if (p.a > 0.0f)
                    Blend(x, y, {p.r, p.g, p.b, 1.0f}, p.a);
            }
        }
    }

    // Ends the drawing: the image is moved out, so the canvas must not be used afterwards. The
    // border widths are in pixels and default to 0, which marks a sprite that is not nine-sliced.
    SpriteImage Finish(float left = 0, float bottom = 0, float right = 0, float top = 0) {
        for (size_t i = 0; i < _pixels.size(); ++i) {
            const Paint &p = _pixels[i];
            const float channels[4] = {p.r, p.g, p.b, p.a};
            for (size_t c = 0; c < 4; ++c) {
                // Clamps before the cast, since shaded colours can exceed 1 and would not fit a
                // byte. Adding 0.5 rounds to the nearest value: 0.72 gives 183.6 + 0.5, stored as
                // 184.
                const float value = std::clamp(channels[c], 0.0f, 1.0f) * 255.0f + 0.5f;
                _image.rgba[i * 4 + c] = static_cast<uint8_t>(value);
            }
        }
        // The order left, bottom, right, top is the one FormatBorder writes out, so both places
        // must change together.
        _image.border[0] = left;
        _image.border[1] = bottom;
        _image.border[2] = right;
        _image.border[3] = top;
        return std::move(_image);
    }

    int Width() const { return _image.width; }
    int Height() const { return _image.height; }

private:
    // Shared walk of Fill and FillSoft, which differ just in how a distance becomes coverage. It
    // visits the whole canvas for each call and leaves pixels of zero coverage untouched.
    void Cover(const Shape &shape, Paint paint, const std::function<float(float)> &coverageOf) {
        for (int y = 0; y < _image.height; ++y) {
            for (int x = 0; x < _image.width; ++x) {
                const float coverage = coverageOf(shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
                if (coverage > 0.0f)
                    Blend(x, y, paint, coverage);
            }
        }
    }

    // The mean colour of a sprite over the square of side `side` at `corner`
    // (its own pixels), sampled 4 by 4 and weighted by alpha, so a shrunk sprite keeps smooth edges.
    static Paint Average(const SpriteImage &image, Vec corner, float side) {
        Paint sum{0, 0, 0, 0};
        constexpr int kSamples = 4;
        for (int j = 0; j < kSamples; ++j) {
            for (int i = 0; i < kSamples; ++i) {
                // Takes the middle of a quarter of the side. Rounding down before the cast matters
                // left of the sprite: a plain cast would turn -0.3 into 0 and count it as the
                // first column, whereas floor gives -1, which is skipped.
                const int u = static_cast<int>(std::floor(corner.x + side * (static_cast<float>(i) + 0.5f) / kSamples));
                const int v = static_cast<int>(std::floor(corner.y + side * (static_cast<float>(j) + 0.5f) / kSamples));
                // A sample outside the sprite adds nothing but still counts in the final division
                // by 16, so the sprite's border fades out smoothly.
                if (u < 0 || v < 0 || u >= image.width || v >= image.height)
                    continue;
                const uint8_t *px = &image.rgba[static_cast<size_t>((v * image.width + u) * 4)];
                const float a = px[3] / 255.0f;
                // Colour is weighted by alpha, so the black stored in fully transparent pixels
                // does not darken the edges.
                sum.r += px[0] / 255.0f * a;
                sum.g += px[1] / 255.0f * a;
                sum.b += px[2] / 255.0f * a;
                sum.a += a;
            }
        }
        // With no opaque sample there is no colour to average, and the divisions below would be by
        // zero.
        if (sum.a <= 0.0f)
            return {0, 0, 0, 0};
        // The colour is divided by the summed alpha to undo the weighting, the alpha by the number
        // of samples. Eight opaque samples of one colour and eight empty ones return that colour
        // unchanged at alpha 0.5.
        return {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / (kSamples * kSamples)};
    }

    // Source over, straight alpha.
    void Blend(int x, int y, Paint paint, float coverage) {
        Paint &dst = _pixels[static_cast<size_t>(y * _image.width + x)];
        const float a = paint.a * coverage;
        // The old paint shows through what the new one leaves open: 0.5 over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75.
        const float outA = a + dst.a * (1.0f - a);
        // Both layers are fully transparent here, so the pixel stays as it is and the division by
        // outA is avoided.
        if (outA <= 0.0f)
            return;
        // Colours are stored unmultiplied, so both are weighted by their alpha and then divided by
        // the new one. On an empty pixel this gives exactly the new colour, with no dark fringe.
        dst.r = (paint.r * a + dst.r * dst.a * (1.0f - a)) / outA;
        dst.g = (paint.g * a + dst.g * dst.a * (1.0f - a)) / outA;
        dst.b = (paint.b * a + dst.b * dst.a * (1.0f - a)) / outA;
        dst.a = outA;
    }

    // Holds the name and size from the start; its bytes stay zero until Finish fills them.
    SpriteImage _image;
    // Row by row from the top, at index y * width + x, so entry i matches the four bytes from i *
    // 4 in the image.
    std::vector<Paint> _pixels;
};

// White is the neutral base for sprites that templates tint; greys below it become darker tones of
// the same tint.
const Paint kWhite = Grey(1.0f);
// The dark rim every full-colour icon sits in, so it reads on any panel.
const Paint kInk = Rgb(palette::ShadowInk, 0.85f);

// ---- tinted nine-slices and bars ----

SpriteImage Panel() {
    Canvas c("Panel", 128, 128);
    // The box fills the canvas to its edges, so a stretched panel has no transparent margin.
    c.Fill(RoundBox({64, 64}, {64, 64}, 32), kWhite);
    // The border of 40 exceeds the corner radius of 32, which keeps the curves in the corner
    // pieces that are not stretched. A larger radius needs a larger border.
    return c.Finish(40, 40, 40, 40);
}

SpriteImage Button() {
    // A lower lip a shade darker gives the button its thickness.
    Canvas c("Button", 128, 128);
    c.Fill(RoundBox({64, 64}, {64, 64}, 30), Grey(0.72f));
    // The face spans y 0 to 118 over a base that reaches 128, leaving a lip of 10 pixels at the
    // bottom.
    c.Fill(RoundBox({64, 59}, {64, 59}, 30), kWhite);
    // The bottom slice must hold the lip and the face's corner, 10 + 30 = 40 pixels, so 44 leaves
    // a little to spare.
    return c.Finish(44, 44, 44, 44);
}

SpriteImage Pill() {
    Canvas c("Pill", 128, 64);
    c.Fill(RoundBox({64, 32}, {64, 32}, 32), kWhite);
    // The side borders hold the two semicircles whole. The top and bottom ones stop at 31, leaving
    // two rows of the 64 as the middle slice, since 32 and 32 would leave none.
    return c.Finish(32, 31, 32, 31);
}

SpriteImage Shadow() {
    Canvas c("Shadow", 128, 128);
    // The solid outline spans 24 to 104 and the blur reaches 20 pixels further, to 4 and 124, so
    // the shadow has faded out before the canvas ends and is not cut off.
    c.FillSoft(RoundBox({64, 64}, {40, 40}, 28), Grey(0.0f, 0.45f), 20);
    // The rounded corner ends at 24 + 28 = 52, inside the border of 56.
    return c.Finish(56, 56, 56, 56);
}

SpriteImage Circle128() {
    Canvas c("Circle", 128, 128);
    // A radius of 63 leaves one pixel round the disc, so its smooth edge is not clipped.
    c.Fill(Circle({64, 64}, 63), kWhite);
    return c.Finish();
}

SpriteImage BarTrack() {
    Canvas c("BarTrack", 96, 40);
    c.Fill(RoundBox({48, 20}, {48, 20}, 20), kWhite);
    // The same rule as for Pill at this height: 40 - 19 - 19 leaves two rows to stretch.
    return c.Finish(20, 19, 20, 19);
}

SpriteImage BarFill() {
    // A light band along the top reads as gloss once tinted.
    Canvas c("BarFill", 96, 40);
    const Shape bar = RoundBox({48, 20}, {48, 20}, 20);
    c.Fill(bar, Grey(0.86f));
    // The gloss covers x 10 to 86 and y 5 to 15. Its round ends lie within the 20 pixel side
    // slices, so a long bar stretches the straight part and not the curves.
    c.Fill(Intersect(bar, RoundBox({48, 10}, {38, 5}, 5)), kWhite);
    return c.Finish(20, 19, 20, 19);
}

// ---- stars, loader and glyphs (white, tinted by templates) ----

SpriteImage Star(const char *name, float rimShade) {
    Canvas c(name, 128, 128);
    // Growing by 5 rounds the tips. The centre sits at 68 because a five-pointed star reaches 54
    // up but just 54 * cos 36, about 44, down; lowering it evens out the margins.
    const Shape star = Grow(Polygon(StarPoints({64, 68}, 54, 24, 5)), 5);
    c.Fill(star, Grey(rimShade));
    // The same star shrunk by 1 leaves a rim of 6 pixels in the shade given by the caller.
    c.Fill(Grow(Polygon(StarPoints({64, 68}, 54, 24, 5)), -1), kWhite);
    return c.Finish();
}

SpriteImage LoaderRing() {
    // Bright at the head, fading along the tail, clockwise from the top.
    Canvas c("LoaderRing", 128, 128);
    const Shape ring = Ring({64, 64}, 46, 9);
    c.FillWith(ring, [](Vec p) {
        // With these arguments the angle is 0 at the top and grows clockwise, but atan2 gives
        // negative values for the left half, which the next step lifts into 0.5..1. The leftmost
        // point goes from -0.25 to 0.75.
        float turn = std::atan2(p.x - 64.0f, 64.0f - p.y) / (2.0f * std::numbers::pi_v<float>);
        if (turn < 0.0f)
            turn += 1.0f;
        // Alpha rises from 0.6 to 1 over the turn: 0.7 at the right, 0.9 at the left.
        return Grey(1.0f, 0.6f + 0.4f * turn);
    });
    // A dot as wide as the ring, centred on its stroke at the top (64 - 46 = 18), covers the seam
    // where alpha jumps from 1 to 0.6 and rounds the head.
    c.Fill(Circle({64, 18}, 9), kWhite);
    return c.Finish();
}

SpriteImage Cross() {
    Canvas c("Cross", 96, 96);
    c.Fill(Union(Capsule({26, 26}, {70, 70}, 10), Capsule({70, 26}, {26, 70}, 10)), kWhite);
    return c.Finish();
}

SpriteImage Check() {
    Canvas c("Check", 96, 96);
    // Both strokes share the point {40, 70}, so their round ends form the corner without a gap.
    c.Fill(Union(Capsule({20, 50}, {40, 70}, 10), Capsule({40, 70}, {78, 28}, 10)), kWhite);
    return c.Finish();
}

// The screen-edge arrow of a target marker, pointing right; templates tint it.
SpriteImage EdgeArrow() {
    Canvas c("EdgeArrow", 96, 96);
    const Shape arrow = Polygon({{14, 34}, {46, 34}, {46, 14}, {84, 48}, {46, 82}, {46, 62}, {14, 62}});
    // The dark outline goes down first, 4 pixels larger, and is slightly transparent; the white
    // arrow then covers its middle.
    c.Fill(Grow(arrow, 4), Grey(0.25f, 0.8f));
    c.Fill(arrow, kWhite);
    return c.Finish();
}

// The mark of the missions card's go-to button: a red and white target with a dark rim.
SpriteImage Target() {
    Canvas c("Target", 96, 96);
    const Paint red = Rgb(palette::CloseRed);
    // Discs are painted from the largest to the smallest, so what stays visible of one is the
    // difference to the next: a rim of 4, then bands of 8, 10 and 10 round a centre of radius 14.
    c.Fill(Circle({48, 48}, 46), kInk);
    c.Fill(Circle({48, 48}, 42), kWhite);
    c.Fill(Circle({48, 48}, 34), red);
    c.Fill(Circle({48, 48}, 24), kWhite);
    c.Fill(Circle({48, 48}, 14), red);
    return c.Finish();
}

// A parchment sheet between two rolls, behind the mission's icon.
SpriteImage Scroll() {
    Canvas c("Scroll", 128, 128);
    const Paint paper{0.96f, 0.86f, 0.62f, 1.0f};
    const Paint roll{0.78f, 0.56f, 0.3f, 1.0f};
    const Shape sheet = RoundBox({64, 64}, {46, 46}, 4);
    const Shape rolls = Union(Capsule({12, 18}, {116, 18}, 11), Capsule({12, 110}, {116, 110}, 11));
    // Outlines the sheet and rolls as one union, so no dark line separates them where they meet.
    c.Fill(Grow(Union(sheet, rolls), 4), kInk);
    c.Fill(sheet, paper);
    // Darker strips at y 30 to 38 and 90 to 98 sit right beside the rolls, which end at 29 and
    // start at 99, and read as their shadow.
    c.Fill(Union(RoundBox({64, 34}, {46, 4}, 2), RoundBox({64, 94}, {46, 4}, 2)), Shade(paper, 0.88f));
    c.Fill(rolls, roll);
    c.Fill(Union(Capsule({16, 14}, {112, 14}, 3), Capsule({16, 106}, {112, 106}, 3)), Shade(roll, 1.2f));
    return c.Finish();
}

SpriteImage Plus() {
    Canvas c("Plus", 96, 96);
    c.Fill(Union(Capsule({48, 20}, {48, 76}, 11), Capsule({20, 48}, {76, 48}, 11)), kWhite);
    return c.Finish();
}

SpriteImage Lock() {
    Canvas c("Lock", 96, 96);
    // The box ends at y 52 and cuts away the bottom of the ring, leaving the arch.
    const Shape shackle = Intersect(Ring({48, 40}, 20, 6), RoundBox({48, 30}, {30, 22}, 0));
    // The legs stand at x 28 and 68, on the middle of the ring's stroke (48 - 20 and 48 + 20), so
    // they continue the arch with the same thickness.
    const Shape legs = Union(Capsule({28, 40}, {28, 52}, 6), Capsule({68, 40}, {68, 52}, 6));
    const Shape body = RoundBox({48, 64}, {30, 22}, 8);
    const Shape keyhole = Union(Circle({48, 60}, 6), Capsule({48, 62}, {48, 74}, 3));
    // The keyhole is cut out of the body and stays transparent, so the backdrop shows through it.
    c.Fill(Union(Union(shackle, legs), Subtract(body, keyhole)), kWhite);
    return c.Finish();
}

SpriteImage Gear() {
    Canvas c("Gear", 128, 128);
    Shape gear = Circle({64, 64}, 40);
    for (int i = 0; i < 8; ++i) {
        const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / 4.0f;
        const Vec dir{std::sin(angle), -std::cos(angle)};
        // A tooth starts on the disc's edge and ends at 52 + 9 = 61 from the centre, just inside
        // the canvas half of 64. Eight of them stand 45 degrees apart.
        gear = Union(gear, Capsule(Vec{64, 64} + dir * 40.0f, Vec{64, 64} + dir * 52.0f, 9));
    }
    c.Fill(Subtract(gear, Circle({64, 64}, 16)), kWhite);
    return c.Finish();
}

SpriteImage Cloud() {
    // Puffs on a flat base, a shade darker underneath.
    Canvas c("Cloud", 256, 128);
    const Shape puffs = Union(Union(Circle({78, 76}, 40), Circle({136, 58}, 52)),
                              Union(Circle({190, 78}, 38), RoundBox({132, 96}, {100, 22}, 22)));
    // Three tones are layered, and the later ones are inset by 4 and 6 pixels, so this darkest one
    // stays as a rim. At the bottom the puffs end at y 118 and the light tones at 112.
    c.Fill(puffs, Grey(0.86f));
    c.Fill(Intersect(Grow(puffs, -4), RoundBox({128, 52}, {128, 52}, 0)), kWhite);
    c.Fill(Intersect(Grow(puffs, -6), RoundBox({128, 80}, {128, 40}, 0)), Grey(0.95f));
    return c.Finish();
}

// ---- glyphs of the upgrade panels; templates tint them ----

SpriteImage Hammer() {
    Canvas c("Hammer", 96, 96);
    const Shape handle = Capsule({34, 78}, {58, 40}, 6);
    const Shape head = Polygon({{40, 26}, {66, 10}, {84, 38}, {58, 54}});
    c.Fill(Union(handle, head), kWhite);
    return c.Finish();
}

SpriteImage ArrowUp() {
    Canvas c("ArrowUp", 96, 96);
    c.Fill(Polygon({{48, 10}, {84, 48}, {62, 48}, {62, 86}, {34, 86}, {34, 48}, {12, 48}}), kWhite);
    return c.Finish();
}

// Walls with battlements, a keep and a gate, on a 128 square.
Shape CastleShape() {
    Shape walls = Union(RoundBox({64, 84}, {44, 30}, 2), RoundBox({64, 52}, {18, 30}, 2));
    // Four battlements stand on the wall, whose top is at y 54, and the middle one on the keep,
    // whose top is at 22. At centres 50 and 18 they reach 4 pixels into the stone, so no seam
    // appears.
    for (float x : {26.0f, 46.0f, 64.0f, 82.0f, 102.0f})
        walls = Union(walls, RoundBox({x, x == 64.0f ? 18.0f : 50.0f}, {6, 8}, 1));
    // The gate is an arch on a box that runs to y 116, past the wall's foot at 114, so the opening
    // reaches the ground.
    return Subtract(walls, Union(Circle({64, 94}, 12), RoundBox({64, 106}, {12, 10}, 0)));
}

SpriteImage Castle() {
    Canvas c("Castle", 128, 128);
    c.Fill(CastleShape(), kWhite);
    return c.Finish();
}

SpriteImage Scales() {
    Canvas c("Scales", 96, 96);
    const Shape post = Union(Capsule({48, 16}, {48, 78}, 4), Capsule({30, 84}, {66, 84}, 5));
    const Shape beam = Capsule({16, 28}, {80, 28}, 4);
    // The boxes start at y 50, the height of the circles' centres, and so keep the lower half of
    // each disc as a bowl.
    const Shape pans = Union(Intersect(Circle({20, 50}, 16), RoundBox({20, 58}, {18, 8}, 0)),
                             Intersect(Circle({76, 50}, 16), RoundBox({76, 58}, {18, 8}, 0)));
    const Shape cords = Union(Union(Capsule({16, 28}, {6, 50}, 2), Capsule({16, 28}, {34, 50}, 2)),
                              Union(Capsule({80, 28}, {62, 50}, 2), Capsule({80, 28}, {90, 50}, 2)));
    c.Fill(Union(Union(post, beam), Union(pans, cords)), kWhite);
    return c.Finish();
}

// Rays around a centre, behind the level-up badge.
SpriteImage Burst() {
    Canvas c("Burst", 256, 256);
    Shape rays = Circle({128, 128}, 60);
    for (int i = 0; i < 12; ++i) {
        const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / 6.0f;
        const Vec dir{std::sin(angle), -std::cos(angle)};
        // The ray's direction turned by 90 degrees, along which its base is spread 22 pixels to
        // both sides.
        const Vec side{dir.y, -dir.x};
        const Vec tip = Vec{128, 128} + dir * 124.0f;
        // A ray is a triangle from the centre to 124, leaving 4 pixels to the canvas edge. The
        // disc of radius 60 hides the bases, where the rays overlap.
        rays = Union(rays, Polygon({Vec{128, 128} + side * 22.0f, tip, Vec{128, 128} - side * 22.0f}));
    }
    c.Fill(rays, kWhite);
    return c.Finish();
}

// ---- full-colour badges and icons ----

SpriteImage AdBadge() {
    // A film camera on an orange tile: the rewarded-video mark.
    Canvas c("AdBadge", 96, 96);
    const Shape tile = RoundBox({48, 48}, {44, 44}, 22);
    c.Fill(Grow(tile, 2), kInk);
    c.Fill(tile, Rgb(palette::OfferOrange));
    const Shape body = RoundBox({42, 50}, {20, 15}, 5);
    const Shape lens = Polygon({{64, 50}, {78, 40}, {78, 60}});
    c.Fill(Union(body, lens), kWhite);
    // The play mark is painted in the tile's colour, so it looks cut out of the white camera body.
    c.Fill(Polygon({{37, 42}, {37, 58}, {50, 50}}), Rgb(palette::OfferOrange));
    return c.Finish();
}

Shape TicketShape(Vec centre, Vec half) {
    const Shape body = RoundBox(centre, half, 10);
    // The notches are centred on the left and right edges, so half of each circle bites into the
    // ticket, 12 pixels deep.
    const Shape notches = Union(Circle({centre.x - half.x, centre.y}, 12), Circle({centre.x + half.x, centre.y}, 12));
    return Subtract(body, notches);
}

SpriteImage Ticket(const char *name, int width, int height) {
    Canvas c(name, width, height);
    const Vec centre{static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f};
    // The margins of 8 and 16 are fixed, so the canvas alone sets the proportions: 128 by 96 gives
    // half extents 56 by 32, and 128 by 128 gives 56 by 48.
    const Vec half{centre.x - 8.0f, centre.y - 16.0f};
    c.Fill(Grow(TicketShape(centre, half), 3), kInk);
    const Paint pink{0.96f, 0.36f, 0.55f, 1.0f};
    c.Fill(TicketShape(centre, half), pink);
    // A smaller ticket with its own notches, so the lighter face keeps 8 pixels away from the cuts
    // as well as from the sides.
    c.Fill(TicketShape(centre, {half.x - 8, half.y - 8}), Shade(pink, 1.12f));
    // Draws the tear line. For the 96 high ticket y takes 28, 40, 52 and 64; a dash is 4 long plus
    // round ends of 2, so 8 drawn pixels alternate with gaps of 4.
    for (float y = centre.y - half.y + 12; y < centre.y + half.y - 10; y += 12)
        c.Fill(Capsule({centre.x + half.x * 0.45f, y}, {centre.x + half.x * 0.45f, y + 4}, 2), Shade(pink, 0.75f));
    c.Fill(Polygon(StarPoints({centre.x - half.x * 0.2f, centre.y}, 16, 7, 5)), kWhite);
    return c.Finish();
}

SpriteImage Coin() {
    Canvas c("CurrencyGold", 128, 128);
    const Paint gold = Rgb(palette::StarGold);
    c.Fill(Circle({64, 64}, 58), kInk);
    c.Fill(Circle({64, 64}, 54), Shade(gold, 0.78f));
    // The face is smaller by 4 and raised by 4, so it meets the darker disc at the top and leaves
    // 8 pixels of it at the bottom, which gives the coin its thickness.
    c.Fill(Circle({64, 60}, 50), gold);
    c.Fill(Ring({64, 60}, 38, 3), Shade(gold, 0.8f));
    c.Fill(Polygon(StarPoints({64, 62}, 22, 10, 5)), Shade(gold, 0.8f));
    c.FillSoft(Circle({44, 38}, 10), Grey(1.0f, 0.55f), 6);
    return c.Finish();
}

SpriteImage Wood() {
    // A log lying across, its cut end showing rings.
    Canvas c("CurrencyWood", 128, 128);
    const Paint bark{0.55f, 0.33f, 0.17f, 1.0f};
    const Paint cut{0.93f, 0.74f, 0.48f, 1.0f};
    const Shape log = Capsule({26, 70}, {92, 54}, 26);
    c.Fill(Grow(log, 4), kInk);
    c.Fill(log, bark);
    c.Fill(Capsule({30, 62}, {80, 50}, 3), Shade(bark, 0.75f));
    c.Fill(Capsule({36, 80}, {84, 68}, 3), Shade(bark, 0.75f));
    // The cut end sits 2 pixels beyond the log's own round end and reaches x 120, still within the
    // outline that goes to 122.
    c.Fill(Circle({94, 54}, 26), Shade(bark, 0.8f));
    c.Fill(Circle({94, 54}, 21), cut);
    c.Fill(Ring({94, 54}, 13, 2), Shade(cut, 0.75f));
    c.Fill(Ring({94, 54}, 6, 2), Shade(cut, 0.75f));
    return c.Finish();
}

SpriteImage Stone() {
    Canvas c("CurrencyStone", 128, 128);
    const Paint grey{0.62f, 0.65f, 0.69f, 1.0f};
    const Shape rock = Grow(Polygon({{20, 86}, {30, 46}, {58, 24}, {94, 30}, {110, 66}, {96, 100}, {46, 106}}), 4);
    c.Fill(Grow(rock, 4), kInk);
    c.Fill(rock, Shade(grey, 0.82f));
    // The light and the middle facet share the edge from {78, 62} to {90, 36}. Both are grown a
    // little, so they overlap there and the dark base does not show as a line between them.
    c.Fill(Grow(Polygon({{32, 50}, {58, 30}, {90, 36}, {78, 62}, {44, 70}}), 2), Shade(grey, 1.2f));
    c.Fill(Grow(Polygon({{78, 62}, {90, 36}, {104, 66}, {92, 92}}), 1), grey);
    return c.Finish();
}

SpriteImage Meat() {
    // A drumstick: the meat round at the top left, the bone to the lower right.
    Canvas c("CurrencyMeat", 128, 128);
    const Paint meat{0.78f, 0.3f, 0.22f, 1.0f};
    const Paint bone{0.98f, 0.94f, 0.86f, 1.0f};
    const Shape knob = Union(Circle({98, 92}, 10), Circle({88, 104}, 10));
    const Shape stick = Capsule({62, 64}, {94, 96}, 8);
    const Shape flesh = Union(Circle({50, 50}, 34), Capsule({50, 50}, {70, 72}, 22));
    // The whole silhouette is outlined before the parts are filled, so no dark line runs between
    // bone and meat. The meat comes last and covers the start of the bone.
    c.Fill(Grow(Union(Union(knob, stick), flesh), 4), kInk);
    c.Fill(Union(knob, stick), bone);
    c.Fill(flesh, meat);
    c.FillSoft(Circle({40, 38}, 12), Rgb({0xf2, 0x8a, 0x6a}, 0.8f), 8);
    return c.Finish();
}

// Builds the shared shield and lets the caller draw its mark on top. The callback runs after the
// face is filled and works in the same 128 pixel coordinates; the face spans roughly x 24 to 104
// and y 18 to 108.
SpriteImage Badge(const char *name, Paint colour, const std::function<void(Canvas &)> &glyph) {
    Canvas c(name, 128, 128);
    const Shape shield = Grow(Polygon({{64, 10}, {112, 28}, {104, 84}, {64, 118}, {24, 84}, {16, 28}}), 4);
    c.Fill(Grow(shield, 4), kInk);
    c.Fill(shield, Shade(colour, 0.8f));
    c.Fill(Grow(Polygon({{64, 20}, {102, 34}, {96, 80}, {64, 106}, {32, 80}, {26, 34}}), 2), colour);
    glyph(c);
    return c.Finish();
}

SpriteImage XpBadge() {
    return Badge("CurrencyXp", Rgb(palette::HeaderBlue), [](Canvas &c) {
        c.Fill(Grow(Polygon(StarPoints({64, 62}, 30, 13, 5)), 2), kWhite);
    });
}

SpriteImage BallistaXpBadge() {
    // A bolt flying up to the right.
    return Badge("CurrencyBallistaXp", Paint{0.62f, 0.3f, 0.78f, 1.0f}, [](Canvas &c) {
        c.Fill(Capsule({40, 88}, {80, 48}, 6), kWhite);
        c.Fill(Polygon({{92, 36}, {70, 44}, {84, 58}}), kWhite);
        c.Fill(Union(Capsule({40, 88}, {30, 82}, 4), Capsule({40, 88}, {46, 98}, 4)), kWhite);
    });
}

// ---- top bar and overlay shapes ----

SpriteImage ShieldBadge() {
    // White with a lighter face, tinted by the template; the ink rim keeps it on any backdrop.
    Canvas c("Shield", 128, 128);
    // These are the outlines used in Badge, in greys so that a tint can colour them. Change both
    // places to keep the two shields alike.
    const Shape shield = Grow(Polygon({{64, 10}, {112, 28}, {104, 84}, {64, 118}, {24, 84}, {16, 28}}), 4);
    c.Fill(Grow(shield, 4), kInk);
    c.Fill(shield, Grey(0.8f));
    c.Fill(Grow(Polygon({{64, 20}, {102, 34}, {96, 80}, {64, 106}, {32, 80}, {26, 34}}), 2), kWhite);
    return c.Finish();
}

SpriteImage JoystickRing() {
    Canvas c("Ring", 128, 128);
    c.Fill(Ring({64, 64}, 54, 7), kWhite);
    c.Fill(Circle({64, 64}, 22), Grey(1.0f, 0.55f));
    return c.Finish();
}

SpriteImage Hand() {
    // A hand pointing up: the index finger raised over a closed fist.
    Canvas c("Hand", 128, 128);
    const Shape finger = Capsule({58, 18}, {58, 62}, 10);
    const Shape fist = RoundBox({66, 84}, {26, 26}, 14);
    const Shape knuckles = Union(Capsule({76, 62}, {76, 70}, 9), Capsule({92, 68}, {92, 76}, 8));
    const Shape thumb = Capsule({40, 76}, {30, 62}, 9);
    const Shape hand = Union(Union(finger, fist), Union(knuckles, thumb));
    // The outline is taken from the joined hand, so the fingers merge into the fist without lines
    // between them.
    c.Fill(Grow(hand, 5), kInk);
    c.Fill(hand, kWhite);
    c.Fill(Capsule({58, 20}, {58, 26}, 5), Grey(0.86f));
    return c.Finish();
}

// ---- settings and shop glyphs (white, tinted by templates) ----

SpriteImage ShopBag() {
    // A shopping bag: the body widening to the bottom, a round handle above.
    Canvas c("ShopBag", 128, 128);
    const Shape body = Grow(Polygon({{30, 46}, {98, 46}, {106, 110}, {22, 110}}), 4);
    // The box ends at y 48, which leaves the upper half of the ring as the handle; the bag's top
    // edge at 42 covers the cut ends.
    const Shape handle = Intersect(Ring({64, 46}, 20, 6), RoundBox({64, 30}, {30, 18}, 0));
    c.Fill(Union(body, handle), kWhite);
    c.Fill(Capsule({46, 60}, {82, 60}, 3), Grey(0.8f));
    return c.Finish();
}

SpriteImage NoAdsBadge() {
    // A screen reading "AD" in a red ring with a slash: the no-ads mark, in full colour.
    Canvas c("NoAdsBadge", 128, 128);
    const Paint red = Rgb(palette::CloseRed);
    c.Fill(Circle({64, 64}, 58), kInk);
    c.Fill(Circle({64, 64}, 54), kWhite);
    const Shape screen = RoundBox({64, 64}, {30, 22}, 6);
    c.Fill(screen, Rgb(palette::HeaderBlue));
    // "A" and "D" as strokes.
    c.Fill(Union(Capsule({42, 76}, {50, 52}, 3.5f), Capsule({50, 52}, {58, 76}, 3.5f)), kWhite);
    c.Fill(Capsule({46, 68}, {54, 68}, 3), kWhite);
    // The box starts at x 72, the ring's centre, and keeps its right half as the curve of the D.
    // The short strokes at y 54 and 74, which are 64 - 10 and 64 + 10, join it to the stem.
    const Shape bowl = Intersect(Ring({72, 64}, 10, 3.5f), RoundBox({80, 64}, {8, 14}, 0));
    c.Fill(Union(Union(Capsule({68, 53}, {68, 75}, 3.5f), bowl),
                 Union(Capsule({68, 54}, {72, 54}, 3.5f), Capsule({68, 74}, {72, 74}, 3.5f))),
           kWhite);
    // The ring and slash come after the letters so that they cross over them. The slash ends 48
    // pixels from the centre, on the middle of the ring's stroke, so its ends vanish in it.
    c.Fill(Ring({64, 64}, 48, 6), red);
    c.Fill(Capsule({30, 30}, {98, 98}, 6), red);
    return c.Finish();
}

SpriteImage SaleRibbon() {
    // A corner banner with notched tails, tinted by the template.
    Canvas c("SaleRibbon", 192, 64);
    // The points at x 16 and 176 lie inwards of the corners and cut the notches, 16 pixels deep,
    // into both ends.
    c.Fill(Polygon({{0, 6}, {192, 6}, {176, 32}, {192, 58}, {0, 58}, {16, 32}}), kWhite);
    c.Fill(Polygon({{20, 10}, {172, 10}, {172, 14}, {20, 14}}), Grey(1.0f, 0.0f));
    return c.Finish();
}

SpriteImage Speaker() {
    Canvas c("Speaker", 128, 128);
    const Shape cone = Polygon({{24, 50}, {46, 50}, {74, 26}, {74, 102}, {46, 78}, {24, 78}});
    // A wedge opening to the right from {70, 64} keeps just the arcs in front of the cone.
    const Shape waves =
        Intersect(Union(Ring({66, 64}, 24, 5), Ring({66, 64}, 42, 5)), Polygon({{70, 64}, {128, 10}, {128, 118}}));
    c.Fill(Union(Grow(cone, 3), waves), kWhite);
    return c.Finish();
}

SpriteImage Note() {
    // Two eighth notes joined by a beam.
    Canvas c("Note", 128, 128);
    const Shape heads = Union(Circle({38, 96}, 15), Circle({92, 84}, 15));
    // The stems stand 13 pixels right of the head centres, inside the radius of 15, so they touch
    // the heads. The right note is 12 pixels higher throughout, which matches the slope of the
    // beam.
    const Shape stems = Union(Capsule({51, 96}, {51, 30}, 5), Capsule({105, 84}, {105, 18}, 5));
    const Shape beam = Grow(Polygon({{51, 26}, {105, 14}, {105, 30}, {51, 42}}), 1);
    c.Fill(Union(Union(heads, stems), beam), kWhite);
    return c.Finish();
}

SpriteImage Vibration() {
    // A phone with a shake mark on each side.
    Canvas c("Vibration", 128, 128);
    // The screen is cut out and stays transparent, leaving the phone as a frame.
    const Shape phone = Subtract(RoundBox({64, 64}, {22, 40}, 8), RoundBox({64, 60}, {15, 28}, 3));
    const Shape left = Union(Capsule({28, 44}, {28, 84}, 4), Capsule({14, 52}, {14, 76}, 4));
    const Shape right = Union(Capsule({100, 44}, {100, 84}, 4), Capsule({114, 52}, {114, 76}, 4));
    c.Fill(Union(Union(phone, Circle({64, 96}, 4)), Union(left, right)), kWhite);
    return c.Finish();
}

SpriteImage Globe() {
    // The outline, the equator, two parallels and a meridian lens.
    Canvas c("Globe", 128, 128);
    const Shape inside = Circle({64, 64}, 46);
    Shape lines = Ring({64, 64}, 48, 5);
    lines = Union(lines, Intersect(Capsule({16, 64}, {112, 64}, 4), inside));
    lines = Union(lines, Intersect(Capsule({16, 40}, {112, 40}, 3.5f), inside));
    lines = Union(lines, Intersect(Capsule({16, 88}, {112, 88}, 3.5f), inside));
    // Two circles of radius 58, centred 34 pixels left and right of the middle, overlap in a lens
    // from x 40 to 88.
    const Shape lens = Intersect(Circle({30, 64}, 58), Circle({98, 64}, 58));
    // Subtracting the lens shrunk by 5 from the lens grown by 2 leaves its outline, 7 pixels wide,
    // which is then clipped to the globe.
    lines = Union(lines, Intersect(Subtract(Grow(lens, 2), Grow(lens, -5)), inside));
    lines = Union(lines, Capsule({64, 18}, {64, 110}, 3.5f));
    c.Fill(lines, kWhite);
    return c.Finish();
}

SpriteImage TicketPack() {
    // Three tickets fanned out: the shop's pack of tickets.
    Canvas c("ticket_pack", 128, 128);
    const Paint pink{0.96f, 0.36f, 0.55f, 1.0f};
    const Vec half{40, 24};
    // The tickets are finished one after another, each 12 right of and 22 below the last, so a
    // later one covers part of the one before and its dark outline keeps them apart.
    for (const Vec centre : {Vec{52, 40}, Vec{64, 62}, Vec{76, 84}}) {
        c.Fill(Grow(TicketShape(centre, half), 3), kInk);
        c.Fill(TicketShape(centre, half), pink);
        c.Fill(TicketShape(centre, {half.x - 6, half.y - 6}), Shade(pink, 1.12f));
        c.Fill(Polygon(StarPoints({centre.x - 8, centre.y}, 12, 5, 5)), kWhite);
    }
    return c.Finish();
}

// ---- islands map and barracks panel ----

SpriteImage Sword() {
    // A white blade pointing up to the right, tinted by nothing: it sits on coloured buttons.
    Canvas c("Sword", 128, 128);
    const Shape blade = Polygon({{100, 18}, {110, 28}, {52, 86}, {42, 76}});
    // The guard runs at a right angle to the blade, down to the right, while blade and grip share
    // the other diagonal.
    const Shape guard = Capsule({30, 70}, {58, 98}, 7);
    const Shape grip = Capsule({40, 88}, {24, 104}, 6);
    const Shape pommel = Circle({20, 108}, 8);
    const Shape sword = Union(Union(blade, guard), Union(grip, pommel));
    c.Fill(Grow(sword, 4), kInk);
    c.Fill(sword, kWhite);
    c.Fill(Polygon({{100, 18}, {110, 28}, {76, 62}, {72, 58}}), Grey(0.82f));
    return c.Finish();
}

SpriteImage Skull() {
    Canvas c("Skull", 128, 128);
    const Shape head = Union(Circle({64, 56}, 38), RoundBox({64, 88}, {22, 18}, 8));
    const Shape eyes = Union(Circle({48, 58}, 11), Circle({80, 58}, 11));
    const Shape nose = Polygon({{64, 70}, {70, 82}, {58, 82}});
    const Shape teeth = Union(RoundBox({56, 104}, {2, 6}, 1), RoundBox({72, 104}, {2, 6}, 1));
    c.Fill(Grow(head, 4), kInk);
    // The features are cut from the white layer alone, so they show the dark ink beneath and not
    // the backdrop.
    c.Fill(Subtract(Subtract(Subtract(head, eyes), nose), teeth), kWhite);
    return c.Finish();
}

SpriteImage Plinth() {
    // A round stone stand seen from a little above: a lit top over a darker rim.
    Canvas c("Plinth", 256, 128);
    const Shape rim = RoundBox({128, 78}, {112, 26}, 24);
    c.Fill(Grow(rim, 3), kInk);
    c.Fill(rim, Grey(0.55f));
    // An ellipse written as a scaled circle, so the distance is true along the vertical axis and
    // too small along the horizontal one: 11.2 pixels beyond the right end counts as 3.
    const Shape top = [](Vec p) {
        const Vec d{(p.x - 128.0f) / 112.0f, (p.y - 56.0f) / 30.0f};
        return (Length(d) - 1.0f) * 30.0f;
    };
    c.Fill(top, Grey(0.86f));
    // Because of that scaling, shrinking by 10 takes a third off both axes: 112 by 30 becomes
    // about 75 by 20, and the inner ellipse keeps the outer one's proportions.
    c.Fill(Grow(top, -10), Grey(0.95f));
    return c.Finish();
}

SpriteImage Island() {
    // A sand beach round a green hill, for a castle's ground on the map.
    Canvas c("Island", 256, 192);
    const Shape sand = Union(Union(Circle({128, 104}, 78), Circle({70, 116}, 48)), Circle({188, 112}, 50));
    // A half transparent band 6 pixels wide round the sand takes the place of the dark ink rim
    // used on other icons.
    c.Fill(Grow(sand, 6), Paint{1.0f, 1.0f, 1.0f, 0.55f});
    c.Fill(sand, Paint{0.95f, 0.85f, 0.6f, 1.0f});
    const Shape grass = Union(Union(Circle({128, 96}, 62), Circle({82, 106}, 34)), Circle({176, 104}, 36));
    c.Fill(grass, Paint{0.42f, 0.73f, 0.29f, 1.0f});
    c.Fill(Grow(grass, -14), Paint{0.5f, 0.8f, 0.35f, 1.0f});
    return c.Finish();
}

// ---- offer, chest and mission icons ----

SpriteImage Chest(const char *name, Paint band) {
    // A wooden chest, its lid a little open, banded in the colour of what it holds;
    // drawn on a 128 grid at twice the size, as the popup shows it large.
    Canvas c(name, 256, 256);
    // Doubles shapes about the canvas origin, so {64, 82} on the 128 grid lands at {128, 164}. The
    // outline grown by 4 is scaled as well and becomes 8 pixels wide.
    const auto fill = [&c](const Shape &shape, Paint paint) { c.Fill(Scaled(shape, 2.0f), paint); };
    const Paint wood{0.62f, 0.38f, 0.2f, 1.0f};
    const Shape body = RoundBox({64, 82}, {46, 28}, 6);
    const Shape lid = RoundBox({64, 42}, {46, 16}, 10);
    fill(Grow(Union(body, lid), 4), kInk);
    fill(body, wood);
    fill(lid, Shade(wood, 1.15f));
    fill(RoundBox({64, 58}, {46, 4}, 2), Shade(wood, 0.7f));
    fill(Union(RoundBox({36, 66}, {6, 44}, 2), RoundBox({92, 66}, {6, 44}, 2)), band);
    fill(RoundBox({64, 70}, {9, 11}, 3), band);
    fill(Circle({64, 72}, 3), kInk);
    return c.Finish();
}

// An open chest brimming with what it holds: `loot` is that currency's icon,
// piled three times in the open mouth. The offer popup shows it large.
SpriteImage OpenChest(const char *name, const SpriteImage &loot) {
    Canvas c(name, 256, 256);
    const Paint wood{0.62f, 0.38f, 0.2f, 1.0f};
    const Paint band = Rgb(palette::StarGold);
    const Shape lid = Polygon({{50, 36}, {206, 36}, {226, 120}, {30, 120}});
    const Shape body = RoundBox({128, 182}, {100, 58}, 12);
    c.Fill(Grow(Union(lid, body), 6), kInk);
    c.Fill(lid, Shade(wood, 0.9f));
    c.Fill(Grow(Polygon({{62, 50}, {194, 50}, {208, 112}, {48, 112}}), -2), Shade(wood, 0.55f));
    c.FillSoft(Circle({128, 110}, 76), Paint{1.0f, 0.9f, 0.5f, 0.7f}, 24);
    // The icons cover 92 pixels from their corner, the first two side by side and the third above
    // and between them, in front.
    c.Stamp(loot, {36, 58}, 92);
    c.Stamp(loot, {128, 58}, 92);
    c.Stamp(loot, {82, 38}, 92);
    // The front is painted after the loot and hides its lower part: the two lower icons reach y
    // 150, while the chest body starts at 124. Drawing it earlier would leave the loot floating
    // before the chest.
    c.Fill(Grow(body, 2), kInk);
    c.Fill(body, wood);
    c.Fill(RoundBox({128, 134}, {100, 10}, 4), Shade(wood, 1.2f));
    c.Fill(Union(RoundBox({62, 182}, {10, 58}, 2), RoundBox({194, 182}, {10, 58}, 2)), band);
    c.Fill(RoundBox({128, 176}, {18, 22}, 5), band);
    c.Fill(Union(Circle({128, 172}, 6), Capsule({128, 174}, {128, 186}, 3)), kInk);
    return c.Finish();
}

// Builds the icons written by WriteIcons. Their names are the file names, so a table that refers
// to an icon depends on the exact spelling here.
std::vector<SpriteImage> OfferChestMissionIcons() {
    const Paint gold = Rgb(palette::StarGold);
    std::vector<SpriteImage> all;
    all.push_back(OpenChest("offer_gold", Coin()));
    all.push_back(OpenChest("offer_wood", Wood()));
    all.push_back(OpenChest("offer_stone", Stone()));
    all.push_back(OpenChest("offer_meat", Meat()));
    // The ticket is drawn on a square canvas because Stamp scales both axes by the width. Its own
    // name is dropped, as OpenChest copies just the pixels.
    all.push_back(OpenChest("offer_ticket", Ticket("CurrencyTicket", 128, 128)));
    all.push_back(Chest("chest_wood", Paint{0.93f, 0.74f, 0.48f, 1.0f}));
    all.push_back(Chest("chest_stone", Paint{0.72f, 0.75f, 0.79f, 1.0f}));
    all.push_back(Chest("chest_gold", gold));
    const Paint green{0.36f, 0.68f, 0.3f, 1.0f};
    all.push_back(Badge("mission_build", green, [](Canvas &c) {
        c.Fill(Polygon({{64, 28}, {96, 56}, {32, 56}}), kWhite);
        c.Fill(RoundBox({64, 74}, {24, 18}, 2), kWhite);
    }));
    all.push_back(Badge("mission_collect", Paint{0.55f, 0.33f, 0.17f, 1.0f}, [](Canvas &c) {
        c.Fill(Capsule({40, 76}, {88, 52}, 14), kWhite);
    }));
    all.push_back(Badge("mission_upgrade", Rgb(palette::HeaderBlue), [](Canvas &c) {
        c.Fill(Polygon({{64, 26}, {94, 60}, {34, 60}}), kWhite);
        c.Fill(RoundBox({64, 76}, {12, 18}, 2), kWhite);
    }));
    all.push_back(Badge("mission_battle", Paint{0.8f, 0.27f, 0.24f, 1.0f}, [](Canvas &c) {
        c.Fill(Union(Capsule({38, 34}, {90, 86}, 6), Capsule({90, 34}, {38, 86}, 6)), kWhite);
    }));
    all.push_back(Badge("mission_spend", gold, [](Canvas &c) {
        c.Fill(Ring({64, 54}, 20, 5), kWhite);
        c.Fill(Polygon({{48, 82}, {80, 82}, {64, 100}}), kWhite);
    }));
    all.push_back(Badge("mission_level", Paint{0.62f, 0.3f, 0.78f, 1.0f}, [](Canvas &c) {
        c.Fill(Grow(Polygon(StarPoints({64, 62}, 30, 13, 5)), 2), kWhite);
    }));
    // Scaling by 0.6 about {64, 60} keeps the mark inside the shield's face: the castle's top
    // moves from y 10 to 30 and its foot from 114 to 92.4.
    all.push_back(Badge("level_up", Rgb(palette::HeaderBlue), [](Canvas &c) {
        // The castle shrunk into the shield.
        c.Fill(Scaled(CastleShape(), 0.6f, {64, 60}), kWhite);
    }));
    return all;
}

// ---- battle screens ----

SpriteImage Bomb() {
    // A round black bomb with a lit fuse, for the ballista's row of shots.
    Canvas c("Bomb", 128, 128);
    const Shape body = Circle({58, 72}, 44);
    const Shape cap = RoundBox({86, 36}, {12, 10}, 3);
    c.Fill(Grow(Union(body, cap), 4), kInk);
    c.Fill(cap, Grey(0.45f));
    // The body is painted over the cap, so the cap seems to come out from behind it.
    c.Fill(body, Grey(0.18f));
    c.FillSoft(Circle({40, 52}, 12), Grey(1.0f, 0.5f), 6);
    c.Fill(Capsule({90, 28}, {104, 14}, 3), Paint{0.62f, 0.45f, 0.26f, 1.0f});
    c.Fill(Polygon(StarPoints({108, 12}, 12, 5, 6)), Paint{1.0f, 0.62f, 0.12f, 1.0f});
    c.Fill(Circle({108, 12}, 4), Paint{1.0f, 0.92f, 0.45f, 1.0f});
    return c.Finish();
}

SpriteImage Ribbon() {
    // A title banner with folded, notched ends, tinted by the template.
    Canvas c("Ribbon", 512, 128);
    const Paint fold = Grey(0.62f);
    c.Fill(Polygon({{0, 40}, {84, 40}, {84, 116}, {0, 116}, {28, 78}}), Grey(0.8f));
    c.Fill(Polygon({{512, 40}, {428, 40}, {428, 116}, {512, 116}, {484, 78}}), Grey(0.8f));
    // The small dark triangles join the band to the tails and look like its folded back. The band
    // drawn afterwards ends at y 100, so they show from there down to 116.
    c.Fill(Polygon({{60, 96}, {84, 116}, {84, 96}}), fold);
    c.Fill(Polygon({{452, 96}, {428, 116}, {428, 96}}), fold);
    c.Fill(RoundBox({256, 58}, {196, 42}, 6), kWhite);
    c.Fill(RoundBox({256, 94}, {196, 4}, 2), Grey(0.86f));
    return c.Finish();
}

SpriteImage Ship() {
    // A sailing ship seen from the side, white on a coloured button.
    Canvas c("Ship", 128, 128);
    const Shape hull = Polygon({{12, 78}, {116, 78}, {98, 108}, {30, 108}});
    const Shape mast = Capsule({64, 16}, {64, 80}, 3);
    const Shape sail = Polygon({{70, 20}, {108, 70}, {70, 70}});
    const Shape jib = Polygon({{58, 28}, {58, 70}, {26, 70}});
    const Shape ship = Union(Union(hull, mast), Union(sail, jib));
    c.Fill(Grow(ship, 4), kInk);
    c.Fill(ship, kWhite);
    c.Fill(Polygon({{20, 86}, {110, 86}, {106, 92}, {24, 92}}), Grey(0.78f));
    return c.Finish();
}

SpriteImage HeartPlus() {
    // A red heart with a white plus: health given back.
    Canvas c("HeartPlus", 128, 128);
    const Shape heart =
        Union(Union(Circle({44, 48}, 26), Circle({84, 48}, 26)), Polygon({{20, 60}, {108, 60}, {64, 110}}));
    const Shape plus = Union(Capsule({64, 50}, {64, 82}, 7), Capsule({48, 66}, {80, 66}, 7));
    c.Fill(Grow(heart, 4), kInk);
    c.Fill(heart, Rgb({219, 51, 56}));
    c.Fill(plus, kWhite);
    return c.Finish();
}

SpriteImage Soldier() {
    // A helmeted head over shoulders, white: tinted by nothing, it sits on tiles and rows.
    Canvas c("Soldier", 128, 128);
    const Shape head = Circle({64, 52}, 24);
    // The dome is a disc cut off at y 52, and a flat box from 45 to 55 forms the brim over the
    // cut.
    const Shape helmet =
        Union(Intersect(Circle({64, 48}, 30), RoundBox({64, 34}, {32, 18}, 0)), RoundBox({64, 50}, {34, 5}, 3));
    const Shape body = RoundBox({64, 100}, {38, 22}, 18);
    const Shape soldier = Union(Union(head, helmet), body);
    c.Fill(Grow(soldier, 4), kInk);
    c.Fill(soldier, kWhite);
    // The helmet is part of the white silhouette and is painted again in grey, which sets it off
    // from the face without an inner outline.
    c.Fill(helmet, Grey(0.78f));
    return c.Finish();
}

SpriteImage TownHall() {
    // A hall with a pointed roof, columns and a door.
    Canvas c("TownHall", 128, 128);
    const Shape roof = Polygon({{14, 50}, {64, 16}, {114, 50}});
    const Shape hall = RoundBox({64, 80}, {42, 30}, 2);
    const Shape base = RoundBox({64, 112}, {50, 5}, 2);
    const Shape building = Union(Union(roof, hall), base);
    // The circle of radius 10 sits on the top edge of a box of the same half width, giving a
    // round-arched door.
    const Shape door = Union(RoundBox({64, 94}, {10, 16}, 0), Circle({64, 78}, 10));
    const Shape columns = Union(RoundBox({36, 80}, {4, 26}, 1), RoundBox({92, 80}, {4, 26}, 1));
    c.Fill(Grow(building, 4), kInk);
    c.Fill(building, kWhite);
    c.Fill(roof, Grey(0.82f));
    c.Fill(Union(door, columns), Grey(0.6f));
    return c.Finish();
}

SpriteImage Ballista() {
    // A crossbow on a stand, loaded with a bolt, aimed up to the right.
    Canvas c("Ballista", 128, 128);
    const Shape stand =
        Union(Polygon({{40, 112}, {56, 76}, {66, 80}, {54, 112}}), Polygon({{88, 112}, {70, 78}, {62, 84}, {74, 112}}));
    const Shape stock = Capsule({38, 90}, {92, 36}, 7);
    // The polygon keeps the part of the ring right of x 72 and above the diagonal through {128,
    // 56} and {72, 112}, so the bow bends towards the direction of aim.
    const Shape bow = Intersect(Ring({72, 56}, 38, 6), Polygon({{72, 0}, {128, 0}, {128, 56}, {72, 112}}));
    const Shape bolt = Union(Capsule({50, 78}, {104, 24}, 3), Polygon({{96, 22}, {112, 16}, {106, 32}}));
    const Shape ballista = Union(Union(stand, stock), Union(bow, bolt));
    c.Fill(Grow(ballista, 4), kInk);
    c.Fill(ballista, kWhite);
    // The bow is painted again in brown after the white silhouette, and so crosses over the stock
    // and the bolt.
    c.Fill(bow, Rgb({158, 107, 56}));
    return c.Finish();
}

// Inserts one PNG chunk at byte `at`, which must be a boundary between chunks. The type must be
// four characters. The layout is length, type, data, checksum, which adds 12 bytes to the data.
void AppendChunk(std::string &png, size_t at, const std::string &type, const std::string &data) {
    const std::string body = type + data;
    uint32_t crc = 0xffffffffu;
    // Reading the bytes as unsigned matters: a signed char above 127 would extend its sign into
    // the upper bits and spoil the checksum.
    for (unsigned char byte : body) {
        crc ^= byte;
        // The bitwise CRC-32 that PNG prescribes. 0 - (crc & 1) is a mask of ones when the low bit
        // is set and zero otherwise, so the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    auto bigEndian = [](uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    // The length counts the data alone, while the checksum covers type and data. Both are stored
    // with the highest byte first, so a length of 18 is written as 0, 0, 0, 18.
    png.insert(at, bigEndian(static_cast<uint32_t>(data.size())) + body + bigEndian(crc));
}

// Writes left, bottom, right and top as whole numbers with single spaces, for example "32 31 32
// 31" for Pill. A fraction would be cut off by the cast.
std::string FormatBorder(const float border[4]) {
    std::string text;
    for (int i = 0; i < 4; ++i) {
        text += (i == 0 ? "" : " ");
        text += std::to_string(static_cast<int>(border[i]));
    }
    return text;
}

} // namespace

// Draws the screen kit anew on each call. A sprite's name becomes its file name in WriteImages, so
// a second sprite of the same name would overwrite the first.
std::vector<SpriteImage> DrawAll() {
    std::vector<SpriteImage> all;
    all.push_back(Panel());
    all.push_back(Button());
    all.push_back(Pill());
    all.push_back(Shadow());
    all.push_back(Circle128());
    all.push_back(BarTrack());
    all.push_back(BarFill());
    all.push_back(Star("StarFilled", 0.78f));
    all.push_back(Star("StarEmpty", 0.62f));
    all.push_back(LoaderRing());
    all.push_back(AdBadge());
    all.push_back(Ticket("Ticket", 128, 96));
    all.push_back(Cross());
    all.push_back(Lock());
    all.push_back(Check());
    all.push_back(Plus());
    all.push_back(Gear());
    all.push_back(Cloud());
    all.push_back(Coin());
    all.push_back(Wood());
    all.push_back(Stone());
    all.push_back(Meat());
    all.push_back(Ticket("CurrencyTicket", 128, 128));
    all.push_back(XpBadge());
    all.push_back(BallistaXpBadge());
    all.push_back(ShieldBadge());
    all.push_back(JoystickRing());
    all.push_back(Hand());
    all.push_back(ShopBag());
    all.push_back(NoAdsBadge());
    all.push_back(SaleRibbon());
    all.push_back(Speaker());
    all.push_back(Note());
    all.push_back(Vibration());
    all.push_back(Globe());
    all.push_back(Sword());
    all.push_back(Skull());
    all.push_back(Plinth());
    all.push_back(Island());
    all.push_back(EdgeArrow());
    all.push_back(Bomb());
    all.push_back(Ribbon());
    all.push_back(Ship());
    all.push_back(Hammer());
    all.push_back(ArrowUp());
    all.push_back(Castle());
    all.push_back(Scales());
    all.push_back(Burst());
    all.push_back(HeartPlus());
    all.push_back(Soldier());
    all.push_back(TownHall());
    all.push_back(Ballista());
    all.push_back(Target());
    all.push_back(Scroll());
    return all;
}

std::vector<SpriteImage> DrawIcons() {
    std::vector<SpriteImage> all;
    all.push_back(TicketPack());
    // The loop keeps the returned vector alive while it runs, so the images can be moved out of it
    // and their pixels are not copied.
    for (SpriteImage &icon : OfferChestMissionIcons())
        all.push_back(std::move(icon));
    return all;
}

std::string EncodePng(const SpriteImage &image) {
    std::string png;
    stbi_write_png_to_func(
        [](void *context, void *data, int size) {
            // The context is the string passed below, and appending lets the encoder deliver its
            // output in one piece or several.
            static_cast<std::string *>(context)->append(static_cast<const char *>(data), static_cast<size_t>(size));
        },
        &png, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    // A single border above zero is enough to write the text chunk. Plain sprites such as Circle
    // go out without it.
    const bool isSliced = image.border[0] > 0 || image.border[1] > 0 || image.border[2] > 0 || image.border[3] > 0;
    // The size check keeps the insertion inside the string when encoding gave no output. The null
    // character is added as a char because it separates keyword from text and would be lost in a
    // plain literal. For Panel the data is 7 + 11 = 18 bytes, so the file grows by 30.
    if (isSliced && png.size() > 33) {
        // Right after the header chunk: signature (8) and IHDR (4 + 4 + 13 + 4).
        AppendChunk(png, 33, "tEXt", std::string("border") + '\0' + FormatBorder(image.border));
    }
    return png;
}

bool WriteAll(const std::string &folder, std::string &error) {
    return WriteImages(DrawAll(), folder, error);
}

bool WriteIcons(const std::string &folder, std::string &error) {
    return WriteImages(DrawIcons(), folder, error);
}

// Stops at the first failure with the reason in `error`; images written before it stay in place.
// On success `error` is left alone.
bool WriteImages(const std::vector<SpriteImage> &images, const std::string &folder, std::string &error) {
    std::error_code code;
    // The result is not examined here: a folder that could not be made shows up as a failed write
    // of the first image.
    std::filesystem::create_directories(folder, code);
    for (const SpriteImage &image : images) {
        const std::filesystem::path path = std::filesystem::path(folder) / (image.name + ".png");
        // Writes beside the target, as Panel.png.tmp, so a write reported as failed leaves the
        // existing Panel.png as it was.
        const std::filesystem::path temporary = path.string() + ".tmp";
        {
            // The inner block closes the stream before the rename, which flushes the remaining
            // bytes and lets systems that refuse to move an open file carry it out.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            const std::string png = EncodePng(image);
            out.write(png.data(), static_cast<std::streamsize>(png.size()));
            if (!out) {
                error = "cannot write " + temporary.string();
                return false;
            }
        }
        // Replaces an existing file of that name. The error code form reports trouble through
        // `code` and does not throw.
        std::filesystem::rename(temporary, path, code);
        if (code) {
            error = "cannot replace " + path.string() + ": " + code.message();
            return false;
        }
    }
    return true;
}

} // namespace game::ui_art
