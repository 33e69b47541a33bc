// The viewer window on the sample help file, offscreen: topics by context
// number and path, links, images, contents, index and search.
#include "platform/help/help_browser.h"
#include "platform/help/help_viewer.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

namespace qbx::help {
namespace {

// Drives the help window through its own widgets and checks which topic, text and list rows it
// ends up showing. Each fixture test gets a new window on the sample help file, exposed before the
// test body runs, since clicks and screen grabs need a laid-out page. Input goes in through the
// viewer's methods or as simulated keys and clicks on child widgets, which are found by object
// name, so renaming a widget breaks these tests. The decoding test at the end needs no window.
class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::unique_ptr<ChmFile> file = ChmFile::Open(QBX_HELP_SAMPLE_CHM);
    ASSERT_NE(file, nullptr);
    // The viewer takes over the opened file, so file is null after this line.
    viewer_ = new HelpViewer(std::move(file));
    viewer_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer_));
  }
  // GoogleTest runs TearDown even when SetUp has failed; viewer_ is then possibly still null,
  // which delete accepts.
  void TearDown() override { delete viewer_; }

  QString PageText() const { return viewer_->Browser()->toPlainText(); }
  template <typename T>
  T* Child(const char* name) const {
    T* w = viewer_->findChild<T*>(QString::fromLatin1(name));
    // ASSERT cannot be used in a function that returns a value, so a wrong name is recorded here
    // and the null pointer still goes back to the caller.
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static QStringList Texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // Clicks the link whose text is linkText in the page shown.
  void ClickLink(const QString& linkText) {
    HelpBrowser* browser = viewer_->Browser();
    // The search starts at the top of the page and ignores case, so linkText must not occur
    // earlier outside the link.
    QTextCursor cursor = browser->document()->find(linkText);
    // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_FALSE(cursor.isNull()) << linkText.toStdString();
    QTextCursor inside(browser->document());
    // Two characters into the text, the point to click lies on the link itself and not on its
    // edge. The link text therefore has to be longer than that.
    inside.setPosition(cursor.selectionStart() + 2);
    browser->ensureCursorVisible();
    browser->setTextCursor(inside);
    // This scrolls to the browser's own cursor, so the cursor has to be set first. The rectangle
    // below is in viewport coordinates and would be wrong if taken before the scrolling.
    browser->ensureCursorVisible();
    const QPoint at = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
  }

  HelpViewer* viewer_ = nullptr;
};

TEST_F(HelpViewerTest, OpensTopicsByContextNumberAndPath) {
  EXPECT_TRUE(viewer_->ShowContext(14));
  EXPECT_EQ(viewer_->CurrentTopic(), "/topics/drill.htm");
  EXPECT_TRUE(PageText().contains("Drill a bolt circle of holes."));
  EXPECT_EQ(viewer_->Browser()->documentTitle(), "Drilling");

  EXPECT_TRUE(viewer_->ShowContext(10100));
  EXPECT_TRUE(PageText().contains("Turn a diameter on the lathe."));

  EXPECT_TRUE(viewer_->ShowTopic("topics/MILL.htm"));
  // The path comes back in the spelling stored in the file, not as it was typed.
  EXPECT_EQ(viewer_->CurrentTopic(), "/topics/mill.htm");
  EXPECT_TRUE(viewer_->ShowTopic("/topics/drill.htm#depth"));
  EXPECT_EQ(viewer_->Browser()->source().fragment(), "depth");
  EXPECT_TRUE(viewer_->ShowTopic(""));  // the default topic
  EXPECT_EQ(viewer_->CurrentTopic(), "/intro.htm");
  EXPECT_EQ(viewer_->windowTitle(), "Sample Help");
  // The title of the window type replaces the title of the help file.
  viewer_->SetWindowType("Main");
  EXPECT_EQ(viewer_->windowTitle(), "Sample Help Viewer");
}

