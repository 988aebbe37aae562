#pragma once
// Memory for the small objects the move loop makes and frees by the thousand (delta-tree
// nodes, candidate moves). A freed block goes onto the free list of its size class and
// is handed out again, so the loop does not go through the general allocator, whose
// bins fragment under millions of short-lived blocks of a dozen sizes.
//
// The pool belongs to the thread: the engine runs on one thread, and a block must be
// released on the thread that allocated it. Sanitizer builds bypass the pool so that
// AddressSanitizer still sees every use after free.
#include <cstddef>
#include <vector>

namespace node_pool {

void *Allocate(std::size_t size);
void Release(void *block, std::size_t size) noexcept;

// An allocator over the pool, for the vectors the same objects hold.
template <class T>
struct TAllocator {
  using value_type = T;
  TAllocator() = default;
  template <class U>
  TAllocator(const TAllocator<U> &) noexcept {}
  T *allocate(std::size_t n) { return static_cast<T *>(Allocate(n * sizeof(T))); }
  void deallocate(T *p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TAllocator<U> &) const noexcept {
    return true;
  }
};

}  // namespace node_pool

template <class T>
using TPoolVector = std::vector<T, node_pool::TAllocator<T>>;

// Class-level operators for a polymorphic hierarchy: the sized delete receives the size
// of the dynamic type through the virtual destructor.
#define ZO_POOLED_NEW_DELETE                                                                 \
  static void *operator new(std::size_t size) { return node_pool::Allocate(size); }          \
  static void operator delete(void *block, std::size_t size) noexcept {                      \
    node_pool::Release(block, size);                                                         \
  }
