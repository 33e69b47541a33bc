// geom-script: runs the geometry window's core commands from a script, with
// scripted answers in place of the window, for tests and checks.
//
//   geom-script [SCRIPT]      (standard input without SCRIPT)
//
// One command a line, text in the locale's encoding (UTF-8); "#" starts a
// comment. Words are split on blanks; a
// double-quoted stretch keeps its blanks and "#" (Text="a b", "" for a quote). Each message box is written as a
// line "MESSAGE: text" on standard output, the opening of the post window as
// "POST WINDOW". A bad command goes to standard
// error and ends the run with status 1. A message box that offers a choice
// (Yes/No, Yes/No/Cancel, OK/Cancel) takes the next answer line; without one
// its text goes to standard error and the run ends with status 3.
//
//   mode mill|lathe inch|metric   the window's load resets for that machine
//   open PATH                     ClearAll, then read the geometry file
//   append PATH                   append the entities of an entity-only file
//   save PATH                     write the geometry file
//   dxf PATH                      File > Export DXF, PATH as the dialog's answer
//   answer yes|no|cancel|ok       the answer to the next message box that
//                                 offers a choice
//   file PATH|cancel              the next file dialog's answer
//   extents                       View Extents' box into the view window
//   dump                          one line per used slot
//   state                         the drawing's and the view's values, name=value
//   picture W H                   the picture's size in pixels (fits the view)
//   click X Y [left|right|middle] press and release at a world point; a
//                                 pending wait (pickentity) takes it
//   drag X1 Y1 X2 Y2              press, move, release (a zoom when armed)
//   esc                           Esc, for the next wait
//   key C                         a key typed during the next wait
//   move X Y                      a mouse move: prints the readout
//   scroll h|v V                  a scroll bar's value
//   run NAME                      a window command by its control name:
//                                 mnuzoom, mnuprevious, mnuextents,
//                                 mnuredraw and every command of the
//                                 window's command table
//   dialog ok|cancel [Control=text ...] [Control ...]
//                                 the answer to the next dialog: types text
//                                 into fields, chooses options or presses a
//                                 button, then OK or Cancel; a text entity's
//                                 text with a character beyond Latin-1 is
//                                 refused with the window's message and the
//                                 dialog given up
//   entity KIND X1 Y1 R X2 Y2 A1 A2  adds a point, line or arc (AddEntity)
//   clear                         frees every entity slot
//   pickentity                    one PickEntity on the queued input: the
//                                 slot or "none"
//   view                          ViewWindow, PreviousWindow, VisibleWindow
//   folder PATH                   the current folder (where NCCODE.DAT goes)
//   caption                       the window's title as the commands set it
//   printer PDF [copies N] [portrait|landscape]
//                                 the answer to the next print dialog: the
//                                 job is written to the PDF file PDF
//   results                       the text last put into the results window
#include <charconv>
#include <optional>
#include <utility>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/program_state.h"
#include "geometry/core/command_groups.h"
#include "geometry/core/command_table.h"
#include "geometry/core/dxf_export.h"
#include "geometry/core/geometry_file.h"
#include "geometry/core/helpers.h"
#include "geometry/core/drawing.h"
#include "geometry/core/picture_events.h"
#include "geometry/core/scripted_window.h"
#include "geometry/core/tables.h"
#include "geometry/core/toolpath_commands.h"
#include "shell/core/command_registry.h"
#include "geometry/core/view.h"
#include "geometry/core/waits.h"
#include "geometry/ui/print_command.h"
#include "platform/files/atomic_file.h"
#include "platform/typed/typed_text.h"

