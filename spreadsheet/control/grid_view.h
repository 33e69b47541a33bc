#pragma once
// The painted grid of SheetControl: headings, gridlines, cells, the selection, the
// fill handle, type markers, and the mouse and keys on it.
#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <QWidget>

#include <map>
#include <memory>
#include <tuple>

#include "spreadsheet/core/drawing_object.h"
#include "spreadsheet/core/book.h"
#include "spreadsheet/core/cell_format.h"
#include "spreadsheet/core/number_format.h"
#include "spreadsheet/core/value.h"
#include <unordered_map>

class QLineEdit;
class QListWidget;
class QPainter;

namespace qbx::spreadsheet::control {

class SheetControl;

class GridView : public QWidget {
  Q_OBJECT
 public:
  explicit GridView(SheetControl& owner);

  // Geometry at the current zoom, in pixels of this widget.
  int HeaderWidth() const;
  int HeaderHeight() const;
  int ColPixels(int col) const;
  int RowPixels(int row) const;
  // Left edge of a column / top edge of a row in view (may lie outside).
  int ColX(int col) const;
  int RowY(int row) const;
  // Cell at a point: row/col 0 over a heading, -1 beyond the last.
  void CellAt(QPoint p, int& row, int& col) const;
  int VisibleRows() const;
  int VisibleCols() const;

  // Sheet twips (from the top left of A1 at 100 %) and view pixels.
  QPointF TwipsToView(int32_t x, int32_t y) const;
  void ViewToTwips(QPoint p, int32_t& x, int32_t& y) const;
  QRectF ObjectRect(const DrawingObject& o) const;
  int ObjectAt(QPoint p) const;  // the topmost object under p, -1 none

  // The open list of a drop-down object (a popup), null when none is open.
  QListWidget* DropDownList() const { return dropList_; }

  void StartEditor(const QString& text, bool replace);
  bool Editing() const { return editor_ != nullptr; }
  QString EditorText() const;
  void EndEditor();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab moves the active cell

 private:
  enum class Drag { None, Select, ColEdge, RowEdge, Fill, Move, HeadCols, HeadRows, Draw, MoveObject, ResizeObject, PolyPoint };
  // A corner handle of a selected object under p (0 top left, 1 top right,
  // 2 bottom left, 3 bottom right), or a point of a selected polygon while
  // points are shown; -1 none.
  int HandleAt(QPoint p, int& object) const;
  int PolyPointAt(QPoint p, int& object) const;
  void ResizeDragged(QPoint p);
  void MovePolyPoint(QPoint p);
  void PaintCell(QPainter& p, int row, int col, const QRect& r);
  double Scale() const;
  void MoveActive(int dr, int dc, bool extend);
  bool OpenDropDown(int index);
  bool OnFillHandle(QPoint p) const;
  bool OnSelectionBorder(QPoint p) const;
  int EdgeCol(QPoint p) const;
  int EdgeRow(QPoint p) const;

  SheetControl& owner_;
  struct CachedFont {
    QFont font;
    std::shared_ptr<QFontMetrics> metrics;
    int hashWidth = 1;
    int advance[95] = {};
    QRawFont raw;
    quint32 glyph[95] = {};
    bool ink[95] = {};
    int inkTop[95] = {}, inkBottom[95] = {};  // rows of ink around the baseline, bottom exclusive  // the glyph marks any pixel at this size (a space or a tiny font does not)
    bool useGlyphs = false;
  };
  // Fonts with their metrics and glyphs, kept between paints by what makes
  // them (name, size, zoom, style); and by format for the paint under way.
  using FontKey = std::tuple<std::string, int, int, bool, bool, bool, bool>;
  std::map<FontKey, CachedFont> fonts_;
  std::unordered_map<const void*, CachedFont*> fontCache_;
  void MakeFont(const Font& font, CachedFont& made) const;
  // Plain one-line texts of a paint, gathered per font and colour and drawn in
  // one run each once all cell backgrounds are painted.
  struct GlyphBatch {
    const CachedFont* font = nullptr;
    QRgb color = 0;
    int clipTop = 0, clipBottom = -1;  // a band of view rows it is clipped to, when not empty
    QList<quint32> indexes;
    QList<QPointF> positions;
  };
  std::vector<std::pair<QRect, const CellFormat*>> borderCells_;  // cells of a paint with borders
  std::vector<GlyphBatch> glyphBatches_;  // drawn after all cells
  std::vector<GlyphBatch> rowBatches_;    // clipped to their row, drawn after the row
  static GlyphBatch& BatchFor(std::vector<GlyphBatch>& batches, const CachedFont& font, QRgb color);
  static void FlushGlyphs(QPainter& p, std::vector<GlyphBatch>& batches);
  // A cell's shown text, kept between paints while its value and number
  // format stay the same (the format is held, so its address is not reused).
  struct ShownText {
    std::shared_ptr<const NumberFormat> format;
    Value value;
    QString text;
    bool hasColor = false;
    uint32_t color = 0;
    int colorIndex = 0;
  };
  std::unordered_map<const void*, ShownText> shownCache_;  // by cell
  ShownText uncached_;                                     // a long text, shown once
  const ShownText& Shown(const spreadsheet::Cell& cell, const CellFormat& f);
  QLineEdit* editor_ = nullptr;
  QListWidget* dropList_ = nullptr;
  Drag drag_ = Drag::None;
  int anchorRow_ = 1, anchorCol_ = 1;
  int dragIndex_ = 0;
  QPoint dragStart_, dragNow_;
  bool movedObject_ = false;
  int dragObject_ = -1, dragHandle_ = -1;  // object and corner or point being dragged
  DrawingObject dragOriginal_;              // the object as it was when the drag began
  int dragRow_ = 0, dragCol_ = 0;
};

}  // namespace qbx::spreadsheet::control
