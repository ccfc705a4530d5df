/*
 * Stores list-view item pointers in order as a sequence of chunks. A Fenwick tree over the chunk
 * sizes turns an index into a chunk and offset, and a chunk back into its starting index. Each
 * item records the id of its chunk; ids stay fixed while chunks shift, and chunkAtId_ maps an id
 * to the chunk's current position. Insert and Remove adjust one tree path while the chunk count is
 * unchanged, and call a full Reindex when a chunk splits, appears or empties. No stored chunk is
 * left empty.
 */
#include "platform/ui/ListItemStore.h"

#include <algorithm>

#include "platform/ui/ComCtrls.h"

namespace zb {

namespace {

// A chunk grows to twice this before it is split in two; a sort or an
// assignment lays the items out in chunks of this length.
constexpr size_t kChunkLength = 256;

}  // namespace

// Binary lifting: step starts at the largest power of two not above the chunk count, and a block
// of chunks is taken whenever its total fits in what remains. Example: sizes 256, 300 and 10 give
// tree_[1]=256, tree_[2]=556 and tree_[3]=10. For index 400, step 2 rejects 556 and step 1 takes
// 256, so the result is chunk 1 (0-based) at offset 144.
std::pair<int, int> TListItemStore::Locate(int index) const {
    // Descends the Fenwick tree to the last chunk whose items all lie before `index`.
    int chunk = 0, rest = index;
    int step = 1;
    while (step * 2 <= static_cast<int>(chunks_.size())) step *= 2;
    for (; step > 0; step /= 2) {
        const int next = chunk + step;
        if (next <= static_cast<int>(chunks_.size()) && tree_[static_cast<size_t>(next)] <= rest) {
            chunk = next;
            rest -= tree_[static_cast<size_t>(next)];
        }
    }
    return {chunk, rest};
}

// Prefix sum of the sizes of chunks 0..chunk-1. With the sizes above, ItemsBefore(2) reads only
// tree_[2] and gives 556.
int TListItemStore::ItemsBefore(int chunk) const {
    int sum = 0;
    for (int i = chunk; i > 0; i -= i & -i) sum += tree_[static_cast<size_t>(i)];
    return sum;
}

// The tree is 1-based, hence chunk + 1; the loop climbs through every node whose range covers that
// chunk.
void TListItemStore::AddToTree(int chunk, int delta) {
    for (int i = chunk + 1; i < static_cast<int>(tree_.size()); i += i & -i) tree_[static_cast<size_t>(i)] += delta;
}

// Chunks came or went: their places and the tree are built anew, in O(chunks).
void TListItemStore::Reindex() {
    // Linear build: each node is complete when reached and adds itself to its parent i + (i & -i),
    // where (c + 1) & ~c is that lowest set bit. For c = 1, node 2 feeds node 4.
    tree_.assign(chunks_.size() + 1, 0);
    for (size_t c = 0; c < chunks_.size(); ++c) {
        tree_[c + 1] += static_cast<int>(chunks_[c].items.size());
        const size_t parent = (c + 1) + ((c + 1) & (~c));
        if (parent < tree_.size()) tree_[parent] += tree_[c + 1];
        // Positions shift after any insert or erase in chunks_, so every id is remapped here.
        chunkAtId_[static_cast<size_t>(chunks_[c].id)] = static_cast<int>(c);
    }
}

// Reuses a freed id first. A new id's slot holds -1 until Reindex records the chunk's position, so
// a caller must Reindex after adding the chunk.
int TListItemStore::NewChunkId() {
    if (!freeIds_.empty()) {
        const int id = freeIds_.back();
        freeIds_.pop_back();
        return id;
    }
    chunkAtId_.push_back(-1);
    return static_cast<int>(chunkAtId_.size()) - 1;
}

// At 512 items the chunk keeps its first 256 items and its id. The rest move to a new chunk right
// after it under a fresh id, so only the moved items need storeChunk_ updated.
void TListItemStore::SplitIfLong(int chunk) {
    std::vector<TListItem*>& items = chunks_[static_cast<size_t>(chunk)].items;
    if (items.size() < 2 * kChunkLength) return;
    Chunk tail;
    tail.id = NewChunkId();
    tail.items.assign(items.begin() + static_cast<std::ptrdiff_t>(kChunkLength), items.end());
    items.resize(kChunkLength);
    for (TListItem* item : tail.items) item->storeChunk_ = tail.id;
    chunks_.insert(chunks_.begin() + chunk + 1, std::move(tail));
    Reindex();
}

TListItem* TListItemStore::At(int index) const {
    const auto [chunk, offset] = Locate(index);
    return chunks_[static_cast<size_t>(chunk)].items[static_cast<size_t>(offset)];
}

// An index at or past count_ appends. An index on a chunk boundary lands at offset 0 of the later
// chunk.
void TListItemStore::Insert(int index, TListItem* item) {
    if (chunks_.empty()) {
        Chunk first;
        first.id = NewChunkId();
        chunks_.push_back(std::move(first));
        Reindex();
    }
    // The end of the list is the end of the last chunk.
    const auto [chunk, offset] = index >= count_ ? std::pair<int, int>{static_cast<int>(chunks_.size()) - 1,
                                                                       static_cast<int>(chunks_.back().items.size())}
                                                 : Locate(index);
    Chunk& c = chunks_[static_cast<size_t>(chunk)];
    c.items.insert(c.items.begin() + offset, item);
    item->storeChunk_ = c.id;
    ++count_;
    // The tree is bumped before a possible split; if the split happens, its Reindex rebuilds the
    // tree from the real sizes.
    AddToTree(chunk, 1);
    SplitIfLong(chunk);
}

// index must lie in [0, Count()). The item is detached (storeChunk_ -1) and returned to the
// caller, not freed.
TListItem* TListItemStore::Remove(int index) {
    const auto [chunk, offset] = Locate(index);
    Chunk& c = chunks_[static_cast<size_t>(chunk)];
    TListItem* item = c.items[static_cast<size_t>(offset)];
    c.items.erase(c.items.begin() + offset);
    item->storeChunk_ = -1;
    --count_;
    // A chunk emptied by this removal is erased and its id recycled, which keeps the
    // no-empty-chunk rule. The tree is then rebuilt rather than decremented.
    if (c.items.empty()) {
        chunkAtId_[static_cast<size_t>(c.id)] = -1;
        freeIds_.push_back(c.id);
        chunks_.erase(chunks_.begin() + chunk);
        Reindex();
    } else {
        AddToTree(chunk, -1);
    }
    return item;
}

// Cost is a scan of one chunk plus O(log chunks) for the prefix. The checks turn items stored
// elsewhere, or already removed, into -1 instead of a bad read.
int TListItemStore::IndexOf(const TListItem* item) const {
    if (!item || item->storeChunk_ < 0 || item->storeChunk_ >= static_cast<int>(chunkAtId_.size())) return -1;
    const int chunk = chunkAtId_[static_cast<size_t>(item->storeChunk_)];
    if (chunk < 0) return -1;
    const std::vector<TListItem*>& items = chunks_[static_cast<size_t>(chunk)].items;
    const auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return -1;
    return ItemsBefore(chunk) + static_cast<int>(it - items.begin());
}

// Ids restart from zero afterwards, because chunkAtId_ and the free list are emptied too; tree_
// keeps only its unused slot 0.
void TListItemStore::Clear() {
    for (const Chunk& c : chunks_)
        for (TListItem* item : c.items) item->storeChunk_ = -1;
    chunks_.clear();
    tree_.assign(1, 0);
    chunkAtId_.clear();
    freeIds_.clear();
    count_ = 0;
}

std::vector<TListItem*> TListItemStore::Items() const {
    std::vector<TListItem*> out;
    out.reserve(static_cast<size_t>(count_));
    for (const Chunk& c : chunks_) out.insert(out.end(), c.items.begin(), c.items.end());
    return out;
}

// Lays the items out in full chunks of 256 with a shorter last one, so 600 items give 256, 256 and
// 88. An empty vector leaves no chunks.
void TListItemStore::Assign(const std::vector<TListItem*>& items) {
    Clear();
    for (size_t from = 0; from < items.size(); from += kChunkLength) {
        Chunk c;
        c.id = NewChunkId();
        c.items.assign(items.begin() + static_cast<std::ptrdiff_t>(from),
                       items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), from + kChunkLength)));
        for (TListItem* item : c.items) item->storeChunk_ = c.id;
        chunks_.push_back(std::move(c));
    }
    count_ = static_cast<int>(items.size());
    Reindex();
}

// Runs two binary searches, first over chunks by their last items, then inside the chosen chunk,
// so the predicate runs O(log chunks + log chunk length) times. Calling back() is sound because no
// stored chunk is empty.
int TListItemStore::PartitionPoint(const std::function<bool(const TListItem*)>& after) const {
    // The first chunk whose last item is "after" holds the point.
    const auto chunk =
        std::partition_point(chunks_.begin(), chunks_.end(), [&](const Chunk& c) { return !after(c.items.back()); });
    if (chunk == chunks_.end()) return count_;
    const auto at = std::partition_point(chunk->items.begin(), chunk->items.end(),
                                         [&](const TListItem* item) { return !after(item); });
    const int c = static_cast<int>(chunk - chunks_.begin());
    return ItemsBefore(c) + static_cast<int>(at - chunk->items.begin());
}

}  // namespace zb
