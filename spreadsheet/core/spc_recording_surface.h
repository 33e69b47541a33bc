/*
 * Keeps drawing calls as a list of items instead of painting them, so a test can compare what was
 * drawn and in what order. The Draw overrides and the two pen setters build an item with Make and
 * hand it to Add, which stamps it with the current pen state.
 */
#pragma once
// A chart surface that records what is drawn, in order, for tests and checks.
#include <string>
#include <vector>

#include "spreadsheet/core/spc_drawing.h"

namespace qbx::spreadsheet::spc {

class RecordingSurface : public ChartSurface {
 public:
  enum class Op { kStyle, kWidth, kLine, kCircle, kText };
  struct Item {
    Op op = Op::kLine;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a line; a circle's centre and radius in x2;
                                            // a text's corner
    std::string text;
    LineStyle style = LineStyle::kSolid;  // the style in force
    int width = 1;                        // the pen width in force
  };

  explicit RecordingSurface(double textHeight = 4) : textHeight_(textHeight) {}

  // The new style is stored before Add runs, so the recorded style item already carries it.
  void SetLineStyle(LineStyle style) override {
    style_ = style;
    Add(Make(Op::kStyle));
  }
  void SetPenWidth(int width) override {
    width_ = width;
    Add(Make(Op::kWidth));
  }
  // One fixed height for any text, so recorded positions do not depend on a font.
  double TextHeight(const std::string&) const override { return textHeight_; }

  const std::vector<Item>& Items() const { return items_; }
  std::vector<Item> ItemsOf(Op op) const {
    std::vector<Item> out;
    for (const Item& item : items_) {
      if (item.op == op) out.push_back(item);
    }
    return out;
  }
  // Drops the items only; the pen style and width stay in force for what is drawn next.
  void Clear() { items_.clear(); }

 protected:
  void DrawLine(double x1, double y1, double x2, double y2) override {
    Add(Make(Op::kLine, x1, y1, x2, y2));
  }
  void DrawCircle(double x, double y, double radius) override {
    Add(Make(Op::kCircle, x, y, radius));
  }
  void DrawText(double x, double y, const std::string& text) override {
    Item item = Make(Op::kText, x, y);
    item.text = text;
    Add(item);
  }

 private:
  static Item Make(Op op, double x1 = 0, double y1 = 0, double x2 = 0, double y2 = 0) {
    Item item;
    item.op = op;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    return item;
  }
  // Overwrites the style and width that Make left at their defaults.
  void Add(Item item) {
    item.style = style_;
    item.width = width_;
    items_.push_back(std::move(item));
  }

  double textHeight_;
  LineStyle style_ = LineStyle::kSolid;
  int width_ = 1;
  std::vector<Item> items_;
};

}  // namespace qbx::spreadsheet::spc
