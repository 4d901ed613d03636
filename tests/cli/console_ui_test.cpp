/*
 * Tests ConsoleUi over string streams that stand in for the console. AskYesNo is driven by a table
 * of typed input and by whether a person may be asked. Messages, the beep and progress output are
 * checked on one stream that is drawn on and one that is not. What reaches the error stream is
 * compared exactly, so prompts, repeated questions and line wipes are all part of what is tested.
 */
#include "cli/console_ui.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace orvant::cli {
namespace {

struct AnswerCase {
  const char* what;
  bool ask_person;
  std::string typed;
  bool answer;
  std::string printed;
};

class ConsoleQuestion : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ConsoleQuestion, AsksOnATerminalAndOtherwiseAnswersNo) {
  const AnswerCase& param = GetParam();
  std::istringstream in(param.typed);
  std::ostringstream err;
  ConsoleUi ui(in, err, param.ask_person, false);
  EXPECT_EQ(ui.AskYesNo("Exit Dalmore?", "Settings have not been saved."), param.answer);
  EXPECT_EQ(err.str(), param.printed);
}

// The title and the detail share one prompt. The detail ends in " [y/n] " with no newline, so the
// reply is typed on the same line.
const std::string kQuestion = "Exit Dalmore?\nSettings have not been saved. [y/n] ";

// With nobody to ask, the answer is no and the prompt says why. A reply that is neither yes nor no
// asks again, and an upper-case Y is then accepted. Input that ends without a reply gives no after
// a newline.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConsoleQuestion,
    ::testing::Values(
        AnswerCase{"no terminal", false, "y\n", false, kQuestion + "n (no terminal to ask on)\n"},
        AnswerCase{"yes", true, "y\n", true, kQuestion},
        AnswerCase{"no", true, "no\n", false, kQuestion},
        AnswerCase{"asks again", true, "maybe\nY\n", true, kQuestion + "Please answer y or n: "},
        AnswerCase{"end of input", true, "", false, kQuestion + "\n"}),
    [](const auto& case_info) { return "case" + std::to_string(case_info.index); });

TEST(ConsoleUiTest, MessagesAndBeepGoToStandardErrorAndProgressOnlyToATerminal) {
  std::istringstream in;
  std::ostringstream err;
  ConsoleUi quiet(in, err, false, false);
  quiet.ShowMessage("ERROR: Could not send commands to modem.");
  quiet.Beep();
  // Progress on a stream that is not drawn on prints nothing, so only the message line and the
  // bell byte remain.
  quiet.OpenProgressWindow()->SetStatus("Sending Modem Attention String...");
  EXPECT_EQ(err.str(), "ERROR: Could not send commands to modem.\n\a");

  std::ostringstream terminal;
  ConsoleUi drawing(in, terminal, false, true);
  {
    auto window = drawing.OpenProgressWindow();
    window->SetCaption("Detecting Modem Type");
    window->SetStatus("Sending Modem Attention String...");
    // A range of 0 to 4 at position 1 is drawn as 25%, after the caption and the status.
    window->SetProgress(0, 4, 1);
  }
  const std::string shown = terminal.str();
  EXPECT_NE(shown.find("Detecting Modem Type: Sending Modem Attention String... 25%"),
            std::string::npos);
  EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K");  // the line is wiped at the end
}

}  // namespace
}  // namespace orvant::cli
