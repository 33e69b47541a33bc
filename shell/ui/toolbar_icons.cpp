/*
 * Draws the toolbar icons in code, so no image files are needed. ToolbarIcon looks its key up in
 * the table of Pictures(), and Paint runs the function found there on a fresh transparent pixmap.
 * The picture functions share one coordinate square, 24 by 24 with y growing downwards and the
 * centre at (12, 12). Some draw straight on the transparent ground, others on a coloured tile laid
 * by Generator, Calculator or LabelTile. Pen, brush and font stay set from one step to the next,
 * so the order of steps inside a picture matters.
 */
#include "shell/ui/toolbar_icons.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>

#include <functional>

namespace qbx::shell {

namespace {

// Side of the square in logical units. Tile and Label follow it, but the pictures use plain
// numbers, so changing it alone would not scale them.
constexpr int kSize = 24;
const QColor kInk(30, 30, 30);
const QColor kPaper(250, 250, 245);
const QColor kGenerator(40, 90, 170);    // tool-path generators
const QColor kCalculator(30, 120, 70);   // calculators
const QColor kHole(255, 255, 255);

using Draw = std::function<void(QPainter&)>;

QIcon Paint(const Draw& draw) {
  // 48 by 48 pixels at a ratio of 2 give 24 logical units, so the icons stay sharp on high-density
  // screens.
  QPixmap pixmap(kSize * 2, kSize * 2);
  pixmap.setDevicePixelRatio(2.0);
  // A new pixmap has undefined content; without this fill, stray pixels could show around the
  // drawing.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  // The painter has to let go of the pixmap before the icon takes it.
  p.end();
  return QIcon(pixmap);
}

void Tile(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour.darker(140), 1));
  p.setBrush(colour);
  // The rectangle runs from 1.5 to 22.5; its pen adds half a unit on each side, so the border
  // covers 1 to 23 and is not clipped.
  p.drawRoundedRect(QRectF(1.5, 1.5, kSize - 3, kSize - 3), 4, 4);
}

void Label(QPainter& p, const QString& text) {
  QFont f = p.font();
  f.setBold(true);
  // Three characters such as "G76" need the smaller size to fit the tile; "TM" gets 10.
  f.setPixelSize(text.size() > 2 ? 8 : 10);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(1, 1, kSize - 2, kSize - 2), Qt::AlignCenter, text);
}

// Leaves the painter without a pen and with a white brush, so a caller that draws outlines
// afterwards must set both again.
void Dot(QPainter& p, double x, double y, double r = 1.8) {
  p.setPen(Qt::NoPen);
  p.setBrush(kHole);
  p.drawEllipse(QPointF(x, y), r, r);
}

Draw LabelTile(const QColor& colour, const QString& text) {
  // Captured by value, because the function is kept in the static table long after the arguments
  // are gone.
  return [colour, text](QPainter& p) {
    Tile(p, colour);
    Label(p, text);
  };
}

Draw Generator(std::function<void(QPainter&)> inner) {
  return [inner](QPainter& p) {
    // The tile goes first: it fills nearly the whole square and would cover the inner picture.
    Tile(p, kGenerator);
    inner(p);
  };
}

// Works like Generator in the other colour. GearPicture relies on that colour for its bore and
// fits only this wrapper.
Draw Calculator(std::function<void(QPainter&)> inner) {
  return [inner](QPainter& p) {
    Tile(p, kCalculator);
    inner(p);
  };
}

// Round caps lengthen a line by half the pen width at each end, 0.7 for the default, which matters
// near the tile's border.
QPen WhitePen(double width = 1.4) { return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap); }

// ---- Pictures of the top toolbar.

void Page(QPainter& p, double x, double y, double w, double h) {
  // The outline leaves out the top right corner, five units each way, so w and h must be larger
  // than 5.
  QPainterPath path;
  path.moveTo(x, y);
  path.lineTo(x + w - 5, y);
  path.lineTo(x + w, y + 5);
  path.lineTo(x + w, y + h);
  path.lineTo(x, y + h);
  path.closeSubpath();
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawPath(path);
  // These two lines turn the cut corner into a fold. For the page at (5, 2), 14 wide, the cut runs
  // from (14, 2) to (19, 7) and the lines meet at (14, 7).
  p.drawLine(QPointF(x + w - 5, y), QPointF(x + w - 5, y + 5));
  p.drawLine(QPointF(x + w - 5, y + 5), QPointF(x + w, y + 5));
}

