#include "shell/ui/field_binder.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <vector>

#include "shell/core/field_evaluation.h"
#include "shell/ui/prompter.h"

namespace qbx::shell {

namespace {

// The byte the evaluator receives for a character it cannot be given as it
// stands; the evaluator refuses it as an illegal character.
constexpr char kRefusedByte = 0x7F;

// The characters of text, one entry per code point (a surrogate pair stays
// one character, as the user sees it).
std::vector<QStringView> CodePoints(const QString& text) {
  std::vector<QStringView> out;
  const QStringView all(text);
  for (qsizetype i = 0; i < all.size(); ++i) {
    qsizetype len = 1;
    if (all[i].isHighSurrogate() && i + 1 < all.size() && all[i + 1].isLowSurrogate()) len = 2;
    out.push_back(all.mid(i, len));
    i += len - 1;
  }
  return out;
}

// True for a character that cannot go to the evaluator as it stands: outside
// Latin-1, or a control character (a NUL would end the text early, a CR would
// read as its end).
bool NeedsReplacing(QStringView character) {
  if (character.size() != 1) return true;
  const char16_t u = character[0].unicode();
  return u < 0x20 || u > 0xFF;
}

char ByteFor(QStringView character) {
  if (NeedsReplacing(character)) return kRefusedByte;
  return static_cast<char>(static_cast<unsigned char>(character[0].unicode()));
}

// The message for the user. It quotes the field's text, split at the error
// position; when a character had to be replaced for the evaluator, the quote
// is put back into the characters the user typed.
QString MessageFor(const std::string& message, const std::string& bytes, const QString& text) {
  const QString plain = QString::fromLatin1(message.data(), static_cast<qsizetype>(message.size()));
  const std::vector<QStringView> chars = CodePoints(text);
  bool replaced = false;
  for (QStringView c : chars) replaced = replaced || NeedsReplacing(c);
  if (!replaced) return plain;
  for (std::size_t k = 0; k <= bytes.size(); ++k) {
    const std::string quote = bytes.substr(0, k) + ">>" + bytes.substr(k);
    const std::size_t at = message.rfind(quote);
    if (at == std::string::npos) continue;
    QString out = QString::fromLatin1(message.data(), static_cast<qsizetype>(at));
    for (std::size_t i = 0; i < k; ++i) out += chars[i];
    out += QLatin1String(">>");
    for (std::size_t i = k; i < chars.size(); ++i) out += chars[i];
    const std::size_t rest = at + quote.size();
    out += QString::fromLatin1(message.data() + rest, static_cast<qsizetype>(message.size() - rest));
    return out;
  }
  return plain;
}

class BusyGuard {
 public:
  explicit BusyGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyGuard() { flag_ = false; }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

FieldBinder::FieldBinder(QObject* parent) : QObject(parent) {}

void FieldBinder::Attach(QLineEdit* field) {
  if (field == nullptr || IsAttached(field)) return;
  fields_.append(QPointer<QLineEdit>(field));
  field->installEventFilter(this);
}

void FieldBinder::Detach(QLineEdit* field) {
  if (field == nullptr) return;
  field->removeEventFilter(this);
  fields_.removeIf([field](const QPointer<QLineEdit>& p) { return p.isNull() || p == field; });
}

bool FieldBinder::IsAttached(const QLineEdit* field) const {
  for (const auto& p : fields_) {
    if (p == field) return true;
  }
  return false;
}

std::string FieldBinder::FieldBytes(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (QStringView c : CodePoints(text)) bytes.push_back(ByteFor(c));
  return bytes;
}

void FieldBinder::SetLowest(QLineEdit* field, float lowest, const QString& message) {
  lowest_.removeIf([field](const Lowest& l) { return l.field.isNull() || l.field == field; });
  lowest_.append({QPointer<QLineEdit>(field), lowest, message});
}

const FieldBinder::Lowest* FieldBinder::LowestOf(const QLineEdit* field) const {
  for (const Lowest& l : lowest_) {
    if (l.field == field) return &l;
  }
  return nullptr;
}

void FieldBinder::SetRule(QLineEdit* field, Rule rule) {
  rules_.append({QPointer<QLineEdit>(field), std::move(rule)});
}

const FieldBinder::Rule* FieldBinder::RuleOf(const QLineEdit* field) const {
  for (const auto& [f, rule] : rules_) {
    if (f == field) return &rule;
  }
  return nullptr;
}

bool FieldBinder::Evaluate(QLineEdit* field) {
  if (field == nullptr || busy_) return false;
  BusyGuard guard(busy_);
  QPointer<QLineEdit> target(field);
  const QString text = field->text();
  const std::string bytes = FieldBytes(text);
  const FieldEvaluation result = EvaluateFieldText(bytes);
  const Lowest* lowest = result.result != 0 ? LowestOf(field) : nullptr;
  if (lowest != nullptr && result.value < lowest->value) {
    Prompt().Message(lowest->message, MessageButtons::Ok, MessageIcon::Exclamation);
  } else if (result.result != 0) {
    QString shown = QString::fromLatin1(result.text.data(), static_cast<qsizetype>(result.text.size()));
    const Rule* rule = RuleOf(field);
    const Ruling ruling = rule != nullptr ? (*rule)(text, result.value, shown) : Ruling{shown, {}};
    if (ruling.refusal.isEmpty()) {
      field->setText(ruling.text);
      emit FieldAccepted(field, result.value);
      return true;
    }
    Prompt().Message(ruling.refusal, MessageButtons::Ok, MessageIcon::Exclamation);
  }
  if (lowest == nullptr && !result.message.empty()) {
    Prompt().Message(MessageFor(result.message, bytes, text), MessageButtons::Ok,
                     MessageIcon::Exclamation);
  }
  if (target) {
    target->setFocus(Qt::OtherFocusReason);
    emit FieldRefused(target);
  }
  return false;
}

bool FieldBinder::EvaluateAll() {
  if (busy_) return false;
  const QList<QPointer<QLineEdit>> fields = fields_;
  for (const auto& field : fields) {
    if (field.isNull() || !field->isEnabled() || !field->isVisibleTo(field->window())) continue;
    if (!Evaluate(field)) return false;
  }
  return true;
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusOut || busy_) return QObject::eventFilter(watched, event);
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (field == nullptr || !IsAttached(field)) return QObject::eventFilter(watched, event);

  // Leaving the window (another window activated, a menu popping up) is not
  // leaving the field.
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
  if (!field->isEnabled() || !field->window()->isVisible()) return false;

  // The field finishes its own focus-out first (cursor, selection), so that the
  // focus given back to it afterwards is not undone.
  QPointer<QLineEdit> target(field);
  static_cast<QObject*>(field)->event(event);
  if (target) Evaluate(target);
  return true;
}

}  // namespace qbx::shell
