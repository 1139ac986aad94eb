/*
 * Owns a block of pixels whose capacity may exceed its size. New storage comes from Allocate,
 * which leaves the size at 0; its callers then fill the block as needed and set the size.
 */
#include "PixelBuffer.h"

#include <algorithm>
#include <new>
#include <utility>

PixelBuffer::PixelBuffer(std::size_t count, Color value)
{
    assign(count, value);
}

PixelBuffer::PixelBuffer(std::initializer_list<Color> colors)
{
    Allocate(colors.size());
    std::copy(colors.begin(), colors.end(), data());
    size_ = colors.size();
}

PixelBuffer::PixelBuffer(const std::vector<Color>& colors)
{
    Allocate(colors.size());
    std::copy(colors.begin(), colors.end(), data());
    size_ = colors.size();
}

PixelBuffer::PixelBuffer(const PixelBuffer& other)
{
    Allocate(other.size_);
    std::copy(other.begin(), other.end(), data());
    size_ = other.size_;
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other)
{
    // The copy is finished before anything here is replaced, so a failed allocation leaves this
    // buffer as it was.
    if (this != &other) *this = PixelBuffer(other);
    return *this;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0))
{ }

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept
{
    if (this != &other) {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

PixelBuffer PixelBuffer::Zeroed(std::size_t count)
{
    PixelBuffer buffer;
    buffer.Allocate(count);
    // The size is set without writing a pixel, so the zeroes are the ones calloc supplied.
    buffer.size_ = count;
    return buffer;
}

void PixelBuffer::Allocate(std::size_t count)
{
    // The old block goes before the new one is requested: its pixels are lost, and a throw leaves
    // the buffer empty but valid.
    data_.reset();
    size_ = capacity_ = 0;
    if (count == 0) return;
    // calloc checks count * sizeof(Color) for overflow itself.
    auto* p = static_cast<Color*>(std::calloc(count, sizeof(Color)));
    if (!p) throw std::bad_alloc();
    data_.reset(p);
    capacity_ = count;
}

void PixelBuffer::assign(std::size_t count, Color value)
{
    // Allocate drops the old pixels, which is harmless here because the fill overwrites the full
    // new size.
    if (count > capacity_) Allocate(count);
    size_ = count;
    std::fill(begin(), end(), value);
}

void PixelBuffer::reserve(std::size_t count)
{
    if (count <= capacity_) return;
    // Growing goes through a second buffer because Allocate would discard the pixels that must be
    // kept.
    PixelBuffer grown;
    grown.Allocate(count);
    std::copy(begin(), end(), grown.data());
    grown.size_ = size_;
    *this = std::move(grown);
}

bool operator==(const PixelBuffer& a, const PixelBuffer& b)
{
    // Comparing sizes first keeps std::equal from reading past the end of b; capacity plays no
    // part.
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
}
