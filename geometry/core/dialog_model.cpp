#include "geometry/core/dialog_model.h"

#include <stdexcept>

namespace qbx::geometry {

DialogControl* DialogModel::Find(std::string_view control) {
  for (DialogControl& c : controls) {
    if (c.name == control) return &c;
  }
  return nullptr;
}

const DialogControl* DialogModel::Find(std::string_view control) const {
  for (const DialogControl& c : controls) {
    if (c.name == control) return &c;
  }
  return nullptr;
}

DialogControl& DialogModel::At(std::string_view control) {
  DialogControl* c = Find(control);
  if (c == nullptr) throw std::out_of_range(name + " has no control " + std::string(control));
  return *c;
}

const DialogControl& DialogModel::At(std::string_view control) const {
  const DialogControl* c = Find(control);
  if (c == nullptr) throw std::out_of_range(name + " has no control " + std::string(control));
  return *c;
}

void DialogModel::Choose(std::string_view option) {
  DialogControl& chosen = At(option);
  if (chosen.kind == DialogControl::Kind::Option) {
    for (DialogControl& c : controls) {
      if (c.kind == DialogControl::Kind::Option && c.group == chosen.group) c.checked = false;
    }
  }
  chosen.checked = true;
}

std::string DialogModel::ChosenOption(int group) const {
  for (const DialogControl& c : controls) {
    if (c.kind == DialogControl::Kind::Option && c.group == group && c.checked) return c.name;
  }
  return {};
}

}  // namespace qbx::geometry
