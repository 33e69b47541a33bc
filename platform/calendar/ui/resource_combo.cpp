/*
 * Keeps a combo box and the link's current resource in step, in both directions. A pick travels to
 * the link through currentIndexChanged, and the link's signals come back through ShowCurrent and
 * Reload. Those two set filling_ while they move the index, so that their own changes are not sent
 * on as picks.
 */
#include "platform/calendar/ui/resource_combo.h"

#include "platform/calendar/ui/calendar_link.h"

namespace qbx::calendar {

ResourceCombo::ResourceCombo(CalendarLink& link, QWidget* parent)
    : QComboBox(parent), link_(link) {
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(20);
  connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    if (filling_ || index < 0) return;
    link_.SetResourceId(itemData(index).toLongLong());
  });
  connect(&link_, &CalendarLink::resourceChanged, this, &ResourceCombo::ShowCurrent);
  connect(&link_, &CalendarLink::dataChanged, this, &ResourceCombo::Reload);
  Reload();
}

void ResourceCombo::Reload() {
  filling_ = true;
  clear();
  const auto resources = link_.Resources();
  // Resources that could not be read are never shown as none: the combo says
  // so and waits for the next reload.
  setEnabled(resources.has_value());
  if (!resources) addItem(link_.NotLoadedText());
  for (const Resource& r : resources.value_or(std::vector<Resource>{})) {
    addItem(ToQString(r.description), QVariant::fromValue<qlonglong>(r.id));
  }
  filling_ = false;
  // Comes after the flag is cleared, since ShowCurrent sets and clears it itself.
  if (resources) ShowCurrent();
}

void ResourceCombo::ShowCurrent() {
  filling_ = true;
  // findData gives -1 for a resource not in the list, which leaves nothing selected.
  setCurrentIndex(findData(QVariant::fromValue<qlonglong>(link_.ResourceId())));
  filling_ = false;
}

}  // namespace qbx::calendar
