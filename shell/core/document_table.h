#pragma once
// The table of editor windows by slot number, from 1. Each slot has a state
// {Closed, Modified}; a window keeps its slot number for its whole life, and a
// closed slot is taken again by the next new window. Slots are never removed,
// so the table only grows. The windows themselves live with the frame; this
// table holds only their states, so the rules can be tested without a display.
#include <cstdint>
#include <vector>

namespace qbx::shell {

struct DocState {
  int16_t Closed = 0;    // -1: the slot's window is closed and the slot free
  int16_t Modified = 0;  // -1: the text changed since created, loaded or saved
};

class DocumentTable {
 public:
  // slots slots, numbered from 1, all busy and clean (start-up: one slot).
  void Reset(int slots = 1);

  // The first slot whose Closed flag is set, made busy and clean; when none is
  // free the table grows by one clean slot. Returns the slot number.
  int16_t AllocateDocumentSlot();

  // -1 when some slot is open (Closed not -1), else 0.
  int16_t HasOpenDocuments() const;

  // Number of slots (open and closed).
  int Count() const { return static_cast<int>(states_.size()); }

  // The state of slot (1..Count()).
  DocState& State(int slot) { return states_.at(static_cast<std::size_t>(slot - 1)); }
  const DocState& State(int slot) const { return states_.at(static_cast<std::size_t>(slot - 1)); }

 private:
  std::vector<DocState> states_;
};

// The program's one table (empty until start-up resets it).
DocumentTable& DocStates();

}  // namespace qbx::shell
