#pragma once
// The appointment book's pictures, drawn by the program: the four type icons
// ("Phone", "Travel", "Meeting", "Lunch"), "Calendar", "Print", "Exit",
// "TrashClosed" and "TrashOpened".
#include <QPixmap>
#include <QString>

namespace qbx::organizer {

QPixmap ApptPicture(const QString& key, int size);

}  // namespace qbx::organizer
