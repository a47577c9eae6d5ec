// SPDX-License-Identifier: MIT
// The slider's drawing on a real X server: trough, knob and grips where the
// drawing puts them, for the demo's slider and for a vertical and a thick one
// in a second client; and the README's screenshots of the demo and the
// examples, which must still be what the programs draw.
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "shots.h"
#include "slider_view.h"
#include "tarsel_fixture.h"

namespace e2e {
namespace {

constexpr int kTolerance = 2;  // per 8-bit channel

// llvmpipe lights a line lying on whole coordinate c in pixel c - 1, across
// the line; filled rectangles cover exactly their corners' span.
constexpr int kLineShift = 1;

// A colour as GL stores it in 8 bits.
Rgb shade(double r, double g, double b) {
    auto channel = [](double v) {
        return std::uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    return {channel(r), channel(g), channel(b)};
}

// The bevels' strips, i = 0 outermost.
Rgb darkEdge(int i) {
    const double s = i / 15.0;
    return shade(s + 0.275, s + 0.2, s + 0.2);
}
Rgb lightEdge(int i) {
    const double s = i / 15.0;
    return shade(0.875 - s, 0.8 - s, 0.8 - s);
}
const Rgb kTroughFace = shade(0.475, 0.3, 0.3);
const Rgb kKnobFace = shade(0.575, 0.5, 0.5);
const Rgb kDarkGrip = shade(0.175, 0.1, 0.1);
const Rgb kLightGrip = shade(0.975, 0.9, 0.9);

struct Feature {
    std::string what;
    Rect at;  // in the slider window's image, rows top-down
    Rgb colour;
};

// What a slider window should show, in its own pixels: x to the right and y
// up, as it draws. Regions keep clear of the ends of lines and of where one
// primitive overdraws another.
class Picture {
public:
    explicit Picture(int height) : height_(height) {}

    // Columns [x0, x1) and rows [y0, y1); an empty range has nothing to show.
    void area(const std::string& what, int x0, int x1, int y0, int y1, Rgb colour) {
        if (x1 <= x0 || y1 <= y0) return;
        features_.push_back({what, Rect{x0, height_ - y1, x1 - x0, y1 - y0}, colour});
    }
    // A vertical line at whole x, over rows [y0, y1).
    void column(const std::string& what, int x, int y0, int y1, Rgb colour) {
        area(what, x - kLineShift, x - kLineShift + 1, y0, y1, colour);
    }
    // A horizontal line at whole y, over columns [x0, x1).
    void row(const std::string& what, int y, int x0, int x1, Rgb colour) {
        area(what, x0, x1, y - kLineShift, y - kLineShift + 1, colour);
    }

    // Every feature that the image does not show, one per line.
    std::string misses(const Image& img) const {
        std::ostringstream out;
        for (const Feature& f : features_) {
            auto bad = img.find_not(f.at, is_colour(f.colour, kTolerance));
            if (!bad && intersect(f.at, img.bounds()) == f.at) continue;
            out << "  " << f.what << " (" << f.at << ") want " << f.colour;
            if (bad)
                out << ", at " << *bad << " " << img.at(*bad);
            else
                out << ", outside the " << img.width << "x" << img.height << " window";
            out << "\n";
        }
        return out.str();
    }

private:
    int height_;
    std::vector<Feature> features_;
};

std::string at(const char* what, int p) { return std::string(what) + " at " + std::to_string(p); }

// A horizontal slider `length` long and `thickness` high, its knob at `knob`.
Picture horizontal(int length, int thickness, int knob) {
    const int l = length, t = thickness, k = knob;
    Picture p(t);
    // The trough: sunken, the whole window. Its left and bottom outer strips
    // lie on the window's edge and so fall just outside it.
    p.area("trough face left of the knob", 3, k - 21, 3, t - 3, kTroughFace);
    p.area("trough face right of the knob", k + 22, l - 3, 3, t - 3, kTroughFace);
    p.row("trough's outer top strip", t - 1, 1, l - 4, darkEdge(0));
    p.row("trough's second top strip", t - 2, 1, l - 4, darkEdge(1));
    p.column("trough's second left strip", 1, 2, t - 4, darkEdge(1));
    p.column("trough's third left strip", 2, 3, t - 5, darkEdge(2));
    p.column("trough's outer right strip", l - 1, 2, t - 3, lightEdge(0));
    p.column("trough's second right strip", l - 2, 1, t - 4, lightEdge(1));
    p.row("trough's second bottom strip", 1, 3, l - 4, lightEdge(1));
    p.row("trough's third bottom strip", 2, 4, l - 5, lightEdge(2));
    // The knob: raised, from 20 before its centre, 43 long, 3 in from the sides.
    p.area("knob face before the grips", k - 17, k - 4, 6, t - 6, kKnobFace);
    p.area("knob face after the grips", k + 4, k + 20, 6, t - 6, kKnobFace);
    p.row("knob's bottom strip", 3, k - 18, k + 21, darkEdge(0));
    p.column("knob's right strip", k + 22, 3, t - 5, darkEdge(0));
    p.column("knob's left strip", k - 20, 4, t - 5, lightEdge(0));
    p.row("knob's top strip", t - 4, k - 19, k + 20, lightEdge(0));
    for (int g : {k - 3, k, k + 3}) p.column(at("dark grip", g), g, 5, t - 5, kDarkGrip);
    for (int g : {k - 2, k + 1, k + 4}) p.column(at("light grip", g), g, 5, t - 5, kLightGrip);
    return p;
}

// A vertical slider `length` high and `thickness` wide, its knob at `knob`.
Picture vertical(int length, int thickness, int knob) {
    const int l = length, t = thickness, k = knob;
    Picture p(l);
    p.area("trough face below the knob", 3, t - 3, 3, k - 21, kTroughFace);
    p.area("trough face above the knob", 3, t - 3, k + 23, l - 3, kTroughFace);
    p.row("trough's outer top strip", l - 1, 1, t - 4, darkEdge(0));
    p.row("trough's second top strip", l - 2, 1, t - 4, darkEdge(1));
    p.column("trough's second left strip", 1, 2, l - 4, darkEdge(1));
    p.column("trough's third left strip", 2, 3, l - 5, darkEdge(2));
    p.column("trough's outer right strip", t - 1, 2, l - 3, lightEdge(0));
    p.column("trough's second right strip", t - 2, 1, l - 4, lightEdge(1));
    p.row("trough's second bottom strip", 1, 3, t - 4, lightEdge(1));
    p.row("trough's third bottom strip", 2, 4, t - 5, lightEdge(2));
    p.area("knob face below the grips", 6, t - 6, k - 17, k - 4, kKnobFace);
    p.area("knob face above the grips", 6, t - 6, k + 4, k + 20, kKnobFace);
    p.row("knob's bottom strip", k - 20, 5, t - 5, darkEdge(0));
    p.column("knob's right strip", t - 4, k - 19, k + 21, darkEdge(0));
    p.column("knob's left strip", 3, k - 19, k + 21, lightEdge(0));
    p.row("knob's top strip", k + 22, 4, t - 5, lightEdge(0));
    for (int g : {k - 3, k, k + 3}) p.row(at("light grip", g), g, 5, t - 5, kLightGrip);
    for (int g : {k - 2, k + 1, k + 4}) p.row(at("dark grip", g), g, 5, t - 5, kDarkGrip);
    return p;
}

// Grabs the slider at `area` on the screen until it shows `picture`.
::testing::AssertionResult shows(const XSession& x, const Rect& area, const Picture& picture,
                                 Image* last) {
    auto shot = x.wait_for_image(
        area, [&](const Image& img) { return picture.misses(img).empty(); }, kSettleTimeout);
    if (last) *last = shot.image;
    if (shot) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the slider at " << area << " does not show:\n"
                                         << picture.misses(shot.image);
}

// Pixels further apart than the tolerance, and the first of them.
std::string difference(const Image& got, const Image& want) {
    if (got.width != want.width || got.height != want.height)
        return "window is " + std::to_string(got.width) + "x" + std::to_string(got.height) +
               ", picture " + std::to_string(want.width) + "x" + std::to_string(want.height);
    int count = 0;
    std::optional<Point> first;
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            if (!near(got.at(x, y), want.at(x, y), kTolerance)) {
                if (!first) first = Point{x, y};
                ++count;
            }
    if (count == 0) return "";
    std::ostringstream out;
    out << count << " pixels differ; first at " << *first << ": window " << got.at(*first)
        << ", picture " << want.at(*first);
    return out.str();
}

// ---- the demo ---------------------------------------------------------------

constexpr int kLength = 580;
constexpr int kThickness = 20;
constexpr int kStartKnob = 288;  // value 0.5, kept by the first layout pass
constexpr int kHighKnob = kLength - kKnobHighMargin;

class DemoDrawing : public DemoSliderTest {
protected:
    ::testing::AssertionResult sliderShows(const Picture& picture) {
        return shows(*x_, strip_, picture, &last_);
    }
};

TEST_F(DemoDrawing, StartUpShowsTroughKnobAndGripsWhereTheFirstLayoutLeftTheKnob) {
    EXPECT_TRUE(sliderShows(horizontal(kLength, kThickness, kStartKnob)));
}

struct ShotCase {
    shots::Shot shot;
    int knob;
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.shot.file; }

class Screenshot : public DemoDrawing, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(Screenshot, IsWhatTheProgramDrawsThere) {
    const ShotCase& c = GetParam();
    // Taken as the generator takes it: each picture once the one before it
    // has been replaced.
    std::optional<Image> before;
    if (c.shot.hold_at >= 0) {
        // Held from where start-up leaves the knob.
        ASSERT_TRUE(sliderShows(horizontal(kLength, kThickness, kStartKnob)));
        const WholeFrame startup = shots::picture(*x_, main_, nullptr, 4 * kSettleTimeout);
        ASSERT_TRUE(startup) << startup.why;
        before = startup.image;
        ASSERT_TRUE(shots::hold_until(*x_, *app_, strip_, c.shot.hold_at, c.shot.until_line,
                                      4 * kSettleTimeout))
            << app_->report();
    }
    EXPECT_TRUE(sliderShows(horizontal(kLength, kThickness, c.knob)));

    const Image want = load_png(std::string(TARSEL_DOCS_DIR) + "/" + c.shot.file);
    const WholeFrame got =
        shots::picture(*x_, main_, before ? &*before : nullptr, 4 * kSettleTimeout);
    last_ = got.image;
    ASSERT_TRUE(got) << got.why;
    EXPECT_TRUE(difference(got.image, want).empty())
        << "docs/" << c.shot.file << " is out of date: " << difference(got.image, want)
        << "\nregenerate it with: cmake --build BUILD --target screenshots";
}

INSTANTIATE_TEST_SUITE_P(Docs, Screenshot,
                         ::testing::Values(ShotCase{shots::kStartup, kStartKnob},
                                           ShotCase{shots::kTime0, kLowKnob},
                                           ShotCase{shots::kTime1, kHighKnob}),
                         [](const ::testing::TestParamInfo<ShotCase>& i) {
                             return std::string(i.param.knob == kStartKnob ? "StartUp"
                                                : i.param.knob == kLowKnob ? "Time0"
                                                                           : "Time1");
                         });

// ---- the examples' pictures -------------------------------------------------

struct ExampleCase {
    shots::ExampleShot shot;
    const char* variable;  // overrides the program this build made
    const char* built;
    const char* name;
};

void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.shot.file; }

class ExampleScreenshot : public ProgramTest, public ::testing::WithParamInterface<ExampleCase> {};

// Taken as the generator takes it: the program as it starts.
TEST_P(ExampleScreenshot, IsWhatTheProgramDrawsAtStart) {
    const ExampleCase& c = GetParam();
    start(program_path(c.variable, c.built), c.shot.title);
    if (HasFatalFailure()) return;
    const Image want = load_png(std::string(TARSEL_DOCS_DIR) + "/" + c.shot.file);
    const WholeFrame got = shots::example_picture(*x_, main_, 4 * kSettleTimeout);
    ASSERT_TRUE(got) << got.why;
    const std::string differs = difference(got.image, want);
    if (!differs.empty()) {
        const std::string path =
            artifact_dir(std::filesystem::temp_directory_path() / "e2e-artifacts") + "/" + c.name +
            ".now.png";
        save_png(got.image, path);
        std::cerr << "the program's picture now: " << path << "\n";
    }
    EXPECT_TRUE(differs.empty())
        << "docs/" << c.shot.file << " is out of date: " << differs
        << "\nregenerate it with: cmake --build BUILD --target screenshots";
}

INSTANTIATE_TEST_SUITE_P(
    Docs, ExampleScreenshot,
    ::testing::Values(ExampleCase{shots::kColourPicker, "WEXO_COLOUR_PICKER_BIN",
                                  WEXO_COLOUR_PICKER_BIN, "ColourPicker"},
                      ExampleCase{shots::kParameters, "WEXO_PARAMETERS_BIN", WEXO_PARAMETERS_BIN,
                                  "Parameters"},
                      ExampleCase{shots::kMixer, "WEXO_MIXER_BIN", WEXO_MIXER_BIN, "Mixer"}),
    [](const ::testing::TestParamInfo<ExampleCase>& i) { return std::string(i.param.name); });

// ---- a second client --------------------------------------------------------

// Its window is 300x300: a vertical slider at (10, 10), 20 wide and 280 long,
// knob at the bottom; a horizontal one at (40, 240), 200 long, whose height is
// given as -30 and comes to 30; knob at the right.
constexpr Rect kVerticalAt{10, 10, 20, 280};
constexpr Rect kThickAt{40, 240, 200, 30};

class ProbeDrawing : public ProgramTest {
protected:
    void SetUp() override {
        start(WEXO_DRAW_PROBE, "Wexo probe");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(app_->wait_for_line("reshape(300, 300)", kStartTimeout)) << app_->report();
    }

