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

}  // namespace
}  // namespace orvant
