// The order in which the renderer paints the pieces of a frame (runs of
// changed cells): the cursor moves and colour changes between pieces are
// the only bytes that depend on it, so it is the tour through the pieces
// that costs least, found by a nearest-first start and moves of short
// chains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zv {

// The bytes of every step between pieces: at(a, b) from piece a into piece
// b, with index n (the number of pieces) standing for the cursor where it
// is now as a start and for its final position as an end.
class StepTable {
 public:
  explicit StepTable(std::size_t n) : n_(n), cost_((n + 1) * (n + 1), 0) {}
  std::size_t pieces() const { return n_; }
  std::uint32_t at(std::size_t a, std::size_t b) const { return cost_[a * (n_ + 1) + b]; }
  std::uint32_t& at(std::size_t a, std::size_t b) { return cost_[a * (n_ + 1) + b]; }

 private:
  std::size_t n_;
  std::vector<std::uint32_t> cost_;
};

// The pieces 0..n-1 in the order whose steps (from the start through every
// piece to the end) cost least among those tried.
std::vector<std::size_t> cheapestPieceOrder(const StepTable& step);

}  // namespace zv
