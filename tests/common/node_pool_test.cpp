// The node pool hands out blocks that never overlap a live block, whatever mix of sizes
// comes and goes, aligned for any engine object; vectors on it behave as vectors.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/node_pool.h"

namespace node_pool_test {

struct TBlock {
  unsigned char *P;
  size_t Size;
  unsigned char Mark;
};

bool Intact(const TBlock &b) {
  for (size_t i = 0; i < b.Size; ++i)
    if (b.P[i] != b.Mark) return false;
  return true;
}

TEST(NodePool, BlocksOfMixedSizesStayApartThroughReuse) {
  // Sizes across the pooled classes and past the largest, freed and taken again in
  // rounds, as the move loop frees trees between builds.
  const std::vector<size_t> sizes{1, 8, 15, 16, 17, 48, 136, 944, 1264, 2047, 2048, 2049, 5000};
  std::vector<TBlock> live;
  unsigned char mark = 1;
  for (int round = 0; round < 4; ++round) {
    for (int k = 0; k < 200; ++k)
      for (size_t s : sizes) {
        auto *p = static_cast<unsigned char *>(node_pool::Allocate(s));
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << "size " << s;
        std::memset(p, mark, s);
        live.push_back({p, s, mark});
        mark = static_cast<unsigned char>(mark % 250 + 1);
      }
    for (const TBlock &b : live) ASSERT_TRUE(Intact(b)) << "size " << b.Size;
    // Every other block goes back to the pool.
    std::vector<TBlock> kept;
    for (size_t i = 0; i < live.size(); ++i)
      if (i % 2 == 0) node_pool::Release(live[i].P, live[i].Size);
      else kept.push_back(live[i]);
    live.swap(kept);
  }
  for (const TBlock &b : live) {
    EXPECT_TRUE(Intact(b)) << "size " << b.Size;
    node_pool::Release(b.P, b.Size);
  }
}

struct TPooled {
  ZO_POOLED_NEW_DELETE
  virtual ~TPooled() = default;
  int A = 1;
};
struct TLargerPooled : TPooled {
  char Payload[700] = {};
};

TEST(NodePool, PooledClassesAndVectors) {
  // The sized delete of a derived object through its base releases the derived size.
  std::vector<TPooled *> objects;
  for (int i = 0; i < 1000; ++i) objects.push_back(i % 3 ? new TPooled : new TLargerPooled);
  for (TPooled *o : objects) EXPECT_EQ(o->A, 1);
  for (TPooled *o : objects) delete o;

  TPoolVector<int> v;
  for (int i = 0; i < 5000; ++i) v.push_back(i);
  TPoolVector<int> w = v;
  v.clear();
  v.shrink_to_fit();
  ASSERT_EQ(w.size(), 5000u);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(w[static_cast<size_t>(i)], i);
  EXPECT_EQ(w, (TPoolVector<int>(w.begin(), w.end())));
}

}  // namespace node_pool_test