void NewPicture(QPainter& p) { Page(p, 5, 2, 14, 19); }

void OpenPicture(QPainter& p) {
  p.setPen(QPen(QColor(120, 90, 20), 1));
  p.setBrush(QColor(240, 200, 90));
  p.drawRect(QRectF(2, 6, 18, 14));
  p.drawRect(QRectF(2, 4, 7, 3));
  p.setBrush(QColor(250, 220, 120));
  // The slanted front is drawn last, over the lower part of the back, which makes the folder look
  // open.
  QPolygonF front;
  front << QPointF(5, 10) << QPointF(22, 10) << QPointF(19, 20) << QPointF(2, 20);
  p.drawPolygon(front);
}

void SavePicture(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(60, 80, 160));
  p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(6, 3, 12, 7));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(7, 14, 10, 7));
}

// Drawn from back to front: the body hides the end of the upper sheet, and the lower sheet lies
// over the body.
void PrintPicture(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(7, 2, 10, 8));
  p.setBrush(QColor(150, 150, 150));
  p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
  p.setBrush(kPaper);
  p.drawRect(QRectF(6, 15, 12, 7));
  p.drawLine(QPointF(8, 18), QPointF(16, 18));
}

void CutPicture(QPainter& p) {
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(Qt::NoBrush);
  // Each blade crosses to the other side and ends just above the ring there: from (7, 3) to (15,
  // 15), near the ring at (17, 18).
  p.drawLine(QPointF(7, 3), QPointF(15, 15));
  p.drawLine(QPointF(17, 3), QPointF(9, 15));
  p.drawEllipse(QPointF(7, 18), 3.2, 3.2);
  p.drawEllipse(QPointF(17, 18), 3.2, 3.2);
}

void CopyPicture(QPainter& p) {
  Page(p, 2, 2, 12, 15);
  // Drawn second so that it overlaps the first page and looks as if it lay on top.
  Page(p, 9, 7, 12, 15);
}

void PastePicture(QPainter& p) {
  p.setPen(QPen(QColor(110, 70, 30), 1));
  p.setBrush(QColor(190, 140, 80));
  p.drawRoundedRect(QRectF(3, 4, 14, 18), 2, 2);
  p.setBrush(QColor(180, 180, 180));
  p.drawRect(QRectF(7, 2, 6, 4));
  Page(p, 10, 9, 11, 13);
}

void MillPicture(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(170, 170, 180));
  p.drawRect(QRectF(9, 1, 6, 7));        // holder
  p.setBrush(QColor(210, 170, 60));
  p.drawRect(QRectF(10, 8, 4, 8));       // cutter
  // A thinner pen for the two flute lines only; the full width is set again before the work is
  // drawn.
  p.setPen(QPen(kInk, 0.8));
  p.drawLine(QPointF(10, 10), QPointF(14, 12));
  p.drawLine(QPointF(10, 13), QPointF(14, 15));
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(120, 140, 170));
  p.drawRect(QRectF(2, 16, 20, 6));      // work
}

void LathePicture(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(150, 150, 160));
  p.drawRect(QRectF(1, 5, 6, 14));       // chuck
  p.setBrush(QColor(190, 190, 200));
  QPolygonF part;
  // The part starts at x 7, where the chuck ends, and its lower edge at y 16 leaves two units free
  // above the tool.
  part << QPointF(7, 8) << QPointF(16, 8) << QPointF(19, 10) << QPointF(19, 14) << QPointF(16, 16)
       << QPointF(7, 16);
  p.drawPolygon(part);
  p.setBrush(QColor(210, 170, 60));
  QPolygonF tool;
  tool << QPointF(14, 18) << QPointF(23, 18) << QPointF(23, 23) << QPointF(16, 23);
  p.drawPolygon(tool);
}

void SheetPicture(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(2, 3, 20, 18));
  p.setBrush(QColor(190, 220, 190));
  p.drawRect(QRectF(2, 3, 20, 4));
  p.setPen(QPen(QColor(120, 120, 120), 0.8));
  // Rows fall at 11, 15 and 19, four units apart like the first one from the header's lower edge
  // at 7; the columns below fall at 8, 14 and 20.
  for (double y = 11; y < 21; y += 4) p.drawLine(QPointF(2, y), QPointF(22, y));
  for (double x = 8; x < 22; x += 6) p.drawLine(QPointF(x, 3), QPointF(x, 21));
}

