#pragma once
// The appointment book: one day in half-hour rows, kept in APPT.DBF. The
// grid is the working copy of the shown day; the day is written when it is
// left (another day, a range print) and on every way of closing the book
// (its exit picture, the close box, the end of the program).
//
// The edit boxes always belong to one row, the row they were last filled
// from. Edits typed there and not yet saved are carried into that row, as
// Save carries them, before the book leaves the row, the day or the screen;
// when Save would refuse them, the way out is refused with Save's message.
// A day that cannot be written keeps the book open with everything in it.
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

#include "shell/core/table_notices.h"
#include "organizer/core/appt_table.h"
#include "organizer/core/day_grid.h"

class QDrag;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qbx::organizer {

// A picture that reports a left click.
class PictureLabel : public QLabel {
  Q_OBJECT
 public:
  PictureLabel(const QString& key, const char* name, QWidget* parent);
  void SetPicture(const QString& key);
  QString PictureKey() const { return key_; }
 signals:
  void Clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString key_;
};

// The inverted row shown while a drag is over the grid, painted in the
// grid's viewport.
class RowHighlight : public QWidget {
 public:
  explicit RowHighlight(QWidget* viewport);
  // Shows the rectangle inverted (moving it only when it changes); an empty
  // rectangle hides it.
  void ShowAt(const QRect& rect);
  bool Shown() const { return !rect_.isNull(); }
  QRect Rect() const { return rect_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRect rect_;
};

class AppointmentBook : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kTypeMime = "application/x-qbx-appointment-type";
  static constexpr const char* kRowMime = "application/x-qbx-appointment-row";
  static constexpr const char* kTypes[4] = {"Phone", "Travel", "Meeting", "Lunch"};

  explicit AppointmentBook(QWidget* parent = nullptr);
  ~AppointmentBook() override;

  // Shows the book modelessly, or brings the open one forward.
  static AppointmentBook* Open();
  static AppointmentBook* Current();

  // Seams for tests: the modal picker, the print dialog, the report window
  // and the start of a drag (the default runs QDrag::exec).
  static void SetPickerRunner(std::function<bool(QWidget*)> runner);
  static void SetPrintDialogRunner(std::function<bool()> runner);
  static void SetReportViewer(std::function<void(const std::string&)> viewer);
  static void SetDragRunner(std::function<void(QDrag*)> runner);

  // The book's procedures.
  void LoadDayAppointments(const format::DateTime& day);
  bool SaveDayAppointments(const format::DateTime& day);
  void ShowCurrentAppointment();
  bool MoveAppointment(const format::TimeOfDay& time);
  void OnSaveClicked();
  void ChooseDay();   // Image3
  void PrintRange();  // Image4
  // The shown day as the grid holds it (the table's bytes, a row's records
  // joined).
  DayGrid CurrentGrid() const { return book_.Texts(); }
  // Whether the edit boxes hold edits not yet carried into their row.
  bool HasPendingEdits() const;
  bool Dragging() const { return dragging_; }
  int TargetRow() const { return targetRow_; }
  RowHighlight* Highlight() const { return highlight_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum DragKind { kNoDrag = 0, kTypeDrag = 1, kRowDrag = 2 };
  void BuildWindow();
  void SetCaptionForDay();
  void OnRowChanged();
  void FillAppointmentGrid();
  void ShowRow(int row);
  void ClearAppointmentColumn();
  // Save's checks and its carrying of the boxes into their row; false after
  // the message (the focus on the box at fault) when Save refuses.
  bool CarryBoxes();
  // Carries pending edits; true when there were none or they were carried.
  bool CarryPendingEdits();
  // Carries pending edits and writes the day: true when the book may leave it.
  bool LeaveDay();
  void ReloadReplacedTable();
  void ShowTableError(const std::exception& error);
  void StartDrag(QWidget* source, DragKind kind, const QByteArray& payload);
  void EndDrag();
  void RemoveRowHighlight();
  int HighlightRowAt(int y);
  void GridTimerFired();
  bool HandleDrag(QWidget* target, QEvent* event);
  void DropOnGrid(DragKind kind, int payload, int y);
  void DropOnTrash(int sourceRow);
  QWidget* FrameOf(int icon) const { return kindFrames_[icon]; }

  ApptTable table_;
  DayBook book_;  // the shown day
  format::DateTime shownDay_;
  bool busy_ = false;
  bool closed_ = false;
  int boxesRow_ = -1;  // the row the edit boxes were filled from
  QString filledType_, filledTime_, filledText_;

  QTableWidget* list_ = nullptr;
  RowHighlight* highlight_ = nullptr;
  QLineEdit* type_ = nullptr;
  QLineEdit* time_ = nullptr;
  QPlainTextEdit* text_ = nullptr;
  QPushButton* save_ = nullptr;
  QFrame* kindFrames_[4] = {};
  PictureLabel* trash_ = nullptr;
  QTimer gridTimer_;

  DragKind dragKind_ = kNoDrag;
  bool dragging_ = false;
  int draggedIcon_ = 0;
  int sourceRow_ = 0;
  int pressedRow_ = -1;
  int targetRow_ = -1;

  shell::TablesReplacedSubscription tablesReplaced_;
};

void RegisterApptBookOpener();

}  // namespace qbx::organizer
