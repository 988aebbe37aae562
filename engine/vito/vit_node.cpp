/*
 * Links delta nodes to the evaluation nodes they shadow, and withdraws and rebuilds the part of
 * each that depends on the evaluation's current state. A linked node sits in its twin's VITs list,
 * through which an executed move reaches the other nodes on that twin. Withdrawing raises a
 * counter one level up and undoes the variable part; an item's rebuild computes it again and
 * lowers the counter. Folded stations are only marked and logged with their parent, their items
 * being packed in a word record that is searched by twin address.
 */
#include "engine/vito/vit_node.h"

#include <algorithm>
#include <bit>

#include "common/zo_fault.h"
#include "engine/hito/hit_node.h"

using namespace Qt::StringLiterals;

TVITEM::TVITEM(TVITStation *vVITStation, THITEM *vHIT)
    : VITStation(vVITStation), HIT(vHIT) {
  if (HIT) {
    // The slot is remembered so that the destructor can unlink without searching the list.
    FVITIndex = static_cast<uint32_t>(HIT->VITs.size());
    HIT->VITs.push_back(this);
  }
}

// Keeps the twin but stays out of its VITs, so walks over mates do not meet this node.
TVITEM::TVITEM(TVITStation *vVITStation, THITEM *vHIT, TUnlinked)
    : VITStation(vVITStation), HIT(vHIT), FVITIndex(KUnlinked) {}

TVITEM::~TVITEM() {
  if (!HIT || FVITIndex == KUnlinked) return;
  // The last node takes this one's place.
  auto &v = HIT->VITs;
  if (FVITIndex >= v.size() || v[FVITIndex] != this) return;
  // Destroying a in {a, b, c} leaves {c, b} with c's index set to 0; the list order is not kept.
  v[FVITIndex] = v.back();
  v[FVITIndex]->FVITIndex = FVITIndex;
  v.pop_back();
}

void TVITEM::BuildInitially() {
  BuildSelf恒常();
  BuildSelf无常();
  SelfDebuilded = false;
}

// Only the variable part is computed again. Without the flag test a node would add its values
// twice and lower the counter too far.
void TVITEM::ReBuild() {
  if (!SelfDebuilded) return;
  BuildSelf无常();
  SelfDebuilded = false;
  VITStation->CountOfSubDebuildeds -= 1;
}

namespace vit_node {

// Entry header: the evaluation node's address in the low 48 bits, then the withdrawn
// flag, the dense flag and, for a sparse entry, the mask of its words that follow.
constexpr uint64_t KHitBits = (uint64_t(1) << 48) - 1;
constexpr uint64_t KWithdrawn = uint64_t(1) << 48;
constexpr uint64_t KDense = uint64_t(1) << 49;
constexpr int KMaskShift = 50;
// 64 - 50 = 14 mask bits, so an entry of more than 14 words has to be dense.
constexpr size_t KSparseWords = 64 - KMaskShift;

}  // namespace vit_node

void TVITEM::WithdrawAsMate() {
  VITStation->CountOfSubDebuildeds += 1;
  SelfDebuilded = true;
  UnbuildSelf无常();
}

void TVITEM::DebuildItemMates() {
  for (TVITEM *y : HIT->VITs) {
    // Skipping withdrawn mates keeps their values from being subtracted twice.
    if (y == this || y->Debuilded()) continue;
    y->WithdrawAsMate();
  }
}

// ---- Fold records

void TVITFoldRecord::Encode(std::vector<uint64_t> &Encoded, const THITEM *Hit, std::span<const uint64_t> Words) {
  using namespace vit_node;
  const auto hit = reinterpret_cast<uintptr_t>(Hit);
  if ((hit & ~KHitBits) != 0) ZoRaise(u"TVITFoldRecord.Encode"_s);
  if (Words.size() > KSparseWords) {
    Encoded.push_back(hit | KDense);
    Encoded.push_back(Words.size());
    Encoded.insert(Encoded.end(), Words.begin(), Words.end());
    return;
  }
  // Words {5, 0, 7} give mask 101 and are stored as header, 5, 7.
  uint64_t mask = 0;
  for (size_t i = 0; i < Words.size(); ++i)
    if (Words[i] != 0) mask |= uint64_t(1) << i;
  Encoded.push_back(hit | mask << KMaskShift);
  for (uint64_t w : Words)
    if (w != 0) Encoded.push_back(w);
}

void TVITFoldRecord::Assign(std::span<const uint64_t> Encoded) {
  Clear();
  if (Encoded.empty()) return;
  FData = static_cast<uint64_t *>(node_pool::Allocate((Encoded.size() + 1) * sizeof(uint64_t)));
  // The first word holds the length including itself; Clear needs it to release the block and the
  // searches to find the end.
  FData[0] = Encoded.size() + 1;
  std::copy(Encoded.begin(), Encoded.end(), FData + 1);
}

void TVITFoldRecord::Clear() {
  if (FData) node_pool::Release(FData, FData[0] * sizeof(uint64_t));
  FData = nullptr;
}

