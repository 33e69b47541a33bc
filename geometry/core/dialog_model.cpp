/*
 * Builds dialog controls and finds them by name. Find searches the list in order and returns null
 * for an unknown name, At turns that null into an exception, and Choose uses At to keep one option
 * checked per group.
 */
#include "geometry/core/dialog_model.h"

#include <stdexcept>
#include <utility>

namespace qbx::geometry {

DialogControl MakeControl(std::string name, DialogControl::Kind kind, std::string caption,
                          std::string text, bool expression, bool enabled, bool checked, int group) {
  DialogControl c;
  c.name = std::move(name);
  c.kind = kind;
  c.caption = std::move(caption);
  c.text = std::move(text);
  c.expression = expression;
  c.enabled = enabled;
  c.checked = checked;
  c.group = group;
  return c;
}

DialogControl* DialogModel::Find(std::string_view control) {
  for (DialogControl& c : controls) {
    // Case counts, and the first of two equal names wins. The pointer leads into the vector, so
    // adding controls can invalidate it.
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
  // At has already thrown for an unknown name, so the old choice is still intact then. A check box
  // skips the clearing and is simply checked.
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