TEST_F(HelpViewerTest, TopicsNotInTheFileShowANote) {
  EXPECT_FALSE(viewer_->ShowContext(99));
  // After a failed request no topic counts as current, although the page shows a note.
  EXPECT_EQ(viewer_->CurrentTopic(), "");
  EXPECT_TRUE(PageText().contains("no topic for the help context number 99")) << PageText().toStdString();
  EXPECT_FALSE(viewer_->ShowTopic("topics/none.htm"));
  // The note names the resolved path, with the leading "/" that the request did not have.
  EXPECT_TRUE(PageText().contains("The page /topics/none.htm is not in this help file."));
  // A note does not stop the next topic.
  EXPECT_TRUE(viewer_->ShowContext(14));
  EXPECT_TRUE(PageText().contains("Drill a bolt circle"));
}

TEST_F(HelpViewerTest, LinkClicksLoadTheLinkedTopicAndBackReturns) {
  viewer_->ShowContext(14);
  ClickLink("Milling a pocket");
  EXPECT_EQ(viewer_->CurrentTopic(), "/topics/mill.htm");
  EXPECT_TRUE(PageText().contains("Mill a pocket with a flat end mill."));
  // The contents follow the topic shown.
  auto* tree = Child<QTreeWidget>("ContentsTree");
  ASSERT_NE(tree->currentItem(), nullptr);
  EXPECT_EQ(tree->currentItem()->text(0), "Milling");

  Child<QToolButton>("BackButton")->click();
  EXPECT_EQ(viewer_->CurrentTopic(), "/topics/drill.htm");
  ClickLink("introduction");  // "../intro.htm"
  EXPECT_EQ(viewer_->CurrentTopic(), "/intro.htm");
  // This link resolves only if the base moved to the root with the intro page. From /topics it
  // would lead to "/topics/topics/drill.htm".
  ClickLink("Drilling");  // "topics/drill.htm" from the root
  EXPECT_EQ(viewer_->CurrentTopic(), "/topics/drill.htm");
}

TEST_F(HelpViewerTest, ImagesInsideTheFileAreShown) {
  viewer_->ShowContext(14);
  // The address is relative to the topic shown, so the drill topic has to be open before this
  // call.
  const QVariant image = viewer_->Browser()->loadResource(QTextDocument::ImageResource, QUrl("../images/dot.png"));
  EXPECT_FALSE(QImage::fromData(image.toByteArray()).isNull());
  QApplication::processEvents();
  // In this format each pixel has full alpha, so it can be compared directly with qRgb.
  const QImage shot = viewer_->Browser()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int red = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if (shot.pixel(x, y) == qRgb(255, 0, 0)) ++red;
    }
  }
  // The image has 144 pixels at its full size, so the limit of 100 allows for some that are
  // covered or blended.
  EXPECT_GE(red, 100) << "the 12x12 red image of the page is not drawn";
  // Setting the variable saves a picture of the window for viewing; it does not affect the result.
  if (const char* path = std::getenv("QBX_HELP_SCREENSHOT")) viewer_->grab().save(QString::fromLocal8Bit(path));
}

TEST_F(HelpViewerTest, SearchListsExactlyTheTopicsWithAllWords) {
  viewer_->ShowTab(HelpViewer::SearchTab);
  auto* text = Child<QLineEdit>("SearchText");
  auto* results = Child<QListWidget>("SearchResults");
  QTest::keyClicks(text, "Spindle SPEED");
  Child<QPushButton>("SearchButton")->click();
  // The list shows topic titles, where TopicSearch returns paths.
  EXPECT_EQ(Texts(results), (QStringList{"Drilling", "Milling"}));
  EXPECT_EQ(Child<QLabel>("SearchStatus")->text(), "Topics found: 2");

  text->clear();
  QTest::keyClicks(text, "feed spindle");
  // The Return key in the text field has to do the same as the Search button.
  QTest::keyClick(text, Qt::Key_Return);
  EXPECT_EQ(Texts(results), QStringList{"Milling"});
  // The test selects no row, so Display has to work with the hit that the search itself left
  // chosen.
  Child<QPushButton>("SearchDisplay")->click();
  EXPECT_EQ(viewer_->CurrentTopic(), "/topics/mill.htm");

  viewer_->Search("spindle lathe");
  EXPECT_EQ(results->count(), 0);
  EXPECT_EQ(Child<QLabel>("SearchStatus")->text(), "No topics found.");
}

