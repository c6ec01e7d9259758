// Gives a vector's unused room back to the system without moving it: the
// whole pages between its size and its capacity lose their memory, and read
// as 0 when written again. For per-part values that the next, smaller part
// reuses: they keep their room (no new allocation to fault in) while the
// memory held follows the part's size. Elsewhere than on Linux it does nothing.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

// Releases the whole pages within [begin, end).
void ReleaseWholePages(void* begin, void* end);

template <typename T>
void ReleaseUnusedRoom(std::vector<T>& values) {
    static_assert(std::is_trivially_destructible_v<T>, "plain values: no object past the size owns anything");
    ReleaseWholePages(values.data() + values.size(), values.data() + values.capacity());
}
