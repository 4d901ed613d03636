// Feeds arbitrary bytes to every parser of what a modem sends back: the attention checks of a
// command's reply, the revision in the answer to "ATI3", the stored phone numbers in the answer
// to "AT&V" and both microcontroller memory dumps (the answer to "M"). A modem on a noisy line
// can send anything; none of it may read past the reply or crash the wizard.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "link/command_exchange.h"
#include "protocol/memory_dump.h"
#include "protocol/modem_detection.h"
#include "protocol/read_backs.h"

namespace {

void Check(bool condition, const char* what) {
  if (!condition) {
    __builtin_printf("modem reply check failed: %s\n", what);
    std::abort();
  }
}

constexpr orvant::ResponseKind kKinds[] = {
    orvant::AnyReply,          orvant::OkReply,   orvant::SelfDialReply, orvant::SelfDialAny,
    orvant::SelfDialAttention, orvant::PortReply, orvant::PortAny,       orvant::PortAttention};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Replies are held as strings (the port reads into one), so each parser sees its own copy and
  // a read past the end shows as an overflow.
  const std::string reply(reinterpret_cast<const char*>(data), size);

  for (const orvant::ResponseKind& kind : kKinds) {
    orvant::ReplyAccepted(reply, kind);
  }

  const auto revision = orvant::RevisionFromVersionReply(reply);
  const bool names_a_revision = reply.find_first_of("VP") != std::string::npos;
  Check(revision.has_value() == names_a_revision, "a version reply read the wrong way");

  if (const auto dump = orvant::MemoryDump::Find(reply)) {
    dump->Firmware();
    for (std::size_t position = 0; position < size + 8; position += 1 + position / 8) {
      for (std::size_t width : {1, 2, 4, 8}) {
        dump->Field(position, width);
      }
    }
  }
  orvant::ParseSelfDialMemory(reply);
  orvant::ParseRs485Memory(reply);

  if (const auto numbers = orvant::ParseStoredPhoneNumbers(reply)) {
    Check(numbers->first.size() <= size && numbers->second.size() <= size,
          "a stored number longer than the reply");
  }
  return 0;
}