namespace {

using namespace qbx::geometry;

// The dialog field whose text the window keeps in Latin-1 (a text entity's
// text); every other field keeps the text as typed.
constexpr std::string_view kLatin1Field = "edittext";

std::string Shortest(float v) {
  char buffer[48];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  (void)ec;
  return std::string(buffer, end);
}

void Dump(const Drawing& d) {
  std::string out;
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const Entity& e = d.Entities[slot];
    if (!e.Used()) continue;
    out += "E " + std::to_string(slot) + ' ' + std::to_string(e.Kind) + ' ' +
           std::to_string(e.Color) + ' ' + std::to_string(e.Layer) + ' ' + std::to_string(e.Mark);
    for (const float* v = &e.X1; v <= &e.A2; ++v) out += ' ' + Shortest(*v);
    out += " \"" + e.FontName + "\" \"" + e.Text + "\"\n";
  }
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    const ToolMotion& m = d.ToolMotions[slot];
    if (!m.Used()) continue;
    out += "M " + std::to_string(slot) + ' ' + std::to_string(m.Kind) + ' ' +
           std::to_string(m.Color) + ' ' + std::to_string(m.Layer) + ' ' + std::to_string(m.Mark);
    for (const float* v = &m.P1; v <= &m.Feed; ++v) out += ' ' + Shortest(*v);
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

void State(const Drawing& d, const WindowView& view) {
  const DrawingState& s = d.State;
  auto f = [](const char* name, float v) { std::printf("%s=%s\n", name, Shortest(v).c_str()); };
  auto i = [](const char* name, long v) { std::printf("%s=%ld\n", name, v); };
  // Flags print as the script files have always shown them: -1 set, 0 clear.
  auto flag = [&i](const char* name, bool v) { i(name, v ? -1 : 0); };
  f("ViewWindow.XMin", view.ViewWindow.XMin);
  f("ViewWindow.XMax", view.ViewWindow.XMax);
  f("ViewWindow.YMin", view.ViewWindow.YMin);
  f("ViewWindow.YMax", view.ViewWindow.YMax);
  f("PreviousWindow.XMin", view.PreviousWindow.XMin);
  f("PreviousWindow.XMax", view.PreviousWindow.XMax);
  f("PreviousWindow.YMin", view.PreviousWindow.YMin);
  f("PreviousWindow.YMax", view.PreviousWindow.YMax);
  std::printf("CurrentFileName=%s\n", s.CurrentFileName.c_str());
  flag("Modified", s.Modified);
  i("LastEntitySlot", s.LastEntitySlot);
  flag("ZoomMode", view.ZoomMode);
  flag("RubberLine", view.RubberLine);
  flag("RubberCircle", view.RubberCircle);
  f("ToolX", s.ToolX);
  f("ToolY", s.ToolY);
  f("ToolZ", s.ToolZ);
  f("ToolDiameter", s.ToolDiameter);
  f("ToolRadius", s.ToolRadius);
  f("StockAllowance", s.StockAllowance);
  f("FeedRate", s.FeedRate);
  i("MachiningMode", s.MachiningMode);
  f("LastDistance", s.LastDistance);
  f("LastAngle", s.LastAngle);
  f("LastRadius", s.LastRadius);
  i("EntityLayer", s.EntityLayer);
  i("MotionLayer", s.MotionLayer);
  flag("LatheMode", TheChoices().LatheMode);
  flag("MetricUnits", qbx::shell::Program().MetricUnits);
  i("LatheComp", s.LatheComp);
  f("ZClear", s.ZClear);
  f("ZDepth", s.ZDepth);
  i("ShowTool", s.ShowTool);
  i("SpindleUp", s.SpindleUp);
  f("PickAperture", s.PickAperture);
}

bool ParseFloat(const std::string& text, float& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

void PrintView(const WindowView& view) {
  const WorldWindow& v = view.ViewWindow;
  const WorldWindow& p = view.PreviousWindow;
  const VisibleRect& r = view.VisibleWindow;
  std::printf("ViewWindow %s %s %s %s\n", Shortest(v.XMin).c_str(), Shortest(v.XMax).c_str(),
              Shortest(v.YMin).c_str(), Shortest(v.YMax).c_str());
  std::printf("PreviousWindow %s %s %s %s\n", Shortest(p.XMin).c_str(), Shortest(p.XMax).c_str(),
              Shortest(p.YMin).c_str(), Shortest(p.YMax).c_str());
  std::printf("VisibleWindow %s %s %s %s\n", Shortest(r.Left).c_str(), Shortest(r.Right).c_str(),
              Shortest(r.Bottom).c_str(), Shortest(r.Top).c_str());
}

// Where the comment of a line starts: its first "#" outside double quotes.
std::size_t CommentStart(const std::string& line) {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    else if (line[i] == '#' && !quoted) return i;
  }
  return std::string::npos;
}

// Words split on blanks; a double-quoted stretch keeps its blanks and loses
// its quotes (Text="two words" is one word, Text=""); "" inside quotes is one
// quote character.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string w;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        w += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        w += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      if (inWord) words.push_back(std::move(w));
      w.clear();
      inWord = false;
    } else {
      w += c;
      inWord = true;
    }
  }
  if (quoted) throw std::runtime_error("unmatched double quote");
  if (inWord) words.push_back(std::move(w));
  return words;
}

