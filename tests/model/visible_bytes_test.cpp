#include "model/visible_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace orvant {
namespace {

TEST(VisibleBytesTest, ControlAndEightBitBytesAreShownAsEscapes) {
  EXPECT_EQ(VisibleBytes("AT\\N0%E0\r\n"), "AT\\N0%E0\\r\\n");
  EXPECT_EQ(VisibleBytes(std::string("A\0\x1B\x7F\x80\xFF~", 7)), "A\\x00\\x1B\\x7F\\x80\\xFF~");
  EXPECT_EQ(VisibleBytes("\x1B[2J\x1B]0;owned\a"), "\\x1B[2J\\x1B]0;owned\\x07");
  EXPECT_EQ(VisibleBytes(""), "");
}

// The two forms differ only where their readers differ: a log must read back byte for byte, a
// person on a UTF-8 console reads the code page's letters.
TEST(VisibleBytesTest, EachFormChangesOnlyItsOwnBytes) {
  const std::string bytes("C:\\new\r\nM\xFC\x80\x81\x1B", 13);
  EXPECT_EQ(VisibleBytes(bytes), "C:\\new\\r\\nM\\xFC\\x80\\x81\\x1B");
  EXPECT_EQ(VisibleBytes(bytes, kLineLogForm), "C:\\\\new\\r\\nM\\xFC\\x80\\x81\\x1B");
  EXPECT_EQ(VisibleBytes(bytes, {.windows1252_in_utf8 = true}),
            "C:\\new\\r\\nM\u00FC\u20AC\\x81\\x1B");
}

// Names and messages from outside (a process name, a USB product, a --port value) keep their
// UTF-8 letters and lose every byte that could act on a terminal.
TEST(VisibleBytesTest, TextFromOutsideKeepsItsLettersButNoControls) {
  const struct {
    std::string text;
    std::string lines;
    std::string name;
  } cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"M\u00FCller \u20AC \U0001F600", "M\u00FCller \u20AC \U0001F600",
       "M\u00FCller \u20AC \U0001F600"},
      {"ERROR\n\nreason", "ERROR\n\nreason", "ERROR\\n\\nreason"},
      {"x\n\x1B[2J\r", "x\n\\x1B[2J\\x0D", "x\\n\\x1B[2J\\x0D"},
      {"\xC2\x9B"
       "2J",
       "\\xC2\\x9B2J", "\\xC2\\x9B2J"},  // the C1 escape U+009B
      {"\xC3(\xE2\x82\xF0", "\\xC3(\\xE2\\x82\\xF0", "\\xC3(\\xE2\\x82\\xF0"},  // broken
      {"\xC0\xAF\xED\xA0\x80", "\\xC0\\xAF\\xED\\xA0\\x80", "\\xC0\\xAF\\xED\\xA0\\x80"},
      {"tab\tdel\x7F", "tab\\x09del\\x7F", "tab\\x09del\\x7F"},
      // A modem's reply quoted in a message ends its lines with CR LF: a line end, not a byte to
      // show; a CR alone still shows.
      {"AT#SX\r\n\r\nERROR\r\n", "AT#SX\n\nERROR\n", "AT#SX\\x0D\\n\\x0D\\nERROR\\x0D\\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VisibleText(c.text), c.lines) << c.text;
    EXPECT_EQ(VisibleText(c.text, TextKind::Name), c.name) << c.text;
  }
}

}  // namespace
}  // namespace orvant
