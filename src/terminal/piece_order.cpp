#include "terminal/piece_order.h"

#include <algorithm>
#include <cstdint>

namespace zv {

std::vector<std::size_t> cheapestPieceOrder(const StepTable& step) {
  const std::size_t n = step.pieces();
  // A tour runs from the cursor now (n) through the pieces to the final
  // cursor position (n again, as a target); chains of one to three pieces
  // are moved in it while that saves bytes.
  auto link = [&](std::size_t a, std::size_t b) -> std::size_t { return step.at(a, b); };
  // The steps as plain numbers, by rows (from[a * w + b]: a into b) and by
  // columns (to[b * w + a], the same step), so that the search for where a
  // chain goes reads both its entry and its exit steps along one line.
  const std::size_t w = n + 1;
  std::vector<std::int32_t> from(w * w), to(w * w);
  for (std::size_t a = 0; a < w; ++a)
    for (std::size_t b = 0; b < w; ++b)
      from[a * w + b] = to[b * w + a] = static_cast<std::int32_t>(step.at(a, b));
  auto improve = [&](std::vector<std::size_t>& tour) {
    const std::size_t size = tour.size();
    // The tour between its two ends (p[0] and p[size + 1] are n), and the
    // step into each of its places: edge[q] from p[q] to p[q + 1].
    std::vector<std::size_t> p(size + 2, n);
    std::vector<std::int32_t> edge(size + 1);
    auto refresh = [&] {
      for (std::size_t m = 0; m < size; ++m) p[m + 1] = tour[m];
      for (std::size_t q = 0; q <= size; ++q) edge[q] = from[p[q] * w + p[q + 1]];
    };
    refresh();
    // A chain looked at on the tour as it is now goes where it went then:
    // the chains after the last move of a pass were all looked at on the
    // tour that pass left, so the next pass, while it moves nothing, ends
    // at the place of that move.
    std::size_t lastMove = SIZE_MAX;
    for (int pass = 0; pass < 8; ++pass) {
      bool better = false;
      std::size_t chain = 0, moved = 0;
      for (std::size_t len = 1; len <= 3; ++len)
        for (std::size_t i = 0; i + len <= size; ++i, ++chain) {
          if (!better && chain > lastMove) break;
          const std::size_t j = i + len - 1;
          const std::size_t prev = p[i], next = p[j + 2];
          const std::size_t head = p[i + 1], tail = p[j + 1];
          const std::int32_t cut =
              from[prev * w + head] + from[tail * w + next] - from[prev * w + next];
          // The chain goes between p[q] and p[q + 1] for the q whose step
          // in costs least, before its old place or after it (the first such
          // q: ties keep the earlier place); it moves if that saves bytes.
          const std::int32_t* intoHead = &to[head * w];
          const std::int32_t* outOfTail = &from[tail * w];
          std::int32_t bestIn = cut;
          std::size_t bestQ = size + 1;
          auto tryAt = [&](std::size_t q) {
            const std::int32_t in = intoHead[p[q]] + outOfTail[p[q + 1]] - edge[q];
            if (in < bestIn) {
              bestIn = in;
              bestQ = q;
            }
          };
          for (std::size_t q = 0; q < i; ++q) tryAt(q);
          for (std::size_t q = j + 2; q <= size; ++q) tryAt(q);
          if (bestQ > size) continue;
          // The chain out of its place and into the new one: a rotation of
          // the stretch between the two.
          const auto at = [&](std::size_t m) { return tour.begin() + static_cast<long>(m); };
          if (bestQ < i)
            std::rotate(at(bestQ), at(i), at(j + 1));
          else
            std::rotate(at(i), at(j + 1), at(bestQ));
          refresh();
          better = true;
          moved = chain;
        }
      if (!better) break;
      lastMove = moved;
    }
  };
  // Nearest first.
  std::vector<std::size_t> order;
  std::vector<char> taken(n, 0);
  for (std::size_t at = n; order.size() < n;) {
    std::size_t best = n;
    for (std::size_t b = 0; b < n; ++b)
      if (!taken[b] && (best == n || step.at(at, b) < step.at(at, best))) best = b;
    taken[best] = 1;
    order.push_back(best);
    at = best;
  }
  auto tourCost = [&](const std::vector<std::size_t>& tour) {
    std::size_t total = 0, at = n;
    for (std::size_t k : tour) {
      total += link(at, k);
      at = k;
    }
    return total + link(at, n);
  };
  // The nearest-first tour and reading order, both improved; the cheaper.
  std::vector<std::size_t> reading(n);
  for (std::size_t k = 0; k < n; ++k) reading[k] = k;
  // (Where the nearest piece is always the next in reading order, the two
  // are one tour, improved once.)
  const bool same = reading == order;
  improve(order);
  if (same) return order;
  improve(reading);
  if (tourCost(reading) < tourCost(order)) order = std::move(reading);
  return order;
}

}  // namespace zv