// The rest of the line after the command word: a path may hold blanks.
std::string Argument(const std::string& line, const std::string& command) {
  std::size_t at = line.find(command) + command.size();
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  std::size_t end = line.size();
  while (end > at && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) --end;
  return line.substr(at, end - at);
}

// Everything the verbs of one run share: the drawing, the scripted window and
// its answers, and the picture the view is fitted into.
struct Session {
  Drawing& drawing = TheDrawing();
  qbx::shell::ScriptedAnswers answers;
  ScriptedWindow window{answers};
  WindowView& view = window.View();
  PictureScale scale;
  int pictureWidth = 800, pictureHeight = 600;
  // Redraws go to a target that only counts, as the picture would get them.
  struct CountingTarget : DrawingTarget {
    float width = 10;
    float ScaleWidth() const override { return width; }
    void SetColor(int) override {}
    void SetLineStyle(LineStyle) override {}
    void Line(float, float, float, float) override {}
    void MoveTo(float, float) override {}
  } counting;
  std::optional<ScriptPrintAnswer> printAnswer;

  void Redraw() {
    UpdateClipBounds(view, scale);
    counting.width = static_cast<float>(scale.width);
    DrawAll(drawing, counting);
  }
  void Fit() {
    FitViewOrFallBack(view, scale, pictureWidth, pictureHeight, window);
    Redraw();
  }
};

// Connects the window's answers, hooks and seams to the run's output.
void Install(Session& s) {
  ScriptedWindow& window = s.window;
  window.SetRecordDraws(false);
  s.answers.OnMessage([](const std::string& text) {
    std::printf("MESSAGE: %s\n", text.c_str());
    std::fflush(stdout);
  });
  // A question that no answer line answers ends the run: nothing is assumed
  // for the user.
  s.answers.OnUnansweredChoice([](const std::string& text) {
    std::fprintf(stderr, "geom-script: unanswered question (no answer line): %s\n", text.c_str());
    std::fflush(nullptr);
    std::_Exit(3);
  });

  // The drilling parameters dialog answers from the queued dialog answers.
  qbx::shell::SetDrillingDialogHook([&window] { return AskDrillingParameters(window); });
  // The post window, when a command opens it, is a line of output.
  qbx::shell::RegisterOpener(qbx::shell::kPostWindowOpener, [] {
    std::printf("POST WINDOW\n");
    std::fflush(stdout);
  });

  window.OnPrint([&s](const Drawing& d, bool gdp) {
    if (!s.printAnswer) return;  // no answer: the printer dialog is cancelled
    const ScriptPrintAnswer answer = *std::exchange(s.printAnswer, std::nullopt);
    PrintForScript(d, answer, gdp, s.window);
    UpdateClipBounds(s.view, s.scale);
  });
  window.OnRedraw([&s](bool fitFirst) {
    if (fitFirst) s.Fit();
    else s.Redraw();
  });
}

