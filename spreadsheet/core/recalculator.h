#pragma once
// Recalculation: the dependency index (who reads which cells) and the
// evaluation of formulas in dependency order, found without recursion.
#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "spreadsheet/core/evaluator.h"

namespace qbx::spreadsheet {

class Recalculator {
 public:
  explicit Recalculator(Book& book) : book_(book) {}

  // The dependency index follows formula changes: call on every set or
  // removal of a formula; Invalidate after structural edits.
  void FormulaAdded(uint64_t key, const spreadsheet::Formula& f);
  void FormulaRemoved(uint64_t key);
  void Invalidate() { valid_ = false; chainValid_ = false; }

  // Recalculates the formulas that depend on the changed cells (and volatile
  // ones). Returns kOk or kCircularReference (cycleCell names a cell of it).
  int RecalcChanged(const std::vector<uint64_t>& changed, std::string& cycleCell);
  // Recalculates every formula of the workbook.
  int RecalcAll(std::string& cycleCell);

 private:
  struct Listener { int r1, r2; uint64_t formula; };
  void Rebuild();
  void AddDependents(uint64_t cell, std::vector<uint64_t>& out);
  // A recalculation in three steps: mark the formulas to recalculate, order
  // them so that each follows the formulas it reads, evaluate in that order.
  int Run(std::vector<uint64_t>& seeds, bool all, std::string& cycleCell);

  Book& book_;
  bool valid_ = false;
  // Per formula cell: the areas it reads, and its mark in the current run
  // (valid while epoch equals the run's epoch).
  struct Entry {
    std::vector<AreaRef> areas;
    uint32_t epoch = 0;
    uint8_t mark = 0;
  };
  // A formula's mark in the current run.
  enum : uint8_t { kClean = 0, kDirty = 1, kBusy = 2, kDone = 3 };
  uint8_t MarkOf(const Entry& e) const;
  void SetMark(Entry& e, uint8_t m) const;
  Cell* CellAt(uint64_t key);

  using DirtyList = std::vector<std::pair<uint64_t, Entry*>>;
  // Marks dirty every formula (all) or those reached from the seeds, the
  // volatile formulas added to them; the marked formulas in marking order.
  DirtyList MarkDirty(std::vector<uint64_t>& seeds, bool all);
  // The dirty formulas, each after the dirty formulas it reads (depth first
  // without recursion); the formulas of a circular reference go to cycle,
  // cycleCell names the first cell where one closed.
  std::vector<uint64_t> Order(const DirtyList& dirty, std::unordered_set<uint64_t>& cycle,
                              std::string& cycleCell);
  // Evaluates the formulas of order in turn, those in skip left out.
  void EvaluateInOrder(const std::vector<uint64_t>& order, Evaluator& eval,
                       const std::unordered_set<uint64_t>* skip = nullptr);
  // After a pass in order over a circular reference: without iteration its
  // cells become 0 and the others are evaluated again (kCircularReference);
  // with iteration the passes repeat until the values settle.
  int SettleCycle(const std::vector<uint64_t>& order, const std::unordered_set<uint64_t>& cycle,
                  Evaluator& eval);

  std::unordered_map<uint64_t, Entry> precedents_;
  uint32_t epoch_ = 0;
  // The order of the last full recalculation without a cycle, kept until a
  // formula is added or removed: the next full recalculation just follows it.
  std::vector<uint64_t> chain_;
  bool chainValid_ = false;
  std::unordered_map<uint64_t, std::vector<uint64_t>> cellListeners_;    // cell -> formulas
  std::unordered_map<uint64_t, std::vector<Listener>> columnListeners_;  // (sheetId, col) -> ranges
  std::unordered_map<uint64_t, bool> volatiles_;
  std::unordered_map<uint64_t, std::set<int>> formulaRows_;              // (sheetId, col) -> rows holding formulas
};

}  // namespace qbx::spreadsheet
