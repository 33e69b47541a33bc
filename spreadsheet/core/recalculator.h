#pragma once
// Recalculation: the dependency index (who reads which cells) and the
// evaluation of formulas in dependency order, found without recursion.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "evaluator.h"

namespace sheet {

class Recalculator {
 public:
  explicit Recalculator(Book& book) : book_(book) {}

  // The dependency index follows formula changes: call on every set or
  // removal of a formula; Invalidate after structural edits.
  void FormulaAdded(uint64_t key, const sheet::Formula& f);
  void FormulaRemoved(uint64_t key);
  void Invalidate() { valid_ = false; }

  // Recalculates the formulas that depend on the changed cells (and volatile
  // ones). Returns kOk or kCircularReference (cycleCell names a cell of it).
  int RecalcChanged(const std::vector<uint64_t>& changed, std::string& cycleCell);
  // Recalculates every formula of the workbook.
  int RecalcAll(std::string& cycleCell);

 private:
  struct Listener { int r1, r2; uint64_t formula; };
  void Rebuild();
  void AddDependents(uint64_t cell, std::vector<uint64_t>& out);
  int Run(std::vector<uint64_t>& seeds, bool all, std::string& cycleCell);

  Book& book_;
  bool valid_ = false;
  std::unordered_map<uint64_t, std::vector<AreaRef>> precedents_;        // formula -> areas
  std::unordered_map<uint64_t, std::vector<uint64_t>> cellListeners_;    // cell -> formulas
  std::unordered_map<uint64_t, std::vector<Listener>> columnListeners_;  // (sheetId, col) -> ranges
  std::unordered_map<uint64_t, bool> volatiles_;
};

}  // namespace sheet