void PlannerPicture(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(kPaper);
  p.drawRect(QRectF(2, 4, 20, 18));
  p.setBrush(QColor(200, 60, 50));
  p.drawRect(QRectF(2, 4, 20, 5));
  p.setPen(QPen(kInk, 1.5));
  p.drawLine(QPointF(7, 2), QPointF(7, 6));
  p.drawLine(QPointF(17, 2), QPointF(17, 6));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(90, 90, 90));
  // Twelve day boxes in three rows of four. The last ends at about (19.9, 20.4), inside the
  // sheet's edge at 22.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) p.drawRect(QRectF(4 + c * 4.5, 11 + r * 3.6, 2.4, 2.2));
}

// ---- Pictures of the geometry window's toolbar (New, Open, Save and Print
// are the frame's).

const QColor kRemove(200, 40, 30);
const QColor kToolPath(20, 130, 60);

void Cross(QPainter& p, double x, double y, double r) {
  // r is half the side of the square that the cross spans; the round caps reach 1.1 further.
  p.setPen(QPen(kRemove, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(x - r, y - r), QPointF(x + r, y + r));
  p.drawLine(QPointF(x + r, y - r), QPointF(x - r, y + r));
}

// A few moves of a tool path, the last with its arrow head.
void ToolPath(QPainter& p, const QColor& colour) {
  p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPolygonF path;
  path << QPointF(3, 20) << QPointF(3, 11) << QPointF(11, 5) << QPointF(19, 11);
  p.drawPolyline(path);
  p.setBrush(colour);
  QPolygonF head;
  // The tip at (21, 13) lies beyond the path's end at (19, 11), in the direction of the last move,
  // so the head covers the line's end.
  head << QPointF(21, 13) << QPointF(15.5, 11.5) << QPointF(19.5, 7.5);
  p.drawPolygon(head);
  p.setPen(Qt::NoPen);
  // A dot marks where the path starts, opposite the arrow.
  p.drawEllipse(QPointF(3, 20), 1.8, 1.8);
}

void DeleteLastGeometryPicture(QPainter& p) {
  p.setPen(QPen(kInk, 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(2, 19), QPointF(13, 8));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: this one
  // starts at 200 degrees and runs through the bottom to 360.
  p.drawArc(QRectF(6, 2, 16, 16), 200 * 16, 160 * 16);
  Cross(p, 16.5, 16.5, 4.5);
}

void StatusPicture(QPainter& p) {
  p.setPen(QPen(QColor(30, 60, 140), 1));
  p.setBrush(QColor(70, 110, 200));
  p.drawEllipse(QPointF(12, 12), 10, 10);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(12, 6.8), 1.8, 1.8);
  // The bar under the dot completes a white letter i.
  p.drawRoundedRect(QRectF(10.4, 10, 3.2, 8.5), 1, 1);
}

void NextMotionPicture(QPainter& p) { ToolPath(p, kToolPath); }

void DeleteLastMotionPicture(QPainter& p) {
  // The path is lightened so that the red cross over it stands out.
  ToolPath(p, kToolPath.lighter(130));
  Cross(p, 16.5, 16.5, 4.5);
}

void HelpPicture(QPainter& p) {
  p.setPen(QPen(QColor(150, 110, 10), 1));
  p.setBrush(QColor(250, 205, 60));
  p.drawEllipse(QPointF(12, 12), 10, 10);
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(15);
  p.setFont(f);
  p.setPen(kInk);
  p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
}

void ExitPicture(QPainter& p) {
  // An open door and an arrow leaving through it.
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(150, 105, 60));
  p.drawRect(QRectF(3, 2, 11, 20));
  p.setBrush(QColor(110, 75, 40));
  QPolygonF leaf;
  // The free edge of the leaf is set lower than the hinge side, which makes the door look swung
  // open.
  leaf << QPointF(3, 2) << QPointF(9, 5) << QPointF(9, 24) << QPointF(3, 22);
  p.drawPolygon(leaf);
  p.setPen(QPen(kRemove, 2.2, Qt::SolidLine, Qt::RoundCap));
  // The shaft stops at x 21, short of the tip at 23, so the thick line does not blunt the arrow.
  p.drawLine(QPointF(12, 12), QPointF(21, 12));
  p.setPen(Qt::NoPen);
  p.setBrush(kRemove);
  QPolygonF head;
  head << QPointF(23, 12) << QPointF(18, 8) << QPointF(18, 16);
  p.drawPolygon(head);
}

// ---- Pictures of the left toolbar.

