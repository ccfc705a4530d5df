// The storage of a list view's items: reaching, inserting and removing an
// item at any place, and finding an item's place, cost O(log n) plus a
// chunk's length, so lists of a million rows fill in n log n. The items lie
// in chunks of a few hundred, found through a Fenwick tree of their sizes;
// each item knows its chunk.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace zb {

class TListItem;

class TListItemStore {
public:
    int Count() const { return count_; }
    TListItem* At(int index) const;
    void Insert(int index, TListItem* item);
    TListItem* Remove(int index);
    // -1 when the item is not stored here.
    int IndexOf(const TListItem* item) const;
    void Clear();
    std::vector<TListItem*> Items() const;
    // Replaces the whole content (after a sort).
    void Assign(const std::vector<TListItem*>& items);
    // The first index whose item satisfies `after`, which must be false for
    // a leading run of items and true for the rest (as "compares greater
    // than x" is on a sorted list); Count() when none does.
    int PartitionPoint(const std::function<bool(const TListItem*)>& after) const;

private:
    struct Chunk {
        int id = 0;
        std::vector<TListItem*> items;
    };
    // The chunk and the place within it of an index (index < count_).
    std::pair<int, int> Locate(int index) const;
    // Items before chunk `chunk`.
    int ItemsBefore(int chunk) const;
    void AddToTree(int chunk, int delta);
    void Reindex();
    void SplitIfLong(int chunk);
    int NewChunkId();

    std::vector<Chunk> chunks_;
    std::vector<int> tree_;       // Fenwick tree over chunk sizes, 1-based
    std::vector<int> chunkAtId_;  // chunk id -> its place in chunks_, -1 when gone
    std::vector<int> freeIds_;
    int count_ = 0;
};

}  // namespace zb
