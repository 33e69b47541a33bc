#pragma once
// The Qt side of the Modify and Inquire menus' dialogs: the colour picker
// and the results window, bound to their core models.
namespace qbx::geometry {

void RegisterModifyInquireDialogs();

}  // namespace qbx::geometry
