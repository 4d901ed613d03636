#include "cli/printed_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/verb.h"

namespace orvant::cli {
namespace {

TEST(VisibleTextTest, ControlAndEightBitBytesAreShownAsEscapes) {
  EXPECT_EQ(VisibleText("AT\\N0%E0\r\n"), "AT\\N0%E0\\r\\n");
  EXPECT_EQ(VisibleText(std::string("A\0\x1B\x7F\x80\xFF~", 7)), "A\\x00\\x1B\\x7F\\x80\\xFF~");
  EXPECT_EQ(VisibleText("\x1B[2J\x1B]0;owned\a"), "\\x1B[2J\\x1B]0;owned\\x07");
  EXPECT_EQ(VisibleText(""), "");
}

TEST(TextPrinterTest, BytesStayUnchangedOnlyWhenRawWasAskedFor) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  CliStreams io{in, out, err};
  std::vector<std::string> args = {"file.qmx", "--raw"};
  const bool raw = TakeRawOption(args);
  EXPECT_TRUE(raw);
  EXPECT_EQ(args, std::vector<std::string>{"file.qmx"});
  EXPECT_EQ(TextPrinter(io, raw)("\x1B[2J"), "\x1B[2J");
  EXPECT_EQ(TextPrinter(io, false)("\x1B[2J"), "\\x1B[2J");
}

TEST(FinishOutputTest, OutputThatCouldNotBeWrittenFailsTheVerb) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  CliStreams io{in, out, err};
  out << "written\n";
  EXPECT_EQ(FinishOutput("show", io), 0);
  EXPECT_EQ(err.str(), "");

  out.setstate(std::ios::badbit);
  EXPECT_EQ(FinishOutput("show", io), 1);
  EXPECT_EQ(err.str().rfind("orvant-cli show: the output could not be written", 0), 0u);
}

}  // namespace
}  // namespace orvant::cli
