#include "terminal/piece_order.h"

#include <algorithm>

namespace zv {

std::vector<std::size_t> cheapestPieceOrder(const StepTable& step) {
  const std::size_t n = step.pieces();
  // A tour runs from the cursor now (n) through the pieces to the final
  // cursor position (n again, as a target); chains of one to three pieces
  // are moved in it while that saves bytes.
  auto link = [&](std::size_t a, std::size_t b) -> std::size_t { return step.at(a, b); };
  auto improve = [&](std::vector<std::size_t>& tour) {
    for (int pass = 0; pass < 8; ++pass) {
      bool better = false;
      for (std::size_t len = 1; len <= 3; ++len)
        for (std::size_t i = 0; i + len <= tour.size(); ++i) {
          const std::size_t j = i + len - 1;
          const std::size_t prev = i > 0 ? tour[i - 1] : n;
          const std::size_t next = j + 1 < tour.size() ? tour[j + 1] : n;
          const std::size_t head = tour[i], tail = tour[j];
          const long cut = static_cast<long>(link(prev, head) + link(tail, next)) -
                           static_cast<long>(link(prev, next));
          long bestGain = 0;
          const std::size_t restSize = tour.size() - len;
          std::size_t bestAt = restSize + 1;
          // Insert between rest[k - 1] and rest[k], rest being the tour
          // without the chain, read in place: before the chain's old place
          // (k < i) rest is the tour itself, after it (k > i) the tour
          // shifted by the chain's length.
          auto tryAt = [&](std::size_t k, std::size_t x, std::size_t y) {
            const long gain = cut - (static_cast<long>(link(x, head) + link(tail, y)) -
                                     static_cast<long>(link(x, y)));
            if (gain > bestGain) {
              bestGain = gain;
              bestAt = k;
            }
          };
          for (std::size_t k = 0; k < i; ++k) tryAt(k, k > 0 ? tour[k - 1] : n, tour[k]);
          for (std::size_t k = i + 1; k <= restSize; ++k)
            tryAt(k, tour[k - 1 + len], k < restSize ? tour[k + len] : n);
          if (bestAt > restSize) continue;
          // The chain out of its place and into the new one: a rotation of
          // the stretch between the two.
          const auto at = [&](std::size_t m) { return tour.begin() + static_cast<long>(m); };
          if (bestAt < i)
            std::rotate(at(bestAt), at(i), at(j + 1));
          else
            std::rotate(at(i), at(j + 1), at(bestAt + len));
          better = true;
        }
      if (!better) break;
    }
  };
  // Nearest first.
  std::vector<std::size_t> order;
  std::vector<bool> taken(n, false);
  for (std::size_t at = n; order.size() < n;) {
    std::size_t best = n;
    for (std::size_t b = 0; b < n; ++b)
      if (!taken[b] && (best == n || step.at(at, b) < step.at(at, best))) best = b;
    taken[best] = true;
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
  improve(order);
  improve(reading);
  if (tourCost(reading) < tourCost(order)) order = std::move(reading);
  return order;
}

}  // namespace zv
