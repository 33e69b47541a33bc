/*
 * Hands out editor window slots, reusing the lowest closed one before growing, so slot number and
 * vector index always differ by one.
 */
#include "shell/core/document_table.h"

namespace qbx::shell {

void DocumentTable::Reset(int slots) {
  states_.assign(static_cast<std::size_t>(slots > 0 ? slots : 0), DocState{});
}

int16_t DocumentTable::AllocateDocumentSlot() {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].Closed != 0) {
      states_[i] = DocState{};
      return static_cast<int16_t>(i + 1);
    }
  }
  // Growing may move the states, so a reference from State must not be kept across this call.
  states_.push_back(DocState{});
  return static_cast<int16_t>(states_.size());
}

int16_t DocumentTable::HasOpenDocuments() const {
  for (const DocState& s : states_) {
    if (s.Closed != -1) return -1;
  }
  return 0;
}

DocumentTable& DocStates() {
  static DocumentTable table;
  return table;
}

}  // namespace qbx::shell
