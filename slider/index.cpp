// SPDX-License-Identifier: MIT
// The indexes beside the registry's lists, so that finding a record by its id
// and the slider under the pointer cost the same at any count: ids and
// windows in open-addressing tables, and each panel's sliders in a grid of
// cells by where their rectangles lie.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "wexo_internal.h"

namespace wexo {

IdIndex sliderIndex = {};
IdIndex hostIndex = {};

namespace {

constexpr std::size_t kSmallest = 16;

// Ids count up one by one; Fibonacci hashing spreads them over the table.
std::size_t slotOf(const IdIndex* index, int key) {
    const auto mixed = static_cast<std::uint32_t>(key) * 0x9E3779B1U;
    return static_cast<std::size_t>(mixed) & (index->capacity - 1);
}

std::size_t next(const IdIndex* index, std::size_t slot) {
    return (slot + 1) & (index->capacity - 1);
}

void place(IdIndex* index, int key, void* value) {
    std::size_t slot = slotOf(index, key);
    while (index->keys[slot] != 0) slot = next(index, slot);
    index->keys[slot] = key;
    index->values[slot] = value;
}

bool resize(IdIndex* index, std::size_t capacity) {
    auto* keys = static_cast<int*>(std::calloc(capacity, sizeof(int)));
    auto* values = static_cast<void**>(std::calloc(capacity, sizeof(void*)));
    if (keys == nullptr || values == nullptr) {
        std::free(keys);
        std::free(values);
        return false;
    }
    IdIndex grown{keys, values, capacity, index->count};
    for (std::size_t i = 0; i < index->capacity; i++) {
        if (index->keys[i] != 0) place(&grown, index->keys[i], index->values[i]);
    }
    std::free(index->keys);
    std::free(index->values);
    *index = grown;
    return true;
}

}  // namespace

void* _wexoIndexFind(const IdIndex* index, int key) {
    if (index->capacity == 0 || key == 0) return nullptr;
    for (std::size_t slot = slotOf(index, key); index->keys[slot] != 0; slot = next(index, slot)) {
        if (index->keys[slot] == key) return index->values[slot];
    }
    return nullptr;
}

// At most half full, so that a probe ends soon.
bool _wexoIndexReserve(IdIndex* index, std::size_t count) {
    std::size_t capacity = index->capacity < kSmallest ? kSmallest : index->capacity;
    while (capacity / 2 < count) {
        if (capacity > SIZE_MAX / 4) return false;
        capacity *= 2;
    }
    return capacity == index->capacity || resize(index, capacity);
}

bool _wexoIndexPut(IdIndex* index, int key, void* value) {
    if (index->capacity != 0) {
        for (std::size_t slot = slotOf(index, key); index->keys[slot] != 0;
             slot = next(index, slot)) {
            if (index->keys[slot] != key) continue;
            index->values[slot] = value;
            return true;
        }
    }
    if (!_wexoIndexReserve(index, index->count + 1)) return false;
    place(index, key, value);
    index->count++;
    return true;
}

// Later keys of the same run move back into the gap, so that no probe for
// them stops short of them.
void _wexoIndexRemove(IdIndex* index, int key) {
    if (index->capacity == 0 || key == 0) return;
    std::size_t gap = slotOf(index, key);
    while (index->keys[gap] != key) {
        if (index->keys[gap] == 0) return;
        gap = next(index, gap);
    }
    index->keys[gap] = 0;
    index->count--;
    for (std::size_t slot = next(index, gap); index->keys[slot] != 0; slot = next(index, slot)) {
        const std::size_t home = slotOf(index, index->keys[slot]);
        // Whether home lies cyclically in (gap, slot]: then it stays.
        const bool stays = gap < slot ? gap < home && home <= slot : gap < home || home <= slot;
        if (stays) continue;
        index->keys[gap] = index->keys[slot];
        index->values[gap] = index->values[slot];
        index->keys[slot] = 0;
        gap = slot;
    }
    // A table emptied by destroying many records gives its memory back.
    if (index->capacity > kSmallest && index->count < index->capacity / 8)
        resize(index, index->capacity / 2);
}

void _wexoIndexFree(IdIndex* index) {
    std::free(index->keys);
    std::free(index->values);
    *index = IdIndex{};
}

// The grid: a slider is listed in every cell its rectangle meets, each list
// newest first, so that the first slider of a cell's list that holds a point
// is the topmost there. Panel sliders' ids grow with their creation, so id
// order is that order. A rectangle meeting more than kMostCells cells is
// listed once with the panel's wide ones instead; so is one whose cells find
// no memory.
namespace {

constexpr int kMostCells = 64;

// Counts every change of any grid, so that the sliders in view found last
// serve the frames that follow until something moves.
unsigned gridRevision = 0;

// Rectangles stay within what X takes, so cells within +-1024 a side.
constexpr int kCellBias = 1 << 10;

// Rounded down for negative pixels too.
int cellOf(long long pixel) {
    const long long cell = pixel >= 0 ? pixel / kGridCell : -((-pixel + kGridCell - 1) / kGridCell);
    return static_cast<int>(cell);
}

int keyOf(int column, int row) { return ((column + kCellBias) << 12 | (row + kCellBias)) + 1; }

struct Cells {
    int x0, y0, x1, y1;  // inclusive
};

Cells cellsOf(const Rect& r) {
    return Cells{cellOf(r.x), cellOf(r.y), cellOf(0LL + r.x + r.width - 1),
                 cellOf(0LL + r.y + r.height - 1)};
}

// Into a list newest first, after every newer slider.
void insert(GridEntry** head, GridEntry* entry) {
    GridEntry* newer = nullptr;
    GridEntry* older = *head;
    while (older != nullptr && older->slider->id > entry->slider->id) {
        newer = older;
        older = older->older;
    }
    entry->newer = newer;
    entry->older = older;
    if (older != nullptr) older->newer = entry;
    if (newer != nullptr) {
        newer->older = entry;
    } else {
        *head = entry;
    }
}

// Out of a list whose head is `head`; returns the new head.
GridEntry* unlink(GridEntry* head, GridEntry* entry) {
    if (entry->older != nullptr) entry->older->newer = entry->newer;
    if (entry->newer != nullptr) {
        entry->newer->older = entry->older;
        return head;
    }
    return entry->older;
}

void removeFromCell(Host* panel, GridEntry* entry) {
    auto* head = static_cast<GridEntry*>(_wexoIndexFind(&panel->grid, entry->cell));
    head = unlink(head, entry);
    if (head != nullptr) {
        _wexoIndexPut(&panel->grid, entry->cell, head);  // there already: cannot fail
    } else {
        _wexoIndexRemove(&panel->grid, entry->cell);
    }
}

bool addToCell(Host* panel, GridEntry* entry) {
    auto* head = static_cast<GridEntry*>(_wexoIndexFind(&panel->grid, entry->cell));
    if (head == nullptr && !_wexoIndexPut(&panel->grid, entry->cell, entry)) return false;
    if (head == nullptr) {
        entry->newer = entry->older = nullptr;
        return true;
    }
    insert(&head, entry);
    _wexoIndexPut(&panel->grid, entry->cell, head);
    return true;
}

void addWide(Slider* slider) {
    slider->wide = GridEntry{slider, nullptr, nullptr, 0};
    insert(&slider->host->wide, &slider->wide);
}

// Every cell, or none.
bool addToCells(Slider* slider, const Cells& c, int count) {
    auto* entries =
        static_cast<GridEntry*>(std::calloc(static_cast<std::size_t>(count), sizeof(GridEntry)));
    if (entries == nullptr) return false;
    int made = 0;
    for (int row = c.y0; row <= c.y1; row++) {
        for (int column = c.x0; column <= c.x1; column++) {
            GridEntry* entry = &entries[made];
            *entry = GridEntry{slider, nullptr, nullptr, keyOf(column, row)};
            if (!addToCell(slider->host, entry)) {
                while (made > 0) removeFromCell(slider->host, &entries[--made]);
                std::free(entries);
                return false;
            }
            made++;
        }
    }
    slider->cells = entries;
    slider->cellCount = count;
    return true;
}

bool holds(const Rect& rect, int x, int y) {
    return x >= rect.x && y >= rect.y && static_cast<long long>(x) < 0LL + rect.x + rect.width &&
           static_cast<long long>(y) < 0LL + rect.y + rect.height;
}

Slider* firstHolding(const GridEntry* entry, int x, int y) {
    for (; entry != nullptr; entry = entry->older) {
        if (holds(entry->slider->rect, x, y)) return entry->slider;
    }
    return nullptr;
}

}  // namespace

void _wexoGridAdd(Slider* slider) {
    gridRevision++;
    const Rect& r = slider->rect;
    if (!slider->host->panel || r.width <= 0 || r.height <= 0) return;
    const Cells c = cellsOf(r);
    const long long count = (0LL + c.x1 - c.x0 + 1) * (0LL + c.y1 - c.y0 + 1);
    if (count <= kMostCells && addToCells(slider, c, static_cast<int>(count))) return;
    addWide(slider);
}

void _wexoGridRemove(Slider* slider) {
    gridRevision++;
    Host* panel = slider->host;
    for (int i = 0; i < slider->cellCount; i++) removeFromCell(panel, &slider->cells[i]);
    std::free(slider->cells);
    slider->cells = nullptr;
    slider->cellCount = 0;
    if (slider->wide.slider != nullptr) {
        panel->wide = unlink(panel->wide, &slider->wide);
        slider->wide = GridEntry{};
    }
}

Slider* _wexoGridAt(const Host* panel, int x, int y) {
    Slider* wide = firstHolding(panel->wide, x, y);
    const int column = cellOf(x);
    const int row = cellOf(y);
    // Far outside every rectangle there is no cell to ask.
    const bool near =
        column >= -kCellBias && column <= kCellBias && row >= -kCellBias && row <= kCellBias;
    const auto* listed =
        near ? static_cast<GridEntry*>(_wexoIndexFind(&panel->grid, keyOf(column, row))) : nullptr;
    Slider* cell = firstHolding(listed, x, y);
    if (wide == nullptr) return cell;
    return cell != nullptr && cell->id > wide->id ? cell : wide;
}

bool _wexoIsInView(const Slider* slider) {
    const Rect& r = slider->rect;
    const Rect v = _wexoView(slider->host);
    return r.width > 0 && r.height > 0 && r.x < 0LL + v.x + v.width && r.y < 0LL + v.y + v.height &&
           0LL + r.x + r.width > v.x && 0LL + r.y + r.height > v.y;
}

namespace {

// Each slider once: from the first of its cells that lies in the area.
void collectCell(const Cells& area, int column, int row, const GridEntry* entry,
                 std::vector<Slider*>* out) {
    for (; entry != nullptr; entry = entry->older) {
        Slider* slider = entry->slider;
        const Cells own = cellsOf(slider->rect);
        if (column != std::max(own.x0, area.x0) || row != std::max(own.y0, area.y0)) continue;
        if (_wexoIsInView(slider)) out->push_back(slider);
    }
}

}  // namespace

namespace {

// What the last search found, for which panel (windows are never reused), at
// which view and revision.
struct Found {
    std::vector<Slider*> sliders;
    int window = 0;
    Rect view{};
    unsigned revision = 0;
};

bool sameView(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

// Through the cells in view, or through the cells held where they are fewer.
const std::vector<Slider*>& _wexoInView(const Host* panel) {
    static Found last;
    const Rect view = _wexoView(panel);
    if (last.window == panel->window && last.revision == gridRevision && sameView(last.view, view))
        return last.sliders;
    last.window = panel->window;
    last.revision = gridRevision;
    last.view = view;
    std::vector<Slider*>& found = last.sliders;
    found.clear();
    if (view.width <= 0 || view.height <= 0) return found;
    const Cells area = cellsOf(view);
    const long long cells = (0LL + area.x1 - area.x0 + 1) * (0LL + area.y1 - area.y0 + 1);
    const IdIndex& grid = panel->grid;
    if (static_cast<unsigned long long>(cells) <= grid.capacity) {
        for (int row = area.y0; row <= area.y1; row++) {
            for (int column = area.x0; column <= area.x1; column++) {
                const auto* head =
                    static_cast<GridEntry*>(_wexoIndexFind(&grid, keyOf(column, row)));
                collectCell(area, column, row, head, &found);
            }
        }
    } else {
        for (std::size_t i = 0; i < grid.capacity; i++) {
            if (grid.keys[i] == 0) continue;
            const int key = grid.keys[i] - 1;
            const int column = (key >> 12) - kCellBias;
            const int row = (key & 0xFFF) - kCellBias;
            if (column < area.x0 || column > area.x1 || row < area.y0 || row > area.y1) continue;
            collectCell(area, column, row, static_cast<GridEntry*>(grid.values[i]), &found);
        }
    }
    for (const GridEntry* entry = panel->wide; entry != nullptr; entry = entry->older) {
        if (_wexoIsInView(entry->slider)) found.push_back(entry->slider);
    }
    std::sort(found.begin(), found.end(),
              [](const Slider* a, const Slider* b) { return a->id < b->id; });
    return found;
}

void _wexoForgetRegistry() {
    gridRevision++;
    sliderList = nullptr;
    hostList = nullptr;
    endingList = nullptr;
    goneList = nullptr;
    endingArmed = false;
    _wexoIndexFree(&sliderIndex);
    _wexoIndexFree(&hostIndex);
}

namespace {

void freeSlider(Slider* slider) {
    std::free(slider->cells);
    std::free(slider);
}

void freeHost(Host* host) {
    _wexoIndexFree(&host->grid);
    _wexoFreeBar(host);
    std::free(host);
}

}  // namespace

void _wexoFreeRecords() {
    for (Slider* list : {sliderList, goneList}) {
        while (Slider* slider = list) {
            list = slider->next;
            freeSlider(slider);
        }
    }
    for (Host* list : {hostList, endingList}) {
        while (Host* host = list) {
            list = host->next;
            freeHost(host);
        }
    }
    _wexoForgetRegistry();
    _wexoForgetGlyphs();
}

}  // namespace wexo