// One script line: its words and the rest of the line after the verb.
struct Command {
  const std::vector<std::string>& w;
  const std::string& arg;
};

// What went wrong with a line (written after its number), or nothing.
using Failure = std::optional<std::string>;

// --- The drawing's machine and files ---

Failure Mode(Session& s, const Command& c) {
  const std::vector<std::string>& w = c.w;
  if (w.size() != 3 || (w[1] != "mill" && w[1] != "lathe") ||
      (w[2] != "inch" && w[2] != "metric")) {
    return "usage: mode mill|lathe inch|metric";
  }
  TheChoices().LatheMode = w[1] == "lathe";
  qbx::shell::Program().MetricUnits = w[2] == "metric";
  ResetForWindowLoad(s.drawing);
  ResetView(s.view);
  return {};
}

// open, append, save and dxf: the verb, then a path.
Failure FileCommand(Session& s, const Command& c) {
  const std::string& cmd = c.w[0];
  const std::string& arg = c.arg;
  if (arg.empty()) return cmd + " needs a path";
  if (cmd == "open") {
    ClearAll(s.drawing);
    ResetView(s.view);
    ReadGeometryFile(s.drawing, s.window, arg);
  } else if (cmd == "append") {
    AppendEntityFile(s.drawing, s.window, arg);
  } else if (cmd == "save") {
    std::string path = arg;
    WriteGeometryFile(s.drawing, s.window, path);
  } else {
    s.answers.AnswerNextFile(arg);
    ExportDxfCommand(s.drawing, s.window);
  }
  return {};
}

Failure Folder(Session&, const Command& c) {
  if (c.arg.empty()) return "usage: folder PATH";
  std::filesystem::current_path(c.arg);
  return {};
}

// --- Answers queued for the questions and dialogs to come ---

Failure Answer(Session& s, const Command& c) {
  const std::vector<std::string>& w = c.w;
  if (w.size() != 2) return "usage: answer yes|no|cancel|ok";
  if (w[1] == "yes")
    s.answers.QueueMessage(qbx::shell::MessageAnswer::Yes);
  else if (w[1] == "no")
    s.answers.QueueMessage(qbx::shell::MessageAnswer::No);
  else if (w[1] == "cancel")
    s.answers.QueueMessage(qbx::shell::MessageAnswer::Cancel);
  else if (w[1] == "ok")
    s.answers.QueueMessage(qbx::shell::MessageAnswer::Ok);
  else return "usage: answer yes|no|cancel|ok";
  return {};
}

Failure FileAnswer(Session& s, const Command& c) {
  if (c.arg.empty()) return "usage: file PATH|cancel";
  if (c.arg == "cancel")
    s.answers.QueueFile(std::nullopt);
  else
    s.answers.QueueFile(c.arg);
  return {};
}

Failure DialogAnswer(Session& s, const Command& c) {
  const std::vector<std::string>& w = c.w;
  if (w.size() < 2 || (w[1] != "ok" && w[1] != "cancel")) {
    return "usage: dialog ok|cancel [Control=text ...] [Control ...]";
  }
  ScriptedWindow::DialogAnswer answer;
  answer.ok = w[1] == "ok";
  for (std::size_t i = 2; i < w.size(); ++i) {
    const std::size_t eq = w[i].find('=');
    if (eq == std::string::npos) {
      answer.settings.push_back({w[i], std::nullopt});
    } else if (w[i].compare(0, eq, kLatin1Field) == 0) {
      // The text of a text entity is kept in one byte a character: the
      // window refuses any other character, and the dialog is given up.
      const std::optional<qbx::typed::Latin1Text> text = qbx::typed::ToLatin1(w[i].substr(eq + 1));
      if (!text->Fits()) {
        std::printf("MESSAGE: The character \"%s\" cannot be kept in a geometry file\n",
                    text->refused.c_str());
        answer = ScriptedWindow::DialogAnswer{false, {}};
        break;
      }
      answer.settings.push_back({w[i].substr(0, eq), text->bytes});
    } else {
      answer.settings.push_back({w[i].substr(0, eq), w[i].substr(eq + 1)});
    }
  }
  s.window.QueueDialog(std::move(answer));
  return {};
}