    void TearDown() override {
        ProgramTest::TearDown();
        if (HasFailure() && last_.width > 0) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const std::string path =
                artifact_dir(std::filesystem::temp_directory_path() / "e2e-artifacts") + "/" +
                info->name() + ".slider.png";
            save_png(last_, path);
            std::cerr << "last grab: " << path << "\n";
        }
    }

    // The child laid out at `want` inside the window, on the screen.
    std::optional<Rect> child(const Rect& want) {
        std::optional<Rect> found;
        poll_until(
            [&] {
                for (WindowId c : x_->children(main_))
                    if (x_->geometry_in_parent(c) == want) return bool(found = x_->geometry(c));
                return false;
            },
            kSettleTimeout);
        return found;
    }

    Image last_;
};

TEST_F(ProbeDrawing, VerticalSliderRunsItsTroughUpAndItsGripsAcross) {
    auto area = child(kVerticalAt);
    ASSERT_TRUE(area) << "no child at " << kVerticalAt;
    EXPECT_TRUE(
        shows(*x_, *area, vertical(kVerticalAt.height, kVerticalAt.width, kLowKnob), &last_));
}

TEST_F(ProbeDrawing, ThicknessGivenFromTheBottomEdgeFillsTheWindow) {
    auto area = child(kThickAt);
    ASSERT_TRUE(area) << "no child at " << kThickAt;
    EXPECT_TRUE(shows(*x_, *area, horizontal(kThickAt.width, kThickAt.height, kThickAt.width - 26),
                      &last_));
}

}  // namespace
}  // namespace e2e
