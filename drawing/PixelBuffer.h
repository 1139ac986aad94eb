#pragma once

#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Color.h"

// The pixels of a picture, in one block from the C library's calloc: a large block comes from the
// system as pages that are zero and not yet backed by memory, so making a big picture costs nothing
// until its pixels are written, and the pixels a decoder never writes stay 0 for free.
// Vector-like: size, data, indexing, iteration, assign, reserve; copies are deep, moves empty the
// buffer moved from.
class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(std::size_t count, Color value);
    PixelBuffer(std::initializer_list<Color> colors);
    PixelBuffer(const std::vector<Color>& colors);  // NOLINT(google-explicit-constructor)
    PixelBuffer(const PixelBuffer& other);
    // A move leaves the buffer it takes from empty (size and capacity 0, no storage), as a
    // vector's does.
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer() = default;

    // count pixels, all 0, in storage never written: throws std::bad_alloc when there is no room.
    static PixelBuffer Zeroed(std::size_t count);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Color* data() { return data_.get(); }
    const Color* data() const { return data_.get(); }
    Color& operator[](std::size_t i) { return data_[i]; }
    Color operator[](std::size_t i) const { return data_[i]; }
    Color* begin() { return data(); }
    Color* end() { return data() + size_; }
    const Color* begin() const { return data(); }
    const Color* end() const { return data() + size_; }

    void assign(std::size_t count, Color value);  // within the reserved storage when it suffices
    void reserve(std::size_t count);              // sets storage aside, untouched, size kept

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b);

private:
    struct Free {
        void operator()(Color* p) const { std::free(p); }
    };
    void Allocate(std::size_t count);  // fresh zeroed storage for count pixels, size 0

    std::unique_ptr<Color[], Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
