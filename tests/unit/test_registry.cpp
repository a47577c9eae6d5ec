// SPDX-License-Identifier: MIT
// The registry's indexes: a record found by its id or window, and the slider
// under the pointer, exactly as a walk of the newest-first lists finds them,
// through creating, placing, laying out and destroying in any order.
#include <GL/glut.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "support.h"

namespace {

// An int from low to high, both included; the standard distributions trip
// the sanitizer build's conversion checks on negative ranges.
int between(std::mt19937& rng, int low, int high) {
    const auto span = static_cast<unsigned long long>(1LL + high - low);
    return static_cast<int>(low + static_cast<long long>(rng() % span));
}

bool holds(const wexo::Rect& r, long long x, long long y) {
    return x >= r.x && y >= r.y && x < 0LL + r.x + r.width && y < 0LL + r.y + r.height;
}

// The reference: the newest slider of the host whose rectangle holds the point.
const wexo::Slider* linearAt(const wexo::Host* host, int x, int y) {
    for (const wexo::Slider* s = wexo::sliderList; s != nullptr; s = s->next)
        if (s->host == host && holds(s->rect, x, y)) return s;
    return nullptr;
}

// Every listed record is found by its key, and each host's own list is the
// global one's sliders of that host, in the same order.
void expectConsistent() {
    std::map<const wexo::Host*, std::vector<const wexo::Slider*>> byHost;
    for (const wexo::Slider* s = wexo::sliderList; s != nullptr; s = s->next) {
        ASSERT_EQ(wexo::_wexoSliderOf(s->id), s);
        ASSERT_TRUE(s->next == nullptr || s->next->newer == s);
        byHost[s->host].push_back(s);
    }
    for (const wexo::Host* h = wexo::hostList; h != nullptr; h = h->next) {
        ASSERT_EQ(wexo::_wexoHostOf(h->window), h);
        std::vector<const wexo::Slider*> own;
        for (const wexo::Slider* s = h->newest; s != nullptr; s = s->hostOlder) own.push_back(s);
        ASSERT_EQ(own, byHost[h]) << "host " << h->window;
        std::vector<const wexo::Slider*> oldestFirst;
        for (const wexo::Slider* s = h->oldest; s != nullptr; s = s->hostNewer)
            oldestFirst.push_back(s);
        std::reverse(oldestFirst.begin(), oldestFirst.end());
        ASSERT_EQ(oldestFirst, own);
    }
}

class Registry : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = makeParent(900, 700);
        panels[0] = wexoCreatePanel(parent, 10, 10, 500, 400);
        panels[1] = wexoCreatePanel(parent, 520, 10, 300, 300);
        glutSetWindow(parent);
    }

    static const wexo::Host* hostOf(int panel) { return wexo::_wexoHostOf(panel); }

    int parent = 0;
    int panels[2] = {};
};

// Placements of every kind: small and large, overlapping, off the panel on
// either side, from the far edges, and wide enough to span many cells.
wexo::Placement randomPlacement(std::mt19937& rng) {
    auto in = [&](int low, int high) { return between(rng, low, high); };
    wexo::Placement p{in(-200, 600), in(-200, 500), in(1, 260), in(1, 70)};
    switch (in(0, 9)) {
        case 0:  // from the far edges
            p.x = -in(1, 300);
            p.width = -in(1, 300);
            break;
        case 1:  // wider than many cells
            p.width = in(600, 40000);
            p.height = in(100, 3000);
            break;
        case 2:  // at the ends of what a position takes
            p.x = in(0, 1) != 0 ? INT_MAX : INT_MIN;
            p.y = in(0, 1) != 0 ? 32767 : -32768;
            break;
        default:
            break;
    }
    return p;
}