TEST_F(HelpViewerTest, ContentsAndIndexOpenTheirTopics) {
  auto* tree = Child<QTreeWidget>("ContentsTree");
  // The three entries of level 0 are Introduction, Cycles and Turning; the two of level 1 become
  // children of Cycles.
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  QTreeWidgetItem* cycles = tree->topLevelItem(1);
  EXPECT_EQ(cycles->text(0), "Cycles");
  ASSERT_EQ(cycles->childCount(), 2);
  tree->setCurrentItem(cycles->child(1));
  // Changing the current item does not send itemActivated, so the signal is sent by hand in place
  // of a double click or Return.
  emit tree->itemActivated(cycles->child(1), 0);
  EXPECT_EQ(viewer_->CurrentTopic(), "/topics/mill.htm");

  viewer_->ShowTab(HelpViewer::IndexTab);
  auto* tabs = Child<QTabWidget>("NavigationTabs");
  EXPECT_EQ(tabs->currentIndex(), HelpViewer::IndexTab);
  auto* list = Child<QListWidget>("IndexList");
  EXPECT_EQ(list->count(), 5);
  // Typing moves the list to an entry that begins with the letters, whatever their case.
  QTest::keyClicks(Child<QLineEdit>("IndexText"), "SPIN");
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text(), "spindle speed");
  Child<QPushButton>("IndexDisplay")->click();
  // "spindle speed" leads to two topics, and Display opens the drill topic.
  EXPECT_EQ(viewer_->CurrentTopic(), "/topics/drill.htm");

  // Letters no entry starts with: the entry of the first letters is let go.
  Child<QLineEdit>("IndexText")->clear();
  QTest::keyClicks(Child<QLineEdit>("IndexText"), "dep");
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text(), "depth");
  // The field now holds "depot", which no entry begins with, so the earlier match on "dep" must
  // not stay selected.
  QTest::keyClicks(Child<QLineEdit>("IndexText"), "ot");
  EXPECT_EQ(list->currentItem(), nullptr);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  Child<QPushButton>("IndexDisplay")->click();
  EXPECT_EQ(viewer_->CurrentTopic(), "/topics/drill.htm");  // nothing else shown

  // Keywords are split at ";", trimmed and matched without regard to case, and the unknown "none"
  // adds nothing. The result does not follow the order asked: "Pocket" was named first, but its
  // topic comes second.
  EXPECT_EQ(viewer_->KeywordTopics(" Pocket ;depth;none"),
            (std::vector<std::string>{"/topics/drill.htm#depth", "/topics/mill.htm"}));
}

TEST(HelpBrowserText, DecodesPagesByTheirDeclaredEncoding) {
  EXPECT_EQ(DecodeHtml("<p>10\xC2\xB0</p>"), QString::fromUtf8("<p>10\xC2\xB0</p>"));
  // A lone B0 byte is not valid UTF-8, so the page is read in a one-byte encoding, where B0 is the
  // degree sign.
  EXPECT_EQ(DecodeHtml("<p>10\xB0</p>"), QString::fromUtf8("<p>10\xC2\xB0</p>"));  // not UTF-8
  EXPECT_EQ(DecodeHtml("<meta charset=\"iso-8859-1\"><p>\xD8</p>"),
            QString::fromUtf8("<meta charset=\"iso-8859-1\"><p>\xC3\x98</p>"));
  // In windows-1252 the bytes 93 and 94 are curly quotes, while in ISO-8859-1 they are control
  // characters. The last three characters are the two quotes and the "q" between them.
  EXPECT_EQ(DecodeHtml("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\x93q\x94")
                .right(3),
            QString::fromUtf8("\xE2\x80\x9Cq\xE2\x80\x9D"));
}

}  // namespace
}  // namespace qbx::help
