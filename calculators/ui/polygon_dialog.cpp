/*
 * Asks for a polygon's shape and sizes, shows a sketch beside the fields and has the library write
 * the report. The same two boxes serve both modes: for the regular shapes they hold the stock
 * diameter and the distance across flats, for N-Sided the number of sides and the length of a
 * side. The shape options switch the titles and the enabled state, while the Known options choose
 * which box is open. Arguments turns options and boxes into the call's codes and numbers, which
 * MakeReport passes on.
 */
#include "calculators/ui/polygon_dialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

#include "shell/core/library_reports.h"

namespace qbx::calculators {

namespace {

// The right half: a hexagon in its bar stock, with the distance across flats
// and the stock diameter marked.
class PolygonPicture : public QWidget {
 public:
  explicit PolygonPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setMinimumSize(200, 200);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(width() / 2.0, height() / 2.0);
    // The radius is 40% of the shorter side, which leaves a margin around the circle: a 200 by 200
    // widget gives 80.
    const double r = std::min(width(), height()) * 0.4;
    p.setPen(QPen(palette().color(QPalette::WindowText), 1.0, Qt::DashLine));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(palette().color(QPalette::WindowText), 2.0));
    QPolygonF hexagon;
    for (int i = 0; i < 6; ++i) {
      // Corners lie every 60 degrees starting at the right, so two of the flats are horizontal, at
      // the top and bottom. They all sit on the dashed circle, as the stock just encloses the
      // hexagon.
      const double a = i * M_PI / 3;
      hexagon << c + QPointF(r * std::cos(a), r * std::sin(a));
    }
    p.drawPolygon(hexagon);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1.0));
    // The distance from the center to a flat, r * cos(30 degrees): about 69.3 for a radius of 80.
    // The vertical line thus spans the flats, and the horizontal one, from corner to corner, the
    // stock diameter.
    const double flat = r * std::sqrt(3.0) / 2;
    p.drawLine(c + QPointF(0, -flat), c + QPointF(0, flat));
    p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
    p.drawText(QRectF(c.x() + 4, c.y() - flat / 2 - 8, 60, 16), QStringLiteral("Flats"));
    p.drawText(QRectF(c.x() - r, c.y() + 2, r, 16), Qt::AlignCenter, QStringLiteral("Stock"));
  }
};


}  // namespace

PolygonDialog::PolygonDialog(QWidget* parent) : LibraryReportDialog(parent) {
  SetUpWindow(QStringLiteral("Polyform"), QStringLiteral("Polygons"), kHelpContext);
  auto* outer = new QHBoxLayout(this);
  auto* layout = new QVBoxLayout;
  outer->addLayout(layout);
  outer->addWidget(new PolygonPicture(this));

  auto* shape = new QGroupBox(QStringLiteral("Shape"), this);
  shape->setObjectName(QStringLiteral("ShapeFrame"));
  // Installed first because AddOption appends to the parent's layout. Each group box is also the
  // parent of its options, so Qt keeps Shape and Known exclusive separately.
  new QVBoxLayout(shape);
  hex_ = AddOption(shape, QStringLiteral("Hexagon"), QStringLiteral("Bhex"));
  octagon_ = AddOption(shape, QStringLiteral("Octagon"), QStringLiteral("Boctagon"));
  square_ = AddOption(shape, QStringLiteral("Square"), QStringLiteral("Bsquare"));
  nSided_ = AddOption(shape, QStringLiteral("N-Sided"), QStringLiteral("BN_sided"));
  hex_->setChecked(true);
  layout->addWidget(shape);

  auto* known = new QGroupBox(QStringLiteral("Known"), this);
  known->setObjectName(QStringLiteral("KnownFrame"));
  new QVBoxLayout(known);
  stock_ = AddOption(known, QStringLiteral("Stock Diameter"), QStringLiteral("Bstock"));
  flats_ = AddOption(known, QStringLiteral("Dist Across Flats"), QStringLiteral("Bflats"));
  stock_->setChecked(true);
  layout->addWidget(known);

  // The frames are kept as well as the boxes, since their titles change with the shape.
  stockDia_ = FramedBox(this, QStringLiteral("Stock Diameter"), QStringLiteral("StockDia"),
                        QStringLiteral("1.0"), &stockFrame_);
  flatsBox_ = FramedBox(this, QStringLiteral("Distance Across Flats"), QStringLiteral("Flats"),
                        QStringLiteral("1.0"), &flatsFrame_);
  layout->addWidget(stockFrame_);
  layout->addWidget(flatsFrame_);
  BindField(stockDia_, nullptr);
  BindField(flatsBox_, nullptr);

  for (auto* option : {hex_, octagon_, square_}) {
    connect(option, &QRadioButton::clicked, this, &PolygonDialog::ShowRegularShapeFields);
    // Watched for loss of focus in addition to clicks; N-Sided is left out because it needs the
    // other titles.
    option->installEventFilter(this);
  }
  connect(nSided_, &QRadioButton::clicked, this, &PolygonDialog::ShowNSidedFields);
  connect(stock_, &QRadioButton::clicked, this, &PolygonDialog::EnableKnownField);
  connect(flats_, &QRadioButton::clicked, this, &PolygonDialog::EnableKnownField);

  layout->addLayout(OkCancelHelpRow(QStringLiteral("C&ancel")));
  outer->setSizeConstraint(QLayout::SetFixedSize);
}