void BoltCircle(QPainter& p) {
  // The white is partly transparent, so the guide circle stays fainter than the holes on it.
  p.setPen(QPen(QColor(255, 255, 255, 110), 0.8, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(12, 12), 7, 7);
  for (int i = 0; i < 6; ++i) {
    // Steps of 60 degrees, the first hole being at (19, 12).
    const double a = i * M_PI / 3;
    Dot(p, 12 + 7 * std::cos(a), 12 + 7 * std::sin(a));
  }
}

void LinearHoles(QPainter& p) {
  // y shrinks as x grows, so the row climbs from (5, 19) to (19.1, 4.9).
  for (int i = 0; i < 4; ++i) Dot(p, 5 + i * 4.7, 19 - i * 4.7);
}

void RectangleHoles(QPainter& p) {
  for (int i = 0; i < 4; ++i) {
    Dot(p, 5 + i * 4.7, 6);
    Dot(p, 5 + i * 4.7, 18);
  }
  // The middle holes of the two short sides; 19.1 is 5 + 3 * 4.7, in line with the last column.
  Dot(p, 5, 12);
  Dot(p, 19.1, 12);
}

void RandomHoles(QPainter& p) {
  // Fixed points, so the icon looks the same every time it is painted.
  const QPointF pts[] = {{6, 7}, {15, 5}, {10, 12}, {18, 14}, {6, 18}, {14, 19}};
  for (const QPointF& pt : pts) Dot(p, pt.x(), pt.y());
}

void GridHoles(QPainter& p) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) Dot(p, 6 + c * 6, 6 + r * 6);
}

void LatheDrill(QPainter& p) {
  p.setPen(WhitePen());
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(4, 7, 9, 10));
  p.drawLine(QPointF(13, 12), QPointF(21, 12));
  QPolygonF tip;
  // The point lies at x 10, inside the part whose face is at x 13, so the drill appears to have
  // entered it.
  tip << QPointF(13, 10) << QPointF(10, 12) << QPointF(13, 14);
  p.drawPolyline(tip);
}

