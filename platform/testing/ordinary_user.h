#pragma once
// Tests of what a user may and may not write. Root writes anywhere, and CI
// runs as root: there the test runs again in a child process of the same
// test program as the user "nobody" (setpriv, util-linux), and its outcome is
// the child's. As any other user the test runs where it is.
//
//   TEST(Save, RefusesAProtectedFile) {
//     QBX_RUN_AS_ORDINARY_USER();
//     ...  // runs as a user who is not root
//   }
//
// The test is skipped, saying why, only when this machine has no such user.
#include <gtest/gtest.h>

#include <string>

namespace qbx::tests {

enum class OrdinaryUserRun {
  kHere,     // not root: the test body runs in this process
  kInChild,  // root: the body ran in a child as nobody (its failures reported)
  kNoUser,   // root, and no user "nobody" to run it as
};

// Runs the current test as nobody when this process is root.
OrdinaryUserRun RunCurrentTestAsOrdinaryUser();

}  // namespace qbx::tests

#define QBX_RUN_AS_ORDINARY_USER()                                                            \
  do {                                                                                         \
    const ::qbx::tests::OrdinaryUserRun qbxRun = ::qbx::tests::RunCurrentTestAsOrdinaryUser(); \
    if (qbxRun == ::qbx::tests::OrdinaryUserRun::kNoUser)                                      \
      GTEST_SKIP() << "running as root and this machine has no user \"nobody\" to test as";   \
    if (qbxRun == ::qbx::tests::OrdinaryUserRun::kInChild) return;                             \
  } while (false)