bool PolygonDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      (watched == hex_ || watched == octagon_ || watched == square_)) {
    ShowRegularShapeFields();
  }
  // The event is passed on, so the option still handles its own focus change.
  return LibraryReportDialog::eventFilter(watched, event);
}

void PolygonDialog::ShowRegularShapeFields() {
  stockFrame_->setTitle(QStringLiteral("Stock Diameter"));
  flatsFrame_->setTitle(QStringLiteral("Distance Across Flats"));
  stock_->setEnabled(true);
  flats_->setEnabled(true);
  // Comes last: N-Sided opens both boxes, and this closes the one that is not known again.
  EnableKnownField();
}

void PolygonDialog::EnableKnownField() {
  const bool stockKnown = stock_->isChecked();
  stockDia_->setEnabled(stockKnown);
  flatsBox_->setEnabled(!stockKnown);
}

// Only the titles change, not the boxes or their contents: a 1.0 typed as stock diameter now
// stands as the number of sides. Both values are needed here, so the Known options are disabled
// and both boxes opened.
void PolygonDialog::ShowNSidedFields() {
  stockFrame_->setTitle(QStringLiteral("Number of Sides"));
  flatsFrame_->setTitle(QStringLiteral("Length of Side"));
  stock_->setEnabled(false);
  flats_->setEnabled(false);
  stockDia_->setEnabled(true);
  flatsBox_->setEnabled(true);
}

PolygonArgs PolygonDialog::Arguments() const {
  PolygonArgs a;
  // N-Sided has no test of its own: 4 is what remains when none of the other three is checked.
  a.shape = hex_->isChecked() ? 1 : octagon_->isChecked() ? 2 : square_->isChecked() ? 3 : 4;
  a.given = stock_->isChecked() ? 1 : 2;
  // Both boxes are read even if one is disabled. For N-Sided, 5 sides of length 2 travel as stock
  // = 5 and flats = 2.
  a.flats = static_cast<float>(Number(flatsBox_));
  a.stock = static_cast<float>(Number(stockDia_));
  return a;
}

LibraryOutcome PolygonDialog::MakeReport() const {
  const PolygonArgs a = Arguments();
  // The flats go before the stock, and both are floats, so a swap would compile without complaint.
  auto r = shell::lib::PolyCalc(a.shape, a.given, a.flats, a.stock);
  if (const char* warning = PolygonWarning(r.status)) return {{}, warning};
  return {std::move(r.text), std::nullopt};
}

}  // namespace qbx::calculators
