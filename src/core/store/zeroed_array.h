#pragma once

// ZeroedArray<T>: a fixed number of values of T, each all zero bits at
// first, for arrays indexed by component or rule of which a run may touch
// only a few entries. The memory comes from calloc, which takes a large
// block from the system already zeroed, so a page costs nothing until it is
// first written; a vector's value-initialisation writes every page (on the
// mined shapes over 300 attributes, a tenth of a run's pages were such
// arrays that it never read). T must be trivially copyable and
// destructible, with all zero bits a value of it.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace fdp {

template <typename T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  ZeroedArray() = default;
  explicit ZeroedArray(std::size_t size)
      : data_(size == 0 ? nullptr : static_cast<T*>(std::calloc(size, sizeof(T)))), size_(size) {
    if (size != 0 && !data_) {
      throw std::bad_alloc();
    }
  }

  T& operator[](std::size_t i) { return data_.get()[i]; }
  const T& operator[](std::size_t i) const { return data_.get()[i]; }
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  struct Free {
    void operator()(T* data) const { std::free(data); }
  };
  std::unique_ptr<T, Free> data_;
  std::size_t size_ = 0;
};

}  // namespace fdp