Failure PrinterAnswer(Session& s, const Command& c) {
  const std::vector<std::string>& w = c.w;
  ScriptPrintAnswer answer;
  bool ok = w.size() >= 2;
  if (ok) answer.pdfPath = w[1];
  for (std::size_t i = 2; ok && i < w.size(); ++i) {
    if (w[i] == "copies" && i + 1 < w.size()) answer.copies = std::atoi(w[++i].c_str());
    else if (w[i] == "landscape") answer.landscape = true;
    else if (w[i] != "portrait") ok = false;
  }
  if (!ok) return "usage: printer PDF [copies N] [portrait|landscape]";
  s.printAnswer = answer;
  return {};
}

// --- The picture: its size, the mouse, the keys and the scroll bars ---

Failure Picture(Session& s, const Command& c) {
  const std::vector<std::string>& w = c.w;
  const int wNew = w.size() == 3 ? std::atoi(w[1].c_str()) : 0;
  const int hNew = w.size() == 3 ? std::atoi(w[2].c_str()) : 0;
  if (wNew < 1 || hNew < 1 || wNew > 100000 || hNew > 100000) {
    return "usage: picture W H (pixels, 1 to 100000)";
  }
  s.pictureWidth = wNew;
  s.pictureHeight = hNew;
  s.Fit();
  return {};
}

// The world point X Y of a line of at most `most` words.
bool ParsePoint(const Command& c, std::size_t most, float& x, float& y) {
  const std::vector<std::string>& w = c.w;
  return w.size() >= 3 && w.size() <= most && ParseFloat(w[1], x) && ParseFloat(w[2], y);
}

Failure Move(Session& s, const Command& c) {
  float x = 0, y = 0;
  if (!ParsePoint(c, 3, x, y)) return "usage: move X Y";
  if (MouseMove(s.view, x, y) || InsideVisible(s.view, x, y)) {
    std::string text = Readout(s.drawing.State, x, y, TheChoices().LatheMode,
                               qbx::shell::Program().MetricUnits);
    std::string shown;
    for (char ch : text) if (ch != '\r') shown += ch == '\n' ? '|' : ch;
    text = shown;
    std::printf("DRO: %s\n", text.c_str());
  } else {
    std::printf("DRO: (outside)\n");
  }
  return {};
}

Failure Click(Session& s, const Command& c) {
  const std::vector<std::string>& w = c.w;
  float x = 0, y = 0;
  if (!ParsePoint(c, 4, x, y)) return "usage: click X Y [left|right|middle]";
  int button = 0;
  if (w.size() == 4) {
    if (w[3] == "right") button = 1;
    else if (w[3] == "middle") button = 2;
    else if (w[3] != "left") return "usage: click X Y [left|right|middle]";
  }
  if (s.view.ZoomMode) {
    const MouseButton b = button == 1 ? MouseButton::Right
                          : button == 2 ? MouseButton::Middle : MouseButton::Left;
    MousePress(s.view, b, x, y);
    if (MouseRelease(s.view, b, x, y).zoomed) s.Fit();
    ResetPrompt(s.window);
  } else {
    s.window.QueueInput({ScriptedWindow::Input::Click, x, y, button});
  }
  return {};
}

Failure Drag(Session& s, const Command& c) {
  const std::vector<std::string>& w = c.w;
  float v[4];
  if (w.size() != 5) return "usage: drag X1 Y1 X2 Y2";
  for (int k = 0; k < 4; ++k) {
    if (!ParseFloat(w[k + 1], v[k])) return "usage: drag X1 Y1 X2 Y2";
  }
  MousePress(s.view, MouseButton::Left, v[0], v[1]);
  MouseMove(s.view, v[2], v[3]);
  const EventOutcome out = MouseRelease(s.view, MouseButton::Left, v[2], v[3]);
  if (out.restorePen) ResetPrompt(s.window);
  if (out.zoomed) s.Fit();
  return {};
}

