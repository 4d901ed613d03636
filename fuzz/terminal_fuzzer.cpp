// Feeds arbitrary bytes to an open terminal as the modem would send them, in chunks of the
// sizes the input chooses, one chunk per look at the line, and now and then a command typed in
// between. The received-lines list must stay within its limits and no line may grow past the
// longest line the window shows.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/clock.h"
#include "link/scripted_line.h"
#include "link/terminal.h"
#include "model/com_settings.h"
#include "support/recording_ui.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    __builtin_printf("terminal check failed: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  orvant::VirtualClock clock;
  orvant::testing::RecordingUi ui;
  orvant::testing::ScriptedModem modem{clock};
  orvant::testing::ScriptedLines lines{modem};
  orvant::TerminalLineBuffer received;
  orvant::TerminalSession session{ui, clock, lines, received};
  // The first byte picks the model (0 to 5), so each microcontroller's rules are reached.
  if (!session.Open(orvant::ComSettings{}, data[0] % 6)) {
    return 0;
  }

  std::size_t at = 1;
  while (at < size) {
    const std::size_t chunk = 1 + data[at] % 97;
    const std::string bytes(reinterpret_cast<const char*>(data + at + 1),
                            std::min(chunk, size - at - 1));
    at += 1 + bytes.size();
    if (!bytes.empty() && bytes[0] == '\x01') {
      // A command typed by the person: the rest of the chunk up to a line end.
      session.Send(bytes.substr(1, bytes.find_first_of("\r\n") - 1));
    } else {
      modem.Arrive(bytes);
    }
    clock.Advance(orvant::kTerminalTickMs);
    session.Tick();
    Check(session.ReceivedLines().size() <= orvant::kTerminalLastLineIndex + 1,
          "the received list grew past its limit");
    Check(session.PendingLine().size() <= orvant::kTerminalLongestLine,
          "an unfinished line grew past the longest line");
    for (const std::string& line : session.ReceivedLines()) {
      Check(line.size() <= orvant::kTerminalLongestLine + 1, "a received line is too long");
    }
    Check(session.SelectedLine() == static_cast<int>(session.ReceivedLines().size()) - 1,
          "the newest line is not selected");
  }
  return 0;
}