void EllipsePicture(QPainter& p) {
  p.setPen(WhitePen(1.6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(12, 12), 8.5, 5);
}

void CircularPocket(QPainter& p) {
  p.setPen(WhitePen(1.2));
  p.setBrush(Qt::NoBrush);
  // Gives rings of radius 8, 5.4 and 2.8; the next value, 0.2, ends the loop.
  for (double r = 8; r > 1; r -= 2.6) p.drawEllipse(QPointF(12, 12), r, r);
}

// Uses the pen and brush the caller has set, so both must be chosen before the call.
void Hexagon(QPainter& p, double r) {
  QPolygonF hex;
  for (int i = 0; i < 6; ++i) {
    // The extra 30 degrees put one corner at the bottom and one at the top instead of at the
    // sides.
    const double a = i * M_PI / 3 + M_PI / 6;
    hex << QPointF(12 + r * std::cos(a), 12 + r * std::sin(a));
  }
  p.drawPolygon(hex);
}

void PolygonPocket(QPainter& p) {
  p.setPen(WhitePen(1.2));
  p.setBrush(Qt::NoBrush);
  // Three nested hexagons of radius 8.5, 5.5 and 2.5.
  for (double r = 8.5; r > 1; r -= 3) Hexagon(p, r);
}

void PolygonPicture(QPainter& p) {
  p.setPen(WhitePen(1.6));
  p.setBrush(Qt::NoBrush);
  Hexagon(p, 8);
}

void GearPicture(QPainter& p) {
  QPolygonF gear;
  const int teeth = 10;
  // Twenty steps of 18 degrees, alternately tooth and gap. Both points of a step share its radius,
  // 9 or 6.8, and the line to the next step forms the flank.
  for (int i = 0; i < teeth * 2; ++i) {
    const double a0 = i * M_PI / teeth;
    const double a1 = (i + 1) * M_PI / teeth;
    const double r = (i % 2 == 0) ? 9 : 6.8;
    gear << QPointF(12 + r * std::cos(a0), 12 + r * std::sin(a0))
         << QPointF(12 + r * std::cos(a1), 12 + r * std::sin(a1));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPolygon(gear);
  // The bore is no real hole: it is painted in the tile's colour so that it looks like one.
  p.setBrush(kCalculator);
  p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
}

void TrianglePicture(QPainter& p) {
  p.setPen(WhitePen(1.6));
  p.setBrush(Qt::NoBrush);
  QPolygonF t;
  t << QPointF(4, 19) << QPointF(20, 19) << QPointF(20, 5);
  p.drawPolygon(t);
  // The right-angle mark ends exactly at the corner (20, 19).
  p.drawRect(QRectF(16.5, 15.5, 3.5, 3.5));
}

void ChordPicture(QPainter& p) {
  p.setPen(WhitePen(1.6));
  p.setBrush(Qt::NoBrush);
  // Part of a circle round (12, 15) with radius 9, from 20 to 160 degrees. Its ends lie at about y
  // 11.9, which is why the chord is drawn at 12.
  p.drawArc(QRectF(3, 6, 18, 18), 20 * 16, 140 * 16);
  p.drawLine(QPointF(3.9, 12), QPointF(20.1, 12));
  p.setPen(WhitePen(1.0));
  p.drawLine(QPointF(12, 6), QPointF(12, 12));
}

void SplinePicture(QPainter& p) {
  p.setPen(WhitePen(1.6));
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  path.moveTo(3, 17);
  // The first control point pulls the curve up and the second pulls it down, which gives the S
  // shape.
  path.cubicTo(8, 2, 14, 24, 21, 7);
  p.drawPath(path);
}

void ThreePointCircle(QPainter& p) {
  p.setPen(WhitePen(1.2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(12, 12), 8, 8);
  // The three points were placed on the circle by hand: this one is 8 units from the centre, as
  // the radius asks. Moving the circle means moving them too.
  Dot(p, 4.4, 9.5, 2);
  Dot(p, 17, 18.3, 2);
  Dot(p, 16, 5, 2);
}

void PolarPicture(QPainter& p) {
  p.setPen(WhitePen(1.0));
  p.drawLine(QPointF(4, 20), QPointF(21, 20));
  p.drawLine(QPointF(4, 20), QPointF(4, 3));
  p.setPen(WhitePen(1.6));
  p.drawLine(QPointF(4, 20), QPointF(18, 7));
  p.setPen(WhitePen(1.0));
  p.setBrush(Qt::NoBrush);
  // The box is centred on the origin of the axes at (4, 20), and 43 degrees is the slope of the
  // slanted line, which rises 13 over 14.
  p.drawArc(QRectF(-3, 13, 14, 14), 0, 43 * 16);
}

void TaperPicture(QPainter& p) {
  p.setPen(WhitePen(1.4));
  p.setBrush(Qt::NoBrush);
  QPolygonF t;
  t << QPointF(3, 7) << QPointF(21, 10) << QPointF(21, 14) << QPointF(3, 17);
  p.drawPolygon(t);
}

void DovetailPicture(QPainter& p) {
  p.setPen(WhitePen(1.4));
  p.setBrush(Qt::NoBrush);
  QPolygonF d;
  // Left open as a polyline: the slot is 10 wide at the top and 14 at the bottom, and a closing
  // line would shut its mouth.
  d << QPointF(2, 8) << QPointF(7, 8) << QPointF(5, 17) << QPointF(19, 17) << QPointF(17, 8)
    << QPointF(22, 8);
  p.drawPolyline(d);
}

void SineBarPicture(QPainter& p) {
  p.setPen(WhitePen(1.4));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(3, 20), QPointF(21, 20));
  p.drawLine(QPointF(5, 17), QPointF(19, 8));
  // The roller fits between the base line at y 20 and the lower end of the bar at y 17.
  p.drawEllipse(QPointF(5, 18.5), 1.5, 1.5);
  p.drawRect(QRectF(16.5, 11, 5, 9));
}

// The table is built at the first call and kept until the program ends. Keys are matched exactly,
// upper and lower case included, and several keys may share a picture, as "New" and "fnew" do.
const QHash<QString, Draw>& Pictures() {
  static const QHash<QString, Draw> pictures = {
      // Top toolbar.
      {QStringLiteral("New"), NewPicture},
      {QStringLiteral("Open"), OpenPicture},
      {QStringLiteral("Save"), SavePicture},
      {QStringLiteral("Print"), PrintPicture},
      {QStringLiteral("Cut"), CutPicture},
      {QStringLiteral("Copy"), CopyPicture},
      {QStringLiteral("Paste"), PastePicture},
      {QStringLiteral("Mill"), MillPicture},
      {QStringLiteral("Lathe"), LathePicture},
      {QStringLiteral("Ssheet"), SheetPicture},
      {QStringLiteral("qbxpim"), PlannerPicture},
      // The geometry window's toolbar.
      {QStringLiteral("fnew"), NewPicture},
      {QStringLiteral("fopen"), OpenPicture},
      {QStringLiteral("fsave"), SavePicture},
      {QStringLiteral("fprint"), PrintPicture},
      {QStringLiteral("dellast"), DeleteLastGeometryPicture},
      {QStringLiteral("cmdstatus"), StatusPicture},
      {QStringLiteral("nextmotion"), NextMotionPicture},
      {QStringLiteral("tdellast"), DeleteLastMotionPicture},
      {QStringLiteral("help"), HelpPicture},
      {QStringLiteral("bexit"), ExitPicture},
      // Generators.
      {QStringLiteral("drillbc"), Generator(BoltCircle)},
      {QStringLiteral("drilllin"), Generator(LinearHoles)},
      {QStringLiteral("drlrect"), Generator(RectangleHoles)},
      {QStringLiteral("drlran"), Generator(RandomHoles)},
      {QStringLiteral("drlgrid"), Generator(GridHoles)},
      {QStringLiteral("drllathe"), Generator(LatheDrill)},
      {QStringLiteral("ellipse"), Generator(EllipsePicture)},
      {QStringLiteral("cpoc"), Generator(CircularPocket)},
      {QStringLiteral("ppoc"), Generator(PolygonPocket)},
      {QStringLiteral("splinecut"), Generator(SplinePicture)},
      {QStringLiteral("tmill"), LabelTile(kGenerator, QStringLiteral("TM"))},
      {QStringLiteral("G76"), LabelTile(kGenerator, QStringLiteral("G76"))},
      {QStringLiteral("mface"), LabelTile(kGenerator, QStringLiteral("MF"))},
      // Calculators.
      {QStringLiteral("angconv"), LabelTile(kCalculator, QStringLiteral("DMS"))},
      {QStringLiteral("calc"), LabelTile(kCalculator, QStringLiteral("+-"))},
      {QStringLiteral("chord"), Calculator(ChordPicture)},
      {QStringLiteral("convert"), LabelTile(kCalculator, QStringLiteral("mm"))},
      {QStringLiteral("cusp"), LabelTile(kCalculator, QStringLiteral("Csp"))},
      {QStringLiteral("drldepth"), LabelTile(kCalculator, QStringLiteral("DD"))},
      {QStringLiteral("gear"), Calculator(GearPicture)},
      {QStringLiteral("polygons"), Calculator(PolygonPicture)},
      {QStringLiteral("sfcalc"), LabelTile(kCalculator, QStringLiteral("S/F"))},
      {QStringLiteral("sfdb"), LabelTile(kCalculator, QStringLiteral("SDB"))},
      {QStringLiteral("sinebar"), Calculator(SineBarPicture)},
      {QStringLiteral("thread"), LabelTile(kCalculator, QStringLiteral("Thd"))},
      {QStringLiteral("p3circle"), Calculator(ThreePointCircle)},
      {QStringLiteral("triangle"), Calculator(TrianglePicture)},
      {QStringLiteral("refinfo"), LabelTile(kCalculator, QStringLiteral("Ref"))},
      {QStringLiteral("polar"), Calculator(PolarPicture)},
      {QStringLiteral("centerdrill"), LabelTile(kCalculator, QStringLiteral("CD"))},
      {QStringLiteral("trupos"), LabelTile(kCalculator, QStringLiteral("TP"))},
      {QStringLiteral("lsf"), LabelTile(kCalculator, QStringLiteral("Ra"))},
      {QStringLiteral("dove"), Calculator(DovetailPicture)},
      {QStringLiteral("taper"), Calculator(TaperPicture)},
      {QStringLiteral("gauge"), LabelTile(kCalculator, QStringLiteral("GB"))},
      {QStringLiteral("belt"), LabelTile(kCalculator, QStringLiteral("Blt"))},
      {QStringLiteral("cdepth"), LabelTile(kCalculator, QStringLiteral("Chf"))},
      {QStringLiteral("chamfmes"), LabelTile(kCalculator, QStringLiteral("CSK"))},
      {QStringLiteral("barstock"), LabelTile(kCalculator, QStringLiteral("Bar"))},
  };
  return pictures;
}

}  // namespace

QIcon ToolbarIcon(const QString& key) {
  const auto it = Pictures().find(key);
  // An unknown key yields a plain grey tile and not an empty icon, so its button can still be
  // seen.
  if (it == Pictures().end()) return Paint([](QPainter& p) { Tile(p, Qt::gray); });
  // The icon is painted anew at each call; only the drawing functions are kept.
  return Paint(*it);
}

}  // namespace qbx::shell
