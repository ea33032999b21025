/*
 * Keeps a table of fixed rank whose dimensions each have inclusive bounds set at run time, stored
 * row-major in one flat vector. offset turns an index into a cell position or nothing when any
 * coordinate is out of range. get and operator() read through offset and give T{} outside the
 * bounds, while set refuses such writes. redim resets the bounds and every cell.
 */
#pragma once
#include <array>
#include <optional>
#include <utility>
#include <vector>

// A table of Rank dimensions with run-time index ranges (lo..hi each).
// Reads outside the ranges give T{}; writes there are refused.
template <class T, int Rank>
class BoundedTable {
public:
    using Index = std::array<int, Rank>;
    using Bounds = std::array<std::pair<int, int>, Rank>;

    // {0, -1} makes every dimension empty, so no index is contained and all reads give T{}.
    BoundedTable() { bounds_.fill({0, -1}); }
    explicit BoundedTable(const Bounds& bounds) { redim(bounds); }

    // Re-creates the table with new ranges, every cell T{}.
    void redim(const Bounds& bounds)
    {
        bounds_ = bounds;
        size_t n = 1;
        // A reversed range makes the product zero. For example, {{0, 2}, {0, 2}} gives 3 * 3 = 9
        // cells.
        for (const auto& [lo, hi] : bounds) n *= hi >= lo ? size_t(hi - lo + 1) : 0;
        cells_.assign(n, T{});
    }
    void clear() { std::fill(cells_.begin(), cells_.end(), T{}); }

    const Bounds& bounds() const { return bounds_; }
    int lower(int dim) const { return bounds_[dim].first; }
    int upper(int dim) const { return bounds_[dim].second; }
    bool contains(const Index& index) const { return offset(index).has_value(); }

    template <class... I>
    T operator()(I... index) const
    {
        static_assert(sizeof...(I) == Rank);
        return get(Index{int(index)...});
    }
    T get(const Index& index) const
    {
        const auto k = offset(index);
        return k ? cells_[*k] : T{};
    }
    bool set(const Index& index, T value)
    {
        const auto k = offset(index);
        if (!k) return false;
        cells_[*k] = std::move(value);
        return true;
    }

private:
    std::optional<size_t> offset(const Index& index) const
    {
        size_t k = 0;
        for (int d = 0; d < Rank; ++d) {
            const auto [lo, hi] = bounds_[d];
            if (index[d] < lo || index[d] > hi) return std::nullopt;
            // The last dimension varies fastest: in {{0, 2}, {0, 2}}, index (1, 2) lands at 1 * 3
            // + 2 = 5.
            k = k * size_t(hi - lo + 1) + size_t(index[d] - lo);
        }
        return k;
    }

    Bounds bounds_{};
    std::vector<T> cells_;
};
