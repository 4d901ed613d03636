/*
 * Checks that TextPrinter shows control bytes as \xHH text unless raw output is asked for. It also
 * checks that FinishOutput returns 0 and writes nothing while the output stream is good, but
 * returns 1 with a message at the start of the error stream once that stream has failed.
 */
#include "cli/printed_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/verb.h"

namespace orvant::cli {
namespace {

TEST(TextPrinterTest, BytesStayUnchangedOnlyWhenRawWasAskedFor) {
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  CliStreams io{in, out, err};
  EXPECT_EQ(TextPrinter(io, true)("\x1B[2J"), "\x1B[2J");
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