size_t TVITFoldRecord::EntryWords(const uint64_t *Entry) {
  using namespace vit_node;
  if (Entry[0] & KDense) return 2 + Entry[1];
  // The withdrawn flag lies below the mask, so marking an entry leaves its length unchanged.
  return 1 + static_cast<size_t>(std::popcount(Entry[0] >> KMaskShift));
}

// Entries vary in length, so this walks from the start. The index is not checked and must come
// from a non-empty record.
const uint64_t *TVITFoldRecord::EntryAt(int Entry) const {
  const uint64_t *at = FData + 1;
  for (; Entry > 0; --Entry) at += EntryWords(at);
  return at;
}

int TVITFoldRecord::Find(const THITEM *Hit) const {
  if (!FData) return -1;
  const auto hit = reinterpret_cast<uintptr_t>(Hit);
  int k = 0;
  for (const uint64_t *at = FData + 1, *end = FData + FData[0]; at < end; at += EntryWords(at), ++k)
    if ((at[0] & vit_node::KHitBits) == hit) return k;
  return -1;
}

void TVITFoldRecord::FindAll(std::span<const THITEM *const> Hits, std::vector<std::pair<int, int>> &Found) const {
  Found.clear();
  if (!FData) return;
  int k = 0;
  for (const uint64_t *at = FData + 1, *end = FData + FData[0]; at < end; at += EntryWords(at), ++k) {
    // Entries already withdrawn are passed over, so they are not counted or logged again.
    if (at[0] & vit_node::KWithdrawn) continue;
    const auto *hit = reinterpret_cast<const THITEM *>(at[0] & vit_node::KHitBits);
    for (size_t i = 0; i < Hits.size(); ++i)
      if (Hits[i] == hit) {
        Found.emplace_back(static_cast<int>(i), k);
        break;
      }
  }
}

bool TVITFoldRecord::Withdrawn(int Entry) const { return (EntryAt(Entry)[0] & vit_node::KWithdrawn) != 0; }

void TVITFoldRecord::MarkWithdrawn(int Entry) { const_cast<uint64_t *>(EntryAt(Entry))[0] |= vit_node::KWithdrawn; }

const THITEM *TVITFoldRecord::TReader::Hit() const {
  return reinterpret_cast<const THITEM *>(FAt[0] & vit_node::KHitBits);
}

// Call Hit first, as this moves on to the next entry. Sparse words are expanded into a thread
// buffer that the next sparse read overwrites.
const uint64_t *TVITFoldRecord::TReader::Next() {
  using namespace vit_node;
  if (FAt[0] & KDense) {
    const uint64_t *words = FAt + 2;
    FAt = words + FAt[1];
    return words;
  }
  thread_local uint64_t words[KSparseWords];
  const uint64_t *in = FAt + 1;
  for (size_t i = 0; i < KSparseWords; ++i) words[i] = (FAt[0] >> (KMaskShift + i)) & 1 ? *in++ : 0;
  FAt = in;
  return words;
}

TVITStation::TVITStation(TVITStation *vVITParent, THITEM *vHIT) : TVITEM(nullptr, vHIT), VITParent(vVITParent) {
  VITStation = this;
}

TVITStation::TVITStation(TVITStation *vVITParent, THITEM *vHIT, TUnlinked u)
    : TVITEM(nullptr, vHIT, u), VITParent(vVITParent) {
  VITStation = this;
}

void TVITStation::WithdrawAsMate() {
  VITParent->CountOfSubDebuildeds += 1;
  // The share handed to the parents is taken back while the station's own sums are still intact.
  DecParentEV();
  SelfDebuilded = true;
  UnbuildSelf无常();
}

void TVITStation::Fold() {
  if (FFolded) return;
  FoldSelf();
  FFolded = true;
}

void TVITStation::Unfold() {
  if (!FFolded) return;
  UnfoldSelf();
  FFolded = false;
}

void TVITStation::DeferWithdrawal() {
  if (Debuilded()) return;
  VITParent->CountOfSubDebuildeds += 1;
  SelfDebuilded = true;
  // An index of -1 logs the station itself; its items are logged by their entry number, from 0 up.
  VITParent->LogWithdrawal(this, -1);
}

void TVITStation::DeferItemWithdrawals(std::span<const THITEM *const> Hits) {
  thread_local std::vector<std::pair<int, int>> found;
  FRecord.FindAll(Hits, found);
  // In the order the executed move withdraws them.
  std::sort(found.begin(), found.end());
  // Pairs sort by position in Hits first, then by entry: (2, 0), (0, 3) become (0, 3), (2, 0).
  for (const auto &[at, k] : found) {
    FRecord.MarkWithdrawn(k);
    CountOfSubDebuildeds += 1;
    VITParent->LogWithdrawal(this, k);
  }
}

void TVITStation::DebuildStationMates(std::span<const THITEM *const> ItemHits) {
  for (TVITEM *m : HIT->VITs) {
    if (m == this) continue;
    auto *x = static_cast<TVITStation *>(m);
    // Handled before the withdrawn test below, because a folded station that is already withdrawn
    // can still hold items to mark.
    if (x->FFolded) {
      x->DeferWithdrawal();
      x->DeferItemWithdrawals(ItemHits);
      continue;
    }
    if (x->Debuilded()) continue;
    x->WithdrawAsMate();
  }
}
