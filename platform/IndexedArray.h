#pragma once
#include <array>

// A fixed array with the index range of its declaration (First..Last).
// Reads outside the range give a default value and writes there are
// dropped, so a stray index can never touch memory it does not own.
template <class T, int First, int Last>
class IndexedArray {
    static_assert(Last >= First);

public:
    static constexpr int first() { return First; }
    static constexpr int last() { return Last; }
    static constexpr int size() { return Last - First + 1; }
    static constexpr bool contains(int i) { return i >= First && i <= Last; }

    T& operator[](int i)
    {
        if (contains(i)) return items_[i - First];
        outside_ = T{};
        return outside_;
    }
    const T& operator[](int i) const
    {
        static const T empty{};
        return contains(i) ? items_[i - First] : empty;
    }
    void fill(const T& value) { items_.fill(value); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::array<T, Last - First + 1> items_{};
    T outside_{};
};
