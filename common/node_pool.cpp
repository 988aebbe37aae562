#include "common/node_pool.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZO_NODE_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZO_NODE_POOL_BYPASS 1
#endif
#endif

namespace node_pool {

#ifdef ZO_NODE_POOL_BYPASS

// Every block comes from the general allocator, so the sanitizer tracks each one.
void *Allocate(std::size_t size) { return ::operator new(size); }

void Release(void *block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t KGrain = 16;                  // size classes are multiples of this
constexpr std::size_t KLargest = 2048;              // larger blocks go to the general allocator
constexpr std::size_t KSlabBytes = 2 * 1024 * 1024;  // carved into blocks of any class
constexpr std::size_t KClasses = KLargest / KGrain;

// A slab is one huge page where the system grants them on request: the pool grows by
// hundreds of megabytes on a large school, and a page fault per 4 KiB costs more than
// the nodes' construction.
char *NewSlab() {
  void *slab = std::aligned_alloc(KSlabBytes, KSlabBytes);
  if (!slab) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(slab, KSlabBytes, MADV_HUGEPAGE);
#endif
  return static_cast<char *>(slab);
}

struct TFreeBlock {
  TFreeBlock *Next;
};

// Never freed: a node may outlive any destructor this pool could have (a task freed
// during exit), and the thread's pool lives as long as the thread's engine objects.
class TPool {
public:
  void *Allocate(std::size_t size) {
    const std::size_t c = (size + KGrain - 1) / KGrain - 1;
    if (TFreeBlock *b = FFree[c]) {
      FFree[c] = b->Next;
      return b;
    }
    const std::size_t bytes = (c + 1) * KGrain;
    if (FSlabLeft < bytes) {
      FSlabNext = NewSlab();
      FSlabLeft = KSlabBytes;
    }
    void *b = FSlabNext;
    FSlabNext += bytes;
    FSlabLeft -= bytes;
    return b;
  }
  void Release(void *block, std::size_t size) noexcept {
    const std::size_t c = (size + KGrain - 1) / KGrain - 1;
    auto *b = static_cast<TFreeBlock *>(block);
    b->Next = FFree[c];
    FFree[c] = b;
  }

private:
  TFreeBlock *FFree[KClasses] = {};  // [size class]: blocks ready to hand out
  char *FSlabNext = nullptr;
  std::size_t FSlabLeft = 0;
};

TPool &Pool() {
  thread_local TPool *pool = new TPool;
  return *pool;
}

}  // namespace

void *Allocate(std::size_t size) {
  if (size != 0 && size <= KLargest) return Pool().Allocate(size);
  return ::operator new(size);
}

void Release(void *block, std::size_t size) noexcept {
  if (!block) return;
  if (size != 0 && size <= KLargest) {
    Pool().Release(block, size);
    return;
  }
  ::operator delete(block);
}

#endif

}  // namespace node_pool
