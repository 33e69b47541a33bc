#include "recalculator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "sheet_data.h"

namespace sheet {

namespace {
uint64_t ColumnKey(uint32_t sheetId, int col) { return (static_cast<uint64_t>(sheetId) << 9) | static_cast<uint64_t>(col); }
}  // namespace

void Recalculator::FormulaAdded(uint64_t key, const sheet::Formula& f) {
  if (!valid_) return;
  FormulaRemoved(key);
  int sheet = book_.SheetIndexOfId(KeySheet(key));
  if (sheet < 0) return;
  std::vector<AreaRef> areas;
  Evaluator(book_).CollectAreas(f, sheet, KeyRow(key), KeyCol(key), areas);
  for (const AreaRef& a : areas) {
    uint32_t id = book_.Data(a.sheet).id;
    if (a.r1 == a.r2 && a.c1 == a.c2) cellListeners_[CellKey(id, a.r1, a.c1)].push_back(key);
    else for (int c = a.c1; c <= a.c2; ++c) columnListeners_[ColumnKey(id, c)].push_back(Listener{a.r1, a.r2, key});
  }
  bool named = false;
  for (const Node& n : f.nodes) named |= n.kind == NodeKind::Name;
  if (f.isVolatile || named) volatiles_[key] = true;  // names may change meaning: recalc always
  precedents_[key] = std::move(areas);
}

void Recalculator::FormulaRemoved(uint64_t key) {
  if (!valid_) return;
  auto it = precedents_.find(key);
  if (it == precedents_.end()) return;
  for (const AreaRef& a : it->second) {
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
}

void Recalculator::Rebuild() {
  precedents_.clear();
  cellListeners_.clear();
  columnListeners_.clear();
  volatiles_.clear();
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
  enum : uint8_t { kDirty = 1, kBusy = 2, kDone = 3 };
  std::unordered_map<uint64_t, uint8_t> state;
  std::vector<uint64_t> dirty;
  auto cellAt = [&](uint64_t key) -> Cell* {
    int s = book_.SheetIndexOfId(KeySheet(key));
    return s < 0 ? nullptr : book_.Data(s).Find(KeyRow(key), KeyCol(key));
  };
  if (all) {
    for (const auto& [key, areas] : precedents_) { state[key] = kDirty; dirty.push_back(key); }
  } else {
    for (const auto& [key, on] : volatiles_) seeds.push_back(key);
    // Everything reachable from the changed cells, breadth first.
    std::vector<uint64_t> queue;
    for (uint64_t k : seeds) {
      if (precedents_.count(k) && !state.count(k)) { state[k] = kDirty; dirty.push_back(k); }
      queue.push_back(k);
    }
    std::vector<uint64_t> deps;
    for (size_t i = 0; i < queue.size(); ++i) {
      deps.clear();
      AddDependents(queue[i], deps);
      for (uint64_t d : deps) {
        if (state.emplace(d, kDirty).second) { dirty.push_back(d); queue.push_back(d); }
      }
    }
  }
  if (dirty.empty()) return kOk;

  Evaluator eval(book_);
  std::vector<uint64_t> order;
  order.reserve(dirty.size());
  std::unordered_set<uint64_t> cycle;
  struct Frame { uint64_t key; bool expanded; };
  std::vector<Frame> stack;
  std::vector<uint64_t> kids;
  for (uint64_t start : dirty) {
    if (state[start] != kDirty) continue;
    stack.push_back({start, false});
    while (!stack.empty()) {
      Frame fr = stack.back();
      uint8_t& st = state[fr.key];
      if (st == kDone) { stack.pop_back(); continue; }
      if (!fr.expanded) {
        if (st == kBusy) { stack.pop_back(); continue; }  // a second copy of a cell on the path
        st = kBusy;
        stack.back().expanded = true;
        kids.clear();
        auto pit = precedents_.find(fr.key);
        if (pit != precedents_.end()) {
          for (const AreaRef& a : pit->second) {
            const SheetData& sd = book_.Data(a.sheet);
            if (a.r1 == a.r2 && a.c1 == a.c2) {
              uint64_t k = CellKey(sd.id, a.r1, a.c1);
              auto it = state.find(k);
              if (it != state.end() && it->second != kDone) kids.push_back(k);
              continue;
            }
            for (int c = a.c1; c <= a.c2; ++c) {
              const auto& m = sd.cols[c];
              for (auto it = m.lower_bound(a.r1); it != m.end() && it->first <= a.r2; ++it) {
                if (!it->second.formula) continue;
                uint64_t k = CellKey(sd.id, it->first, c);
                auto sit = state.find(k);
                if (sit != state.end() && sit->second != kDone) kids.push_back(k);
              }
            }
          }
        }
        for (uint64_t k : kids) {
          if (state[k] == kBusy) {
            // A cycle: the cells on the path from k to here.
            if (cycleCell.empty()) {
              int s = book_.SheetIndexOfId(KeySheet(k));
              cycleCell = (s >= 0 ? book_.SheetName(s + 1) + "!" : std::string()) + CellName(KeyRow(k), KeyCol(k));
            }
            for (size_t i = stack.size(); i-- > 0;) {
              if (!stack[i].expanded) continue;
              cycle.insert(stack[i].key);
              if (stack[i].key == k) break;
            }
          } else {
            stack.push_back({k, false});
          }
        }
      } else {
        stack.pop_back();
        Cell* cell = cellAt(fr.key);
        if (cell && cell->formula) {
          int s = book_.SheetIndexOfId(KeySheet(fr.key));
          cell->value = eval.Evaluate(*cell->formula, s, KeyRow(fr.key), KeyCol(fr.key));
        }
        state[fr.key] = kDone;
        order.push_back(fr.key);
      }
    }
  }
  if (cycle.empty()) return kOk;

  const CalcSettings& calc = book_.Calc();
  if (!calc.iteration) {
    for (uint64_t k : cycle) if (Cell* c = cellAt(k)) c->value = Value::Num(0);
    for (uint64_t k : order) {
      if (cycle.count(k)) continue;
      Cell* cell = cellAt(k);
      if (cell && cell->formula) cell->value = eval.Evaluate(*cell->formula, book_.SheetIndexOfId(KeySheet(k)), KeyRow(k), KeyCol(k));
    }
    return kCircularReference;
  }
  // Iteration: repeat until no value moves by more than the maximum change.
  for (int it = 1; it < std::max(1, calc.maxIterations); ++it) {  // the ordering pass was the first
    double maxDelta = 0;
    bool changedKind = false;
    for (uint64_t k : order) {
      Cell* cell = cellAt(k);
      if (!cell || !cell->formula) continue;
      Value v = eval.Evaluate(*cell->formula, book_.SheetIndexOfId(KeySheet(k)), KeyRow(k), KeyCol(k));
      if (v.IsNumber() && cell->value.IsNumber()) maxDelta = std::max(maxDelta, std::fabs(v.number - cell->value.number));
      else if (!(v == cell->value)) changedKind = true;
      cell->value = std::move(v);
    }
    if (!changedKind && maxDelta <= calc.maxChange) break;
  }
  return kOk;
}

}  // namespace sheet