Failure Esc(Session& s, const Command&) {
  s.window.QueueInput({ScriptedWindow::Input::Esc});
  return {};
}

Failure Key(Session& s, const Command& c) {
  const std::vector<std::string>& w = c.w;
  const std::u16string key = w.size() == 2 ? *qbx::typed::Decode(w[1]) : std::u16string();
  if (key.size() != 1) return "usage: key C";
  s.window.QueueInput({ScriptedWindow::Input::Key, 0, 0, 0, static_cast<int>(key[0])});
  return {};
}

Failure Scroll(Session& s, const Command& c) {
  const std::vector<std::string>& w = c.w;
  const int value = w.size() == 3 ? std::atoi(w[2].c_str()) : 1000;
  if (w.size() != 3 || (w[1] != "h" && w[1] != "v") || value < -100 || value > 100) {
    return "usage: scroll h|v V (-100 to 100)";
  }
  if (w[1] == "h") PanHorizontal(s.view, s.scale, value);
  else PanVertical(s.view, s.scale, value);
  s.Redraw();
  return {};
}

// --- Entities and the window's commands ---

Failure AddEntityCommand(Session& s, const Command& c) {
  const std::vector<std::string>& w = c.w;
  float v[7];
  bool good = w.size() == 9 && (w[1] == "1" || w[1] == "2" || w[1] == "3");
  for (int k = 0; good && k < 7; ++k) good = ParseFloat(w[k + 2], v[k]);
  if (!good) return "usage: entity 1|2|3 X1 Y1 R X2 Y2 A1 A2";
  Entity e;
  e.Kind = static_cast<int16_t>(w[1][0] - '0');
  e.Color = qbx::shell::Program().EntityColor;
  e.X1 = v[0], e.Y1 = v[1], e.R = v[2], e.X2 = v[3], e.Y2 = v[4], e.A1 = v[5], e.A2 = v[6];
  AddEntity(s.drawing, s.window, e);
  return {};
}

Failure Clear(Session& s, const Command&) {
  for (int slot = 1; slot <= kTableSlots; ++slot) {
    if (s.drawing.Entities[slot].Used()) s.drawing.Entities[slot] = Entity();
  }
  return {};
}

Failure Run(Session& s, const Command& c) {
  const std::vector<std::string>& w = c.w;
  if (w.size() != 2) return "usage: run NAME";
  if (w[1] == "mnuzoom") {
    ViewZoom(s.window);
  } else if (w[1] == "mnuprevious") {
    ViewPrevious(s.scale, s.window);
    s.Redraw();
  } else if (w[1] == "mnuextents") {
    ViewExtents(s.drawing, s.scale, s.window);
    s.Redraw();
  } else if (w[1] == "mnuredraw") {
    s.Redraw();
  } else if (const GeomCommand* command = GeometryCommands().Find(w[1])) {
    (*command)(s.drawing, s.window);
  } else {
    return "no window command \"" + w[1] + "\"";
  }
  return {};
}

Failure PickEntityCommand(Session& s, const Command&) {
  int slot = 0;
  if (PickEntity(s.drawing, s.window, slot)) std::printf("pick %d\n", slot);
  else std::printf("pick none\n");
  return {};
}

// --- What the run shows of the drawing, the view and the window ---

Failure Extents(Session& s, const Command&) {
  WorldWindow& v = s.view.ViewWindow;
  ComputeExtents(s.drawing, v.XMax, v.YMax, v.XMin, v.YMin);
  std::printf("extents %s %s %s %s\n", Shortest(v.XMin).c_str(), Shortest(v.XMax).c_str(),
              Shortest(v.YMin).c_str(), Shortest(v.YMax).c_str());
  return {};
}

Failure DumpCommand(Session& s, const Command&) {
  Dump(s.drawing);
  return {};
}

