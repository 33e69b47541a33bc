#pragma once
// SpeedFeedDatabaseDialog ("Speed Feed DataBase"): the machinist's table of
// cutting speeds and feeds, browsed and edited through a data control, and the
// current record turned into spindle speed and feed rate for a milling,
// turning, drilling or tapping tool; Ok reports. Every showing is a fresh
// window.
#include <QPointer>
#include <array>

#include "calculators/core/sfdb.h"
#include "calculators/ui/calculator_dialog.h"

class QGroupBox;
class QLabel;
class QSlider;
class QStackedLayout;
class QTabBar;
class QTableView;

namespace qbx::dbf::ui {
class DataControl;
class RecordSetModel;
}  // namespace qbx::dbf::ui

namespace qbx::calculators {

class SpeedFeedDatabaseDialog : public CalculatorDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 76;
  explicit SpeedFeedDatabaseDialog(QWidget* parent = nullptr);
  ~SpeedFeedDatabaseDialog() override;

  // The texts the calculation and the report read.
  SfdbInputs Inputs() const;
  SfdbResults Results() const;
  std::string Report() const;
  // The report built by Ok (empty until then).
  const std::string& OkText() const { return report_; }

  // Buttons (public for calc-run and tests).
  void Calculate();
  void AddRecord();
  void DeleteRecord();
  void UpdateRecord();
  void OkReport();
  void CancelWindow();

  dbf::ui::DataControl* Data() const { return data_; }
  void SelectTab(SfdbTab tab);

 protected:
  void showEvent(QShowEvent* event) override;
  void CloseBoxPressed() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenTable();
  void ResetResultLabels();
  void ShowResults(const SfdbResults& r);
  void TabChanged(int index);
  void SliderChanged();
  void DataError(int number, const QString& text, int& response);
  void Reposition();
  void UpdateButtons();
  // Writes a changed record before the window goes; false when refused.
  bool SaveBeforeClose();
  void SetColumnWidths(int notesWidth);

  dbf::ui::DataControl* data_;
  dbf::ui::RecordSetModel* model_;
  QTableView* grid_;
  std::array<QLineEdit*, 6> txtFields_{};
  QSlider *slider1_, *slider2_;
  QLabel *label8_, *label9_;
  QTabBar* tabs_;
  std::array<QGroupBox*, 4> frames_{};
  QStackedLayout* stack_ = nullptr;
  QLineEdit *mtooldia_, *mteeth_, *ldia_, *ddia_, *tpdia_, *tptpi_, *tppitch_;
  QLabel *mipm_, *mspeed_, *lipm_, *lipr_, *lspeed_, *dipm_, *dspeed_, *tpipm_, *tpspeed_;
  QLabel *label7_, *label14_, *label1_, *label16_, *label4_;
  QPushButton *cmdAdd_, *cmdDelete_, *cmdUpdate_;
  int shownTab_ = 0;
  bool tableOpen_ = false;
  bool loadingRecord_ = false;
  bool closing_ = false;
  bool dropNew_ = false;
  std::string report_;
};

// Shows a fresh SpeedFeedDatabaseDialog modally; after Ok its report in the
// results window.
void RunSpeedFeedDatabase();

}  // namespace qbx::calculators
