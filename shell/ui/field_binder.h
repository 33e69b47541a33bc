#pragma once
// Numeric fields that take expressions. A bound QLineEdit is evaluated when it
// loses the focus: a valid expression is replaced by its value ("2*3" becomes
// "6.0"); a refused one shows the evaluator's message (exclamation icon, OK,
// the program's title) and takes the focus back; an empty field takes the
// focus back without a message. So a field cannot be left empty or invalid.
//
// Return in a field presses the dialog's default button without a focus
// change: the dialog's OK calls EvaluateAll first, so it never reads a text
// that was not evaluated.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>
#include <utility>

class QLineEdit;

namespace qbx::shell {

class FieldBinder : public QObject {
  Q_OBJECT

 public:
  explicit FieldBinder(QObject* parent = nullptr);

  void Attach(QLineEdit* field);
  void Detach(QLineEdit* field);
  bool IsAttached(const QLineEdit* field) const;

  // A value below lowest is refused too, with the message given (shown as the
  // evaluator's messages are), and the field takes the focus back.
  void SetLowest(QLineEdit* field, float lowest, const QString& message);

  // A field's own rule over an accepted evaluation, run before its text is
  // written: given the text as typed, the value and the evaluated text, it
  // answers the text to show, or a message that refuses the field as the
  // evaluator's messages do (the focus back on the field).
  struct Ruling {
    QString text;
    QString refusal;  // empty: accepted with text
  };
  using Rule = std::function<Ruling(const QString& typed, float value, const QString& evaluated)>;
  void SetRule(QLineEdit* field, Rule rule);

  // Evaluates field now, as its focus-out would; true when it was accepted.
  bool Evaluate(QLineEdit* field);

  // Evaluates every attached field that is enabled and not hidden, in the
  // order they were attached; stops at the first refused field, which gets the
  // focus, and returns false. A disabled or hidden field is passed over.
  bool EvaluateAll();

  // The 8-bit text the evaluator receives for a field's text: one byte for each
  // character, Latin-1; a character outside Latin-1, or a control character,
  // becomes a byte the evaluator refuses, so it is reported as an illegal
  // character at its own position instead of being lost or misread.
  static std::string FieldBytes(const QString& text);

 signals:
  // A field was evaluated and now holds the value's text.
  void FieldAccepted(QLineEdit* field, float value);
  // A field was refused and has the focus again.
  void FieldRefused(QLineEdit* field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Lowest {
    QPointer<QLineEdit> field;
    float value;
    QString message;
  };
  const Lowest* LowestOf(const QLineEdit* field) const;
  const Rule* RuleOf(const QLineEdit* field) const;

  QList<QPointer<QLineEdit>> fields_;
  QList<Lowest> lowest_;
  QList<std::pair<QPointer<QLineEdit>, Rule>> rules_;
  // Set while a field is being evaluated: the message box and the focus
  // returned to the field make other fields lose the focus meanwhile, and
  // those focus changes are not the user's.
  bool busy_ = false;
};

}  // namespace qbx::shell
