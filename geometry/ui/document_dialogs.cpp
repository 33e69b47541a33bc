/*
 * Builds four dialogs from the ModelDialog helpers and registers a presenter for each. Names such
 * as "xbox" serve both as keys into the DialogModel and as Qt object names, so the two sides must
 * agree. The text dialog replaces the base class's text conversion to hold its wording to one byte
 * a character, and the engraving dialog recomputes captions and enabled states whenever another
 * text type is chosen.
 */
#include "geometry/ui/document_dialogs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>

#include "geometry/core/drawing_state.h"
#include "geometry/core/dxf_import.h"
#include "geometry/core/text_box_dialogs.h"
#include "geometry/core/text_engraving.h"
#include "geometry/core/window_seam.h"
#include "geometry/ui/dialog_presenters.h"
#include "shell/ui/prompter.h"
#include "shell/ui/dialog_kit.h"

namespace qbx::geometry {

namespace {

// A box with rounded corners on a tilted base, its width, height, radius
// and base angle marked.
class BoxIllustration : public QWidget {
 public:
  explicit BoxIllustration(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BoxPicture"));
    setMinimumSize(180, 150);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    // A box twice as wide as high on a base tilted by a small angle, its
    // lower-left corner low on the left, everything inside the picture.
    const double bw = width() * 0.6, bh = bw / 2;
    // At the minimum size of 180 by 150, bw is 108, bh is 54 and the origin is (21.6, 115.5).
    // After the tilt the highest corner lies about 80 above the origin, at y 35, and the leftmost
    // about 14 to its left, at x 8, so both stay inside.
    const QPointF origin(width() * 0.12, height() / 2.0 + bh * 0.75);
    p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    p.drawLine(origin, origin + QPointF(bw * 1.2, 0));
    // The saved state confines the shift and tilt to the box and its three letters; the arc and
    // its letter below use widget coordinates again.
    p.save();
    p.translate(origin);
    // With y pointing down, a negative angle turns counter-clockwise, so the base rises to the
    // right. The box has its top at -bh for the same reason: it stands on the base line.
    p.rotate(-15);
    const QRectF box(0, -bh, bw, bh);
    p.setPen(QPen(Qt::blue, 2));
    p.drawRoundedRect(box, bh / 5, bh / 5);
    p.setPen(Qt::black);
    p.drawText(QPointF(bw / 2 - 4, 16), QStringLiteral("W"));
    p.drawText(QPointF(bw + 5, -bh / 2 + 4), QStringLiteral("H"));
    p.drawText(QPointF(bw + 2, -bh - 2), QStringLiteral("R"));
    p.restore();
    p.setPen(Qt::black);
    const double r = bw * 0.3;
    // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock, so 15 * 16
    // spans the same 15 degrees as the rotation above. Change the two together.
    p.drawArc(QRectF(origin - QPointF(r, r), QSizeF(2 * r, 2 * r)), 0, 15 * 16);
    p.drawText(origin + QPointF(r + 4, -2), QStringLiteral("A"));
  }
};

// Each dialog type gets its own instantiation and therefore its own static pointer, which turns
// null if the dialog is destroyed with its parent. The parent is used only in constructing the
// dialog; Present is not given it.
template <typename D>
DialogPresenter PresenterOf() {
  return [](DialogModel& model, QWidget* parent) {
    static QPointer<D> instance;
    return shell::SingleWindow(instance, [parent] { return new D(parent); }).Present(model);
  };
}

QVBoxLayout* Column(QBoxLayout* into) {
  auto* column = new QVBoxLayout;
  into->addLayout(column);
  return column;
}

}  // namespace

// --- gettextdata ----------------------------------------------------------

TextPropertiesDialog::TextPropertiesDialog(QWidget* parent) : ModelDialog(parent) {
  setObjectName(QString::fromUtf8(kTextDialogForm));
  auto* layout = new QVBoxLayout(this);
  AddField(layout, "Xpos", true);
  AddField(layout, "Ypos", true);
  AddField(layout, "Texthigh", true);
  auto* fontRow = new QHBoxLayout;
  fontRow->addWidget(new QLabel(QStringLiteral("Font Name"), this));
  font_ = new QLabel(this);
  font_->setObjectName(QStringLiteral("TFontname"));
  font_->setFrameShape(QFrame::Panel);
  font_->setFrameShadow(QFrame::Sunken);
  fontRow->addWidget(font_, 1);
  layout->addLayout(fontRow);
  // Kept in a member because FieldText picks out this edit by pointer, while FieldQText recognises
  // it by the name "edittext".
  text_ = AddField(layout, "edittext", false);
  QFont big = text_->font();
  big.setPointSize(12);
  text_->setFont(big);
  auto* row = new QHBoxLayout;
  layout->addLayout(row);
  AddButtons(row, "Command1", "Command2", "Command3");
  QPushButton* setFont = shell::NamedButton(this, QString(), QStringLiteral("Command4"));
  connect(setFont, &QPushButton::clicked, this, &TextPropertiesDialog::ChooseFont);
  row->addWidget(setFont);
}

void TextPropertiesDialog::ChooseFont() {
  QFont start(QString::fromStdString(TheChoices().TextFontName));
  const std::optional<QFont> chosen = shell::Prompt().FontDialog(start);
  if (!chosen) return;
  // The choice takes effect here, without waiting for the dialog's OK. Only the family is kept; a
  // size or style picked in the font dialog is dropped.
  TheChoices().TextFontName = chosen->family().toStdString();
  font_->setText(chosen->family());
  // The model's caption has to follow the label, or the two would name different fonts. There may
  // be no model bound at this point.
  if (Model() != nullptr) Model()->At("TFontname").caption = TheChoices().TextFontName;
}

std::string TextPropertiesDialog::FieldText(const QLineEdit* field) const {
  if (field != text_) return ModelDialog::FieldText(field);
  // Latin-1 gives one byte a character: "é" becomes the single byte E9, where UTF-8 would give
  // two. Characters above FF do not survive this, which is why AcceptDialog refuses them.
  const QByteArray bytes = field->text().toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString TextPropertiesDialog::FieldQText(const DialogControl& control) const {
  if (control.name != "edittext") return ModelDialog::FieldQText(control);
  // The inverse of FieldText; change both together or the wording will not survive a round trip.
  // The explicit length means the view needs no terminating zero.
  return QString::fromLatin1(control.text.data(), static_cast<qsizetype>(control.text.size()));
}

bool TextPropertiesDialog::AcceptDialog() {
  // The geometry file keeps one byte a character: anything else would be
  // lost on the way.
  for (const QChar c : text_->text()) {
    // "é" (00E9) passes, the euro sign (20AC) does not. A character outside the basic plane
    // arrives as two surrogates from D800 up, so its first half already stops the loop. The base
    // class's acceptance is not reached in that case.
    if (c.unicode() > 0xFF) {
      shell::Prompt().Message(QStringLiteral("The character \"%1\" cannot be kept in a geometry file")
                                  .arg(c),
                              shell::MessageButtons::Ok, shell::MessageIcon::Exclamation);
      text_->setFocus();
      return false;
    }
  }
  return ModelDialog::AcceptDialog();
}

// --- boxform --------------------------------------------------------------

RectangleBoxDialog::RectangleBoxDialog(QWidget* parent) : ModelDialog(parent) {
  setObjectName(QString::fromUtf8(kBoxDialogForm));
  auto* layout = new QHBoxLayout(this);
  QVBoxLayout* fields = Column(layout);
  AddField(fields, "Bwidth", true);
  AddField(fields, "Bheight", true);
  AddField(fields, "Bradius", true);
  AddField(fields, "Bangle", true);
  AddButtons(fields, "Bok", "Bcancel", "SSCommand1");
  layout->addWidget(new BoxIllustration(this));
}

// --- DXFinfo --------------------------------------------------------------

DxfImportSettingsDialog::DxfImportSettingsDialog(QWidget* parent) : ModelDialog(parent) {
  setObjectName(QStringLiteral("DXFinfo"));
  // CustomizeWindowHint turns off the default title bar buttons, so any that are wanted must be
  // listed here.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  AddField(layout, "CTOL_TEXT", true);
  AddCheck(layout, "Barcfit");
  AddButtons(layout, "Bok", "Bcancel", nullptr);
}

// --- Ingform --------------------------------------------------------------

TextEngravingDialog::TextEngravingDialog(QWidget* parent) : ModelDialog(parent) {
  setObjectName(QStringLiteral("Ingform"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  AddField(layout, "ingText", false);
  auto* grid = new QHBoxLayout;
  layout->addLayout(grid);
  QVBoxLayout* left = Column(grid);
  AddField(left, "Texthigh", true);
  AddField(left, "widthfact", true);
  AddField(left, "xspace", true);
  QVBoxLayout* right = Column(grid);
  AddField(right, "xbox", true);
  AddField(right, "ybox", true);
  AddField(right, "Ang", true);
  AddField(right, "Arad", true);
  auto* type = new QGroupBox(this);
  type->setObjectName(QStringLiteral("TextType"));
  auto* typeLayout = new QVBoxLayout(type);
  for (const char* name : {"BLinear", "Bcw", "Bccw"}) {
    QRadioButton* option = AddOption(typeLayout, name);
    connect(option, &QRadioButton::toggled, this, [this](bool on) {
      // A change of option emits toggled twice, once for the button going off and once for the one
      // going on; reacting to the latter gives one update per change.
      if (on) TextTypeChanged();
    });
  }
  left->addWidget(type);
  AddCheck(left, "BMirror");
  AddButtons(layout, "Bok", "Bcancel", "SSCommand1");
}

void TextEngravingDialog::TextTypeChanged() {
  if (Model() == nullptr) return;
  // Works on a copy, so trying out text types leaves the bound model as it was. Store comes before
  // UpdateTextTypeFields so that the update sees the option just chosen.
  DialogModel entries = *Model();
  Store(entries);
  UpdateTextTypeFields(entries);
  // Only captions and enabled states are brought back to the widgets; what was typed stays. The
  // frame is looked up by the field's name plus "Frame", as in "xboxFrame", and a widget that is
  // not found is skipped.
  for (const char* name : {"xbox", "ybox", "Ang", "Arad"}) {
    const DialogControl& c = entries.At(name);
    if (auto* frame = findChild<QGroupBox*>(QString::fromUtf8(name) + QStringLiteral("Frame"))) {
      frame->setTitle(QString::fromStdString(c.caption));
      frame->setEnabled(c.enabled);
    }
    if (auto* field = findChild<QLineEdit*>(QString::fromUtf8(name))) field->setEnabled(c.enabled);
  }
}

void RegisterDocumentDialogs() {
  // No dialog is built here; each is made when its presenter first runs.
  RegisterDialogPresenter(kTextDialogForm, PresenterOf<TextPropertiesDialog>());
  RegisterDialogPresenter(kBoxDialogForm, PresenterOf<RectangleBoxDialog>());
  RegisterDialogPresenter("DXFinfo", PresenterOf<DxfImportSettingsDialog>());
  RegisterDialogPresenter("Ingform", PresenterOf<TextEngravingDialog>());
}

}  // namespace qbx::geometry
