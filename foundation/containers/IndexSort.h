#pragma once
// Sort orders of 32-bit value tables: a permutation of row indices under which the values
// ascend, the values themselves left where they are. Two flavours that differ only in how
// two values compare (unsigned or signed).
//
// The table is first cut into four value bands at pivots spread evenly between the minimum
// and the maximum, then every band is ordered. Within one ordering pass equal values come
// out in the reverse of their order on entry, so the result is fully determined.
#include <cstdint>
#include <memory>

// A new array of count indices, or null for a count below 2 or when memory runs out.
std::unique_ptr<int[]> SortIndexByValue(const uint32_t* values, int count);
std::unique_ptr<int[]> SortIndexBySignedValue(const int32_t* values, int count);

// index[first..last] must lie inside the index array, and the index entries inside values.

// Rearranges index[first..last] so that entries whose value is below the pivot come first;
// returns the split position (never above count - 1). Entries before it are below the
// pivot, entries after it are not; the entry at it may be either.
int PartitionIndexByValue(const uint32_t* values, int* index, int count, int first, int last, uint32_t pivot);
int PartitionIndexByValue(const int32_t* values, int* index, int count, int first, int last, int32_t pivot);

// Orders index[first..last] (both inclusive) by value; among equal values the later entry
// comes first. Raises std::bad_alloc when its working memory cannot be had.
void InsertionSortIndex(const uint32_t* values, int* index, int first, int last);
void InsertionSortIndex(const int32_t* values, int* index, int first, int last);