Failure StateCommand(Session& s, const Command&) {
  State(s.drawing, s.view);
  return {};
}

Failure ViewCommand(Session& s, const Command&) {
  PrintView(s.view);
  return {};
}

Failure Caption(Session& s, const Command&) {
  std::printf("caption %s\n", s.window.Caption().c_str());
  return {};
}

Failure Results(Session& s, const Command&) {
  std::string text;
  for (const DialogModel& shown : s.window.DialogsShown()) {
    if (shown.name == "ResultsForm") text = shown.At("Text1").text;
  }
  std::string plain;
  for (char ch : text) if (ch != '\r') plain += ch;
  std::fwrite(plain.data(), 1, plain.size(), stdout);
  return {};
}

// The verbs; those marked kAlone take no argument.
enum Arguments : bool { kAny = false, kAlone = true };
struct Verb {
  std::string_view name;
  Failure (*run)(Session&, const Command&);
  Arguments arguments = kAny;
};
constexpr Verb kVerbs[] = {
    {"mode", Mode},
    {"open", FileCommand},
    {"append", FileCommand},
    {"save", FileCommand},
    {"dxf", FileCommand},
    {"answer", Answer},
    {"file", FileAnswer},
    {"extents", Extents},
    {"dump", DumpCommand, kAlone},
    {"state", StateCommand, kAlone},
    {"picture", Picture},
    {"click", Click},
    {"move", Move},
    {"drag", Drag},
    {"entity", AddEntityCommand},
    {"clear", Clear, kAlone},
    {"esc", Esc},
    {"key", Key},
    {"scroll", Scroll},
    {"run", Run},
    {"dialog", DialogAnswer},
    {"pickentity", PickEntityCommand, kAlone},
    {"folder", Folder},
    {"printer", PrinterAnswer},
    {"caption", Caption, kAlone},
    {"results", Results, kAlone},
    {"view", ViewCommand, kAlone},
};

// Runs the lines of in; the exit status of the run.
int RunScript(std::istream& in, Session& s) {
  std::string line;
  long number = 0;
  try {
    ResetForWindowLoad(s.drawing);
    ResetView(s.view);
    s.Fit();
    while (std::getline(in, line)) {
      ++number;
      // Script lines are text in the locale's encoding (UTF-8), as typed.
      if (!qbx::typed::IsUtf8(line)) {
        std::fprintf(stderr, "geom-script: line %ld: %s\n", number,
                     qbx::typed::NotTypedTextMessage(line).c_str());
        return 1;
      }
      const std::size_t hash = CommentStart(line);
      const std::string code = hash == std::string::npos ? line : line.substr(0, hash);
      const std::vector<std::string> w = Words(code);
      if (w.empty()) continue;
      const std::string& cmd = w[0];
      const std::string arg = w.size() > 1 ? Argument(code, cmd) : std::string();
      const Verb* verb = nullptr;
      for (const Verb& v : kVerbs) {
        if (v.name == cmd) verb = &v;
      }
      Failure failure;
      if (verb == nullptr) failure = "unknown command \"" + cmd + "\"";
      else if (verb->arguments == kAlone && w.size() != 1) failure = cmd + " takes no argument";
      else failure = verb->run(s, Command{w, arg});
      if (failure) {
        std::fprintf(stderr, "geom-script: line %ld: %s\n", number, failure->c_str());
        return 1;
      }
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "geom-script: line %ld: %s\n", number, e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qbx::files::IgnoreFileSizeSignal();  // a size limit fails the write, not the program
  RegisterGeometryCommands();
  if (argc > 2) {
    std::fputs("usage: geom-script [SCRIPT]\n", stderr);
    return 1;
  }
  std::ifstream file;
  if (argc == 2) {
    file.open(argv[1], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "geom-script: cannot read %s\n", argv[1]);
      return 1;
    }
  }
  std::istream& in = argc == 2 ? static_cast<std::istream&>(file) : std::cin;
  Session session;
  Install(session);
  return RunScript(in, session);
}
