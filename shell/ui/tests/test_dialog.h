/*
 * A ready-made DialogBase for tests, whose constructor makes the widgets, lays them out and wires
 * the buttons to the base's slots. The widgets are children of the dialog and die with it, so the
 * public pointers are valid only while it lives.
 */
#pragma once
// A small dialog on the dialog base: two numeric fields, OK (the default
// button), Cancel and Help.
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui/dialog_base.h"
#include "shell/ui/field_binder.h"

namespace qbx::shell::testing {

class TestDialog : public DialogBase {
 public:
  TestDialog() {
    a = new QLineEdit(this);
    a->setObjectName("A");
    b = new QLineEdit(this);
    b->setObjectName("B");
    ok = new QPushButton("OK", this);
    ok->setDefault(true);
    cancel = new QPushButton("Cancel", this);
    // A push button in a QDialog is auto-default unless told otherwise, and would take Enter from
    // OK while focused.
    cancel->setAutoDefault(false);
    help = new QPushButton("Help", this);
    help->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b),
                       static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel),
                       static_cast<QWidget*>(help)}) {
      layout->addWidget(w);
    }
    connect(ok, &QPushButton::clicked, this, &DialogBase::Ok);
    connect(cancel, &QPushButton::clicked, this, &DialogBase::Cancel);
    connect(help, &QPushButton::clicked, this, &DialogBase::HelpRequested);
    SetHelpContext(123);
  }

  // The constructor leaves the fields unattached; a test that needs them bound calls this itself.
  void BindFields() {
    Fields().Attach(a);
    Fields().Attach(b);
  }

  QLineEdit* a;
  QLineEdit* b;
  QPushButton* ok;
  QPushButton* cancel;
  QPushButton* help;
};

}  // namespace qbx::shell::testing