// Points in and around the rectangles, on their edges and one past them,
// and far away.
std::vector<std::pair<int, int>> probes(std::mt19937& rng) {
    auto in = [&](int low, int high) { return between(rng, low, high); };
    std::vector<std::pair<int, int>> out = {
        {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {-32768, 0}, {65533, 65533}, {0, 0}, {-1, -1}};
    for (int i = 0; i < 40; i++) out.emplace_back(in(-300, 900), in(-300, 800));
    for (const wexo::Slider* s = wexo::sliderList; s != nullptr; s = s->next) {
        if (in(0, 3) != 0) continue;
        const wexo::Rect& r = s->rect;
        const long long right = 0LL + r.x + r.width, bottom = 0LL + r.y + r.height;
        for (long long x : {0LL + r.x - 1, 0LL + r.x, right - 1, right})
            for (long long y : {0LL + r.y - 1, 0LL + r.y, bottom - 1, bottom})
                out.emplace_back(static_cast<int>(x), static_cast<int>(y));
    }
    return out;
}

// The reference for the frames: the host's sliders meeting its area, oldest first.
std::vector<wexo::Slider*> linearInView(const wexo::Host* host) {
    std::vector<wexo::Slider*> out;
    const wexo::Rect area{0, 0, host->placed.width, host->placed.height};
    for (wexo::Slider* s = wexo::sliderList; s != nullptr; s = s->next) {
        const wexo::Rect& r = s->rect;
        const bool meets = r.x < area.width && r.y < area.height && 0LL + r.x + r.width > 0 &&
                           0LL + r.y + r.height > 0;
        if (s->host == host && meets) out.insert(out.begin(), s);
    }
    return out;
}

void expectSameAnswers(const int* panels, std::mt19937& rng) {
    for (int i = 0; i < 2; i++) {
        const wexo::Host* host = wexo::_wexoHostOf(panels[i]);
        ASSERT_EQ(wexo::_wexoInView(host), linearInView(host)) << "panel " << i;
    }
    for (const auto& [x, y] : probes(rng)) {
        for (int i = 0; i < 2; i++) {
            const wexo::Host* host = wexo::_wexoHostOf(panels[i]);
            ASSERT_EQ(wexo::_wexoSliderAt(host, x, y), linearAt(host, x, y))
                << "panel " << i << " at " << x << "," << y;
        }
    }
}

TEST_F(Registry, SliderUnderThePointerIsTheNewestHoldingItThroughAnyChange) {
    for (unsigned seed = 1; seed <= 6; seed++) {
        std::mt19937 rng(seed);
        auto in = [&](int low, int high) { return between(rng, low, high); };
        std::vector<int> live;
        for (int step = 0; step < 400; step++) {
            const int what = in(0, 9);
            if (what < 5 || live.empty()) {
                const wexo::Placement p = randomPlacement(rng);
                const int s = wexoHorizontalSlider(panels[in(0, 1)], p.x, p.y, p.width, p.height,
                                                   0.5f, nullptr);
                ASSERT_NE(s, 0);
                live.push_back(s);
            } else if (what < 7) {
                const wexo::Placement p = randomPlacement(rng);
                const int s = live[static_cast<std::size_t>(in(0, int(live.size()) - 1))];
                ASSERT_EQ(wexoPlaceSlider(s, p.x, p.y, p.width, p.height), 0);
            } else if (what < 9) {
                const auto at = static_cast<std::size_t>(in(0, int(live.size()) - 1));
                ASSERT_EQ(wexoDestroySlider(live[at]), 0);
                live.erase(live.begin() + static_cast<long>(at));
            } else {
                // The panel's new size moves what is placed from its far edges.
                ASSERT_EQ(wexoPlacePanel(panels[in(0, 1)], 10, 10, in(1, 800), in(1, 600)), 0);
            }
            if (step % 10 == 0) fake::endTurn();
            ASSERT_NO_FATAL_FAILURE(expectConsistent()) << "seed " << seed << " step " << step;
            ASSERT_NO_FATAL_FAILURE(expectSameAnswers(panels, rng))
                << "seed " << seed << " step " << step;
        }
        for (int s : live) ASSERT_EQ(wexoDestroySlider(s), 0);
        EXPECT_EQ(wexo::sliderList, nullptr);
        EXPECT_EQ(hostOf(panels[0])->wide, nullptr);
        EXPECT_EQ(hostOf(panels[0])->grid.count, 0U);
        EXPECT_EQ(hostOf(panels[1])->grid.count, 0U);
    }
}

// A panel's frames look at the sliders in view alone; one that left the view
// keeps nothing of what they showed, so that another coming into view as it
// goes cannot hide its old place.
TEST_F(Registry, FramesRepaintWhereASliderLeftTheViewAsAnotherCameIn) {
    fake::state().glxExtensions = "GLX_MESA_copy_sub_buffer";
    const int panel = panels[0];
    const int a = wexoHorizontalSlider(panel, 10, 10, 200, 20, 0.5f, nullptr);
    const int b = wexoHorizontalSlider(panel, 10, 200, 200, 20, 0.5f, nullptr);
    auto frame = [&] {
        fake::clearCalls();
        fake::deliverDisplay(panel);
        std::vector<fake::Call> calls = fake::state().calls;
        fake::clearCalls();
        return calls;
    };
    auto settle = [&](int width, int height) {
        fake::deliverReshape(panel, width, height);
        for (int i = 0; i < 3; i++) frame();
    };
    auto whole = [](const std::vector<fake::Call>& calls) {
        return std::any_of(calls.begin(), calls.end(),
                           [](const fake::Call& c) { return c.name == "glClear"; });
    };
    settle(500, 400);
    ASSERT_FALSE(whole(frame()));
    // b out of view as the panel shrinks, then back in as a leaves.
    ASSERT_EQ(wexoPlacePanel(panel, 10, 10, 500, 100), 0);
    settle(500, 100);
    EXPECT_EQ(wexo::_wexoInView(hostOf(panel)), std::vector<wexo::Slider*>{record(a)});
    const wexo::Rect was = record(a)->rect;
    ASSERT_EQ(wexoPlaceSlider(a, 10, 300, 200, 20), 0);
    ASSERT_EQ(wexoPlaceSlider(b, 250, 40, 200, 20), 0);
    const auto calls = frame();
    const double bottom = 100 - was.y - was.height;
    const std::vector<double> oldPlace{double(was.x), bottom, double(was.x + was.width),
                                       bottom + was.height};
    const bool painted = std::any_of(calls.begin(), calls.end(), [&](const fake::Call& c) {
        return c.name == "glRectf" && c.args == oldPlace;
    });
    EXPECT_TRUE(whole(calls) || painted) << "a's old place kept its pixels";
    // A change out of view draws nothing.
    ASSERT_EQ(wexoSetSliderValue(a, 0.9f), 0);
    const auto idle = frame();
    EXPECT_FALSE(std::any_of(idle.begin(), idle.end(), [](const fake::Call& c) {
        return c.name == "glRectf" || c.name == "glVertex2f";
    }));
}

// A panel takes the keys while any slider in it moves by them or takes typed
// values, counted as they are set and as sliders go, not walked for.
TEST_F(Registry, APanelTakesKeysWhileAnySliderInItDoes) {
    const int panel = panels[0];
    const int a = wexoHorizontalSlider(panel, 0, 0, 100, 20, 0.5f, nullptr);
    const int b = wexoHorizontalSlider(panel, 0, 30, 100, 20, 0.5f, nullptr);
    const int other = wexoHorizontalSlider(panels[1], 0, 0, 100, 20, 0.5f, nullptr);
    auto keyed = [&](int p) { return fake::window(p).special != nullptr; };
    auto typed = [&](int p) { return fake::window(p).keyboard != nullptr; };
    ASSERT_EQ(wexoSetSliderKeys(a, 1), 0);
    ASSERT_EQ(wexoSetSliderKeys(a, 1), 0);  // twice is once
    ASSERT_EQ(wexoSetSliderKeys(b, 1), 0);
    ASSERT_EQ(wexoSetSliderTyping(b, 1), 0);
    EXPECT_TRUE(keyed(panel));
    EXPECT_TRUE(typed(panel));
    EXPECT_FALSE(keyed(panels[1]));
    ASSERT_EQ(wexoSetSliderKeys(a, 0), 0);
    EXPECT_TRUE(keyed(panel));
    // b goes with its keys and typing: the next change finds none left.
    ASSERT_EQ(wexoDestroySlider(b), 0);
    ASSERT_EQ(wexoSetSliderKeys(a, 0), 0);
    EXPECT_FALSE(keyed(panel));
    EXPECT_FALSE(typed(panel));
    ASSERT_EQ(wexoSetSliderTyping(other, 1), 0);
    EXPECT_TRUE(keyed(panels[1]));
    EXPECT_FALSE(keyed(panel));
}

// A pointer event reaches the topmost slider under it: the newest, also one
// placed anew under older ones, which placing does not raise.
TEST_F(Registry, PlacingKeepsTheCreationOrderOnTop) {
    const int older = wexoHorizontalSlider(panels[0], 0, 0, 200, 20, 0.5f, nullptr);
    const int newer = wexoHorizontalSlider(panels[0], 300, 0, 200, 20, 0.5f, nullptr);
    const wexo::Host* host = hostOf(panels[0]);
    ASSERT_EQ(wexoPlaceSlider(newer, 100, 0, 200, 20), 0);
    EXPECT_EQ(wexo::_wexoSliderAt(host, 150, 10), record(newer));
    ASSERT_EQ(wexoPlaceSlider(older, 100, 0, 200, 20), 0);
    EXPECT_EQ(wexo::_wexoSliderAt(host, 150, 10), record(newer));
    EXPECT_EQ(wexo::_wexoSliderAt(host, 50, 10), nullptr);
    ASSERT_EQ(wexoDestroySlider(newer), 0);
    EXPECT_EQ(wexo::_wexoSliderAt(host, 150, 10), record(older));
}

// Ids count on past every slider destroyed, in panels and as windows; a
// stale id, one from another kind of record and one never given are no
// slider and no panel to any call.
TEST_F(Registry, IdsAreNeverGivenTwiceAndOthersAreRefused) {
    std::set<int> given;
    int staleWindow = 0;
    int stalePanelSlider = 0;
    for (int round = 0; round < 3; round++) {
        std::vector<int> made;
        for (int i = 0; i < 50; i++) {
            made.push_back(wexoHorizontalSlider(panels[i % 2], i, i, 100, 20, 0.5f, nullptr));
            if (i % 10 == 0)
                made.push_back(wexoHorizontalSlider(parent, i, 500, 100, 20, 0.5f, nullptr));
        }
        for (int s : made) {
            ASSERT_NE(s, 0);
            ASSERT_TRUE(given.insert(s).second) << "id " << s << " given twice";
        }
        staleWindow = made[1];
        stalePanelSlider = made[0];
        for (int s : made) ASSERT_EQ(wexoDestroySlider(s), 0);
        fake::endTurn();
        fake::advance(10);
        fake::endTurn();
    }
    const int live = wexoHorizontalSlider(panels[0], 0, 0, 100, 20, 0.5f, nullptr);
    ASSERT_GT(live, *given.rbegin());
    const int notSliders[] = {stalePanelSlider,
                              staleWindow,
                              panels[0],
                              parent,
                              0,
                              -1,
                              INT_MIN,
                              INT_MAX,
                              live + 1,
                              wexo::kFirstPanelSlider - 1};
    for (int id : notSliders) {
        EXPECT_EQ(wexo::_wexoSliderOf(id), nullptr) << id;
        EXPECT_EQ(wexoIsSlider(id), 0) << id;
        EXPECT_EQ(wexoSetSliderValue(id, 0.25f), -1) << id;
        EXPECT_EQ(wexoPlaceSlider(id, 0, 0, 10, 10), -1) << id;
        EXPECT_EQ(wexoDestroySlider(id), -1) << id;
    }
    const int notPanels[] = {live, stalePanelSlider, staleWindow, parent, 0, -1, INT_MAX};
    for (int id : notPanels) {
        EXPECT_EQ(wexo::_wexoPanelOf(id), nullptr) << id;
        EXPECT_EQ(wexoPlacePanel(id, 0, 0, 10, 10), -1) << id;
        EXPECT_EQ(wexoDestroyPanel(id), -1) << id;
    }
    // The live one is untouched by all of it.
    EXPECT_EQ(wexoSliderValue(live), 0.5f);
    EXPECT_EQ(wexo::_wexoSliderAt(hostOf(panels[0]), 5, 5), record(live));
}

// 100 000 sliders in one panel, destroyed in each order and with their
// panel, and created among destroys: the lists, the indexes and the grid
// stay whole, and everything is freed (the sanitizer build and valgrind
// watch these runs).
TEST_F(Registry, HundredThousandSlidersInOnePanelComeAndGoInAnyOrder) {
    enum class Order { kOldestFirst, kNewestFirst, kShuffled, kWithThePanel, kAmongCreations };
    constexpr int kCount = 100000;
    std::mt19937 rng(11);
    for (Order order : {Order::kOldestFirst, Order::kNewestFirst, Order::kShuffled,
                        Order::kWithThePanel, Order::kAmongCreations}) {
        glutSetWindow(parent);
        const int panel = wexoCreatePanel(parent, 0, 0, 800, 600);
        ASSERT_NE(panel, 0);
        std::vector<int> ids;
        for (int i = 0; i < kCount; i++) {
            ids.push_back(wexoHorizontalSlider(panel, (i % 100) * 9, (i / 100) % 300 * 2, 90, 20,
                                               0.5f, nullptr));
            ASSERT_NE(ids.back(), 0);
            if (order == Order::kAmongCreations && i % 3 == 2) {
                const auto at = static_cast<std::size_t>(between(rng, 0, int(ids.size()) - 1));
                ASSERT_EQ(wexoDestroySlider(ids[at]), 0);
                ids.erase(ids.begin() + static_cast<long>(at));
            }
        }
        const wexo::Host* host = hostOf(panel);
        for (int probe = 0; probe < 200; probe++) {
            const int x = between(rng, -5, 1000);
            const int y = between(rng, -5, 700);
            ASSERT_EQ(wexo::_wexoSliderAt(host, x, y), linearAt(host, x, y)) << x << "," << y;
        }
        ASSERT_NO_FATAL_FAILURE(expectConsistent());
        if (order == Order::kNewestFirst) std::reverse(ids.begin(), ids.end());
        if (order == Order::kShuffled || order == Order::kAmongCreations)
            std::shuffle(ids.begin(), ids.end(), rng);
        if (order == Order::kWithThePanel) {
            ASSERT_EQ(wexoDestroyPanel(panel), 0);
        } else {
            for (std::size_t i = 0; i < ids.size(); i++) {
                ASSERT_EQ(wexoDestroySlider(ids[i]), 0);
                // Those left are found still, and the one gone is not.
                if (i % 9973 != 0) continue;
                ASSERT_EQ(wexo::_wexoSliderOf(ids[i]), nullptr);
                ASSERT_TRUE(i + 1 == ids.size() || wexo::_wexoSliderOf(ids[i + 1]) != nullptr);
                ASSERT_NO_FATAL_FAILURE(expectConsistent());
            }
            EXPECT_EQ(host->newest, nullptr);
            EXPECT_EQ(host->grid.count, 0U);
            EXPECT_EQ(host->wide, nullptr);
            ASSERT_EQ(wexoDestroyPanel(panel), 0);
        }
        EXPECT_EQ(wexo::sliderList, nullptr);
        for (int id : {ids.front(), ids.back()}) EXPECT_EQ(wexoIsSlider(id), 0);
        // The records go with the next turns.
        for (int turn = 0; turn < 3; turn++) {
            fake::endTurn();
            fake::advance(5);
        }
        EXPECT_EQ(wexo::goneList, nullptr);
        EXPECT_EQ(wexo::endingList, nullptr);
        EXPECT_EQ(wexo::sliderIndex.count, 0U);
        fake::clearCalls();
    }
}

// The table by itself, against a map: keys in runs that collide and wrap
// around its end, each removal moving later keys of the run back, and the
// table growing and shrinking as keys come and go.
TEST(IdIndex, FindsWhatAMapFindsThroughPutsAndRemovals) {
    std::mt19937 rng(7);
    wexo::IdIndex index{};
    std::map<int, void*> reference;
    auto in = [&](int low, int high) { return between(rng, low, high); };
    std::vector<int> values(64);
    std::size_t most = 0;
    for (int step = 0; step < 60000; step++) {
        // Growth for the first half, then mostly removals, so that it shrinks.
        const bool grow = step < 30000 ? in(0, 2) != 0 : in(0, 3) == 0;
        // Sequential ids as panels give them, window ids, and any int.
        const int kind = in(0, 2);
        const int key = kind == 0   ? wexo::kFirstPanelSlider + in(0, 20000)
                        : kind == 1 ? in(1, 300)
                                    : in(INT_MIN, INT_MAX);
        if (key == 0) continue;
        void* value = &values[static_cast<std::size_t>(in(0, 63))];
        if (grow) {
            ASSERT_TRUE(wexo::_wexoIndexPut(&index, key, value));
            reference[key] = value;
        } else {
            const int gone =
                reference.empty()
                    ? key
                    : std::next(reference.begin(), in(0, int(reference.size()) - 1))->first;
            wexo::_wexoIndexRemove(&index, gone);
            reference.erase(gone);
        }
        ASSERT_EQ(index.count, reference.size());
        most = std::max(most, index.capacity);
        if (step % 97 != 0) continue;
        for (const auto& [k, v] : reference) ASSERT_EQ(wexo::_wexoIndexFind(&index, k), v) << k;
        for (int probe = 0; probe < 20; probe++) {
            const int k = in(INT_MIN, INT_MAX);
            const auto it = reference.find(k);
            ASSERT_EQ(wexo::_wexoIndexFind(&index, k),
                      it == reference.end() ? nullptr : it->second);
        }
    }
    while (!reference.empty()) {
        wexo::_wexoIndexRemove(&index, reference.begin()->first);
        reference.erase(reference.begin());
    }
    EXPECT_EQ(index.count, 0U);
    EXPECT_GT(most, 1000U);
    EXPECT_LT(index.capacity, most / 16);
    EXPECT_EQ(wexo::_wexoIndexFind(&index, 0), nullptr);
    wexo::_wexoIndexFree(&index);
}

}  // namespace
