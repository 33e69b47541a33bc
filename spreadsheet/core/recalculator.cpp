/*
 * Keeps an index of which formulas read which cells and uses it to recompute the affected ones.
 * Until Rebuild has filled the index from the sheets, FormulaAdded and FormulaRemoved only drop
 * the saved chain; after that they keep it current. Run marks formulas dirty, orders them and
 * evaluates them, writing each value into its cell so that later formulas read it. Marks live in
 * the index entries and count only for the current epoch_.
 */
#include "spreadsheet/core/recalculator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "spreadsheet/core/sheet_data.h"

namespace qbx::spreadsheet {

namespace {
// The column takes the low 9 bits, so it must stay below 512 or it would run into the sheet id.
uint64_t ColumnKey(uint32_t sheetId, int col) { return (static_cast<uint64_t>(sheetId) << 9) | static_cast<uint64_t>(col); }
}  // namespace

void Recalculator::FormulaAdded(uint64_t key, const spreadsheet::Formula& f) {
  chainValid_ = false;
  if (!valid_) return;
  // A replaced formula must first lose its old listeners, or cells it no longer reads would still
  // mark it dirty.
  FormulaRemoved(key);
  int sheet = book_.SheetIndexOfId(KeySheet(key));
  if (sheet < 0) return;
  std::vector<AreaRef> areas;
  Evaluator(book_).CollectAreas(f, sheet, KeyRow(key), KeyCol(key), areas);
  // A single cell is filed under its own key, a range once per column: a formula reading A1:B10
  // gets a Listener under column 1 and one under column 2, both with rows 1..10.
  for (const AreaRef& a : areas) {
    uint32_t id = book_.Data(a.sheet).id;
    if (a.r1 == a.r2 && a.c1 == a.c2) cellListeners_[CellKey(id, a.r1, a.c1)].push_back(key);
    else for (int c = a.c1; c <= a.c2; ++c) columnListeners_[ColumnKey(id, c)].push_back(Listener{a.r1, a.r2, key});
  }
  bool named = false;
  for (const Node& n : f.nodes) named |= n.kind == NodeKind::Name;
  if (f.isVolatile || named) volatiles_[key] = true;  // names may change meaning: recalc always
  precedents_[key] = Entry{std::move(areas), 0, 0};
  formulaRows_[ColumnKey(KeySheet(key), KeyCol(key))].insert(KeyRow(key));
}

void Recalculator::FormulaRemoved(uint64_t key) {
  chainValid_ = false;
  if (!valid_) return;
  auto it = precedents_.find(key);
  if (it == precedents_.end()) return;
  // The stored areas tell where the listeners sit, so the formula itself is not needed. One that
  // reads the same cell twice is listed twice, and both entries go.
  for (const AreaRef& a : it->second.areas) {
    uint32_t id = book_.Data(a.sheet).id;
    if (a.r1 == a.r2 && a.c1 == a.c2) {
      auto& v = cellListeners_[CellKey(id, a.r1, a.c1)];
      v.erase(std::remove(v.begin(), v.end(), key), v.end());
    } else {
      for (int c = a.c1; c <= a.c2; ++c) {
        auto& v = columnListeners_[ColumnKey(id, c)];
        v.erase(std::remove_if(v.begin(), v.end(), [&](const Listener& l) { return l.formula == key; }), v.end());
      }
    }
  }
  precedents_.erase(it);
  volatiles_.erase(key);
  if (auto fr = formulaRows_.find(ColumnKey(KeySheet(key), KeyCol(key))); fr != formulaRows_.end()) fr->second.erase(KeyRow(key));
}

void Recalculator::Rebuild() {
  precedents_.clear();
  cellListeners_.clear();
  columnListeners_.clear();
  volatiles_.clear();
  formulaRows_.clear();
  // Set before the loop, because FormulaAdded skips the index while valid_ is false.
  valid_ = true;
  for (int s = 0; s < book_.NumSheets(); ++s) {
    const SheetData& d = book_.Data(s);
    for (int c = 1; c <= kMaxCol; ++c) {
      for (const auto& [r, cell] : d.cols[c]) {
        if (cell.formula) FormulaAdded(CellKey(d.id, r, c), *cell.formula);
      }
    }
  }
}

// May append a formula twice, say one that reads both A1 and A1:A5; the marks in MarkDirty let
// only the first through.
void Recalculator::AddDependents(uint64_t cell, std::vector<uint64_t>& out) {
  if (auto it = cellListeners_.find(cell); it != cellListeners_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
  if (auto it = columnListeners_.find(ColumnKey(KeySheet(cell), KeyCol(cell))); it != columnListeners_.end()) {
    int r = KeyRow(cell);
    for (const Listener& l : it->second) if (r >= l.r1 && r <= l.r2) out.push_back(l.formula);
  }
}

int Recalculator::RecalcChanged(const std::vector<uint64_t>& changed, std::string& cycleCell) {
  std::vector<uint64_t> seeds = changed;
  return Run(seeds, false, cycleCell);
}

int Recalculator::RecalcAll(std::string& cycleCell) {
  std::vector<uint64_t> seeds;
  return Run(seeds, true, cycleCell);
}

int Recalculator::Run(std::vector<uint64_t>& seeds, bool all, std::string& cycleCell) {
  if (!valid_) Rebuild();
  // A new epoch turns the marks of earlier runs into kClean without a pass over the entries.
  ++epoch_;
  const DirtyList dirty = MarkDirty(seeds, all);
  Evaluator eval(book_);
  // The saved chain holds every formula, so it serves only a full run.
  if (all && chainValid_) {
    EvaluateInOrder(chain_, eval);
    return kOk;
  }
  if (dirty.empty()) return kOk;

  std::unordered_set<uint64_t> cycle;
  std::vector<uint64_t> order = Order(dirty, cycle, cycleCell);
  EvaluateInOrder(order, eval);
  if (cycle.empty()) {
    if (all) { chain_ = std::move(order); chainValid_ = true; }
    return kOk;
  }
  return SettleCycle(order, cycle, eval);
}

uint8_t Recalculator::MarkOf(const Entry& e) const { return e.epoch == epoch_ ? e.mark : static_cast<uint8_t>(kClean); }

void Recalculator::SetMark(Entry& e, uint8_t m) const { e.epoch = epoch_; e.mark = m; }

Cell* Recalculator::CellAt(uint64_t key) {
  int s = book_.SheetIndexOfId(KeySheet(key));
  return s < 0 ? nullptr : book_.Data(s).Find(KeyRow(key), KeyCol(key));
}

Recalculator::DirtyList Recalculator::MarkDirty(std::vector<uint64_t>& seeds, bool all) {
  DirtyList dirty;
  if (all) {
    dirty.reserve(precedents_.size());
    for (auto& [key, e] : precedents_) { SetMark(e, kDirty); dirty.push_back({key, &e}); }
    return dirty;
  }
  for (const auto& [key, on] : volatiles_) seeds.push_back(key);
  // Everything reachable from the changed cells, breadth first.
  std::vector<uint64_t> queue;
  auto add = [&](uint64_t k) {
    auto it = precedents_.find(k);
    if (it == precedents_.end() || MarkOf(it->second) != kClean) return false;
    SetMark(it->second, kDirty);
    dirty.push_back({k, &it->second});
    return true;
  };
  // A seed is queued even when it holds no formula: a typed number is not marked itself, yet its
  // readers must be. Further on, only newly marked formulas are queued, which ends the walk on a
  // circular reference.
  for (uint64_t k : seeds) { add(k); queue.push_back(k); }
  std::vector<uint64_t> deps;
  for (size_t i = 0; i < queue.size(); ++i) {
    deps.clear();
    AddDependents(queue[i], deps);
    for (uint64_t d : deps) if (add(d)) queue.push_back(d);
  }
  return dirty;
}

std::vector<uint64_t> Recalculator::Order(const DirtyList& dirty, std::unordered_set<uint64_t>& cycle,
                                          std::string& cycleCell) {
  std::vector<uint64_t> order;
  order.reserve(dirty.size());
  struct Frame { uint64_t key; Entry* e; bool expanded; };
  std::vector<Frame> stack;
  std::vector<std::pair<uint64_t, Entry*>> kids;
  auto pending = [&](uint64_t k) -> Entry* {
    auto it = precedents_.find(k);
    if (it == precedents_.end()) return nullptr;
    uint8_t m = MarkOf(it->second);
    return (m == kDirty || m == kBusy) ? &it->second : nullptr;
  };
  for (auto [start, startEntry] : dirty) {
    if (MarkOf(*startEntry) != kDirty) continue;
    stack.push_back({start, startEntry, false});
    while (!stack.empty()) {
      Frame fr = stack.back();
      uint8_t m = MarkOf(*fr.e);
      // A formula read by several others can be stacked more than once; copies that surface after
      // it was ordered are dropped.
      if (m == kDone) { stack.pop_back(); continue; }
      // On this second visit the formulas it reads are already ordered, cycles aside. If A1 reads
      // B1, then B1 is stacked above the expanded A1 and finishes first, giving the order B1, A1.
      if (fr.expanded) {
        stack.pop_back();
        SetMark(*fr.e, kDone);
        order.push_back(fr.key);
        continue;
      }
      if (m == kBusy) { stack.pop_back(); continue; }
      SetMark(*fr.e, kBusy);
      stack.back().expanded = true;
      kids.clear();
      for (const AreaRef& a : fr.e->areas) {
        const SheetData& sd = book_.Data(a.sheet);
        if (a.r1 == a.r2 && a.c1 == a.c2) {
          uint64_t k = CellKey(sd.id, a.r1, a.c1);
          if (Entry* e = pending(k)) kids.push_back({k, e});
          continue;
        }
        for (int c = a.c1; c <= a.c2; ++c) {
          auto fr2 = formulaRows_.find(ColumnKey(sd.id, c));
          if (fr2 == formulaRows_.end()) continue;
          const auto& rows = fr2->second;
          for (auto it = rows.lower_bound(a.r1); it != rows.end() && *it <= a.r2; ++it) {
            uint64_t k = CellKey(sd.id, *it, c);
            if (Entry* e = pending(k)) kids.push_back({k, e});
          }
        }
      }
      for (auto [k, e] : kids) {
        // A busy formula is on the current path, so reading it closes a loop. It is not stacked
        // again, and the cells of the cycle still get their places in order.
        if (MarkOf(*e) == kBusy) {
          // A cycle: the cells on the path from k to here.
          if (cycleCell.empty()) {
            int s = book_.SheetIndexOfId(KeySheet(k));
            cycleCell = (s >= 0 ? book_.SheetName(s + 1) + "!" : std::string()) + CellName(KeyRow(k), KeyCol(k));
          }
          for (size_t i = stack.size(); i-- > 0;) {
            // Unexpanded frames are siblings still waiting, not part of the path. If A1 and B1
            // read each other, the walk down from B1 to A1 collects both.
            if (!stack[i].expanded) continue;
            cycle.insert(stack[i].key);
            if (stack[i].key == k) break;
          }
        } else {
          stack.push_back({k, e, false});
        }
      }
    }
  }
  return order;
}

void Recalculator::EvaluateInOrder(const std::vector<uint64_t>& order, Evaluator& eval,
                                   const std::unordered_set<uint64_t>* skip) {
  for (uint64_t k : order) {
    if (skip && skip->count(k)) continue;
    Cell* cell = CellAt(k);
    if (cell && cell->formula) cell->value = eval.Evaluate(*cell->formula, book_.SheetIndexOfId(KeySheet(k)), KeyRow(k), KeyCol(k));
  }
}

int Recalculator::SettleCycle(const std::vector<uint64_t>& order, const std::unordered_set<uint64_t>& cycle,
                              Evaluator& eval) {
  const CalcSettings& calc = book_.Calc();
  if (!calc.iteration) {
    // The zeros go in before the second pass, so formulas outside the cycle read them: with A1 and
    // B1 reading each other, C1 = A1+5 becomes 5.
    for (uint64_t k : cycle) if (Cell* c = CellAt(k)) c->value = Value::Num(0);
    EvaluateInOrder(order, eval, &cycle);
    return kCircularReference;
  }
  // Iteration: repeat until no value moves by more than the maximum change.
  for (int it = 1; it < std::max(1, calc.maxIterations); ++it) {  // the ordering pass was the first
    // A maxIterations of 100 allows 99 passes here, and 1 or less allows none. The result is kOk
    // even when the passes run out before the values settle.
    double maxDelta = 0;
    bool changedKind = false;
    for (uint64_t k : order) {
      Cell* cell = CellAt(k);
      if (!cell || !cell->formula) continue;
      Value v = eval.Evaluate(*cell->formula, book_.SheetIndexOfId(KeySheet(k)), KeyRow(k), KeyCol(k));
      // cell->value still holds the previous pass, so the comparison must come before the store. A
      // change that is not from number to number has no size to measure and counts as unsettled.
      if (v.IsNumber() && cell->value.IsNumber()) maxDelta = std::max(maxDelta, std::fabs(v.number - cell->value.number));
      else if (!(v == cell->value)) changedKind = true;
      cell->value = std::move(v);
    }
    if (!changedKind && maxDelta <= calc.maxChange) break;
  }
  return kOk;
}

}  // namespace qbx::spreadsheet
