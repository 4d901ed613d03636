/*
 * Makes every --json verb end with exactly one JSON document on standard output.
 * RunWithJsonOnEveryPath hands the verb streams backed by WatchedBuffer: standard output is only
 * counted, and standard error is also copied. If the verb fails having printed nothing, the copy
 * becomes the reason of a FailureJson document. For interruptions, PrintJsonWhenInterrupted
 * prepares one document per signal and installs a handler that writes it and exits.
 * HeldInterruptions blocks those signals while PrintJson writes, so the handler's document cannot
 * land inside another.
 */
#include "cli/json_failure.h"

#include <unistd.h>

#include <array>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "cli/output_options.h"

namespace orvant::cli {

namespace {

// Passes everything on to another stream's buffer and keeps a copy (standard error), or only
// counts it (standard output).
class WatchedBuffer : public std::streambuf {
 public:
  WatchedBuffer(std::streambuf* target, bool keep) : target_(target), keep_(keep) {}

  const std::string& kept() const { return kept_; }
  std::size_t count() const { return count_; }

 protected:
  // No put area is ever set, so every single character written reaches this function; an
  // end-of-file value carries no byte and is answered as success.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    // Only the bytes the target accepted are kept and counted, so a refused write leaves the count
    // at zero.
    const std::streamsize written = target_->sputn(text, count);
    if (keep_) {
      kept_.append(text, static_cast<std::size_t>(written));
    }
    count_ += static_cast<std::size_t>(written);
    return written;
  }
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  bool keep_;
  std::string kept_;
  std::size_t count_ = 0;
};

// What a verb said on standard error, as the reason of its failure: its lines up to the usage
// text, each without the "orvant-cli VERB: " before it.
std::string ReasonFromMessages(std::string_view verb, const std::string& said) {
  // Example: "orvant-cli write: cannot read x.cfg\nUsage: ..." gives "cannot read x.cfg"; blank
  // lines are dropped, and lines of other prefixes stay whole.
  const std::string prefix = "orvant-cli " + std::string(verb) + ": ";
  std::istringstream lines(said);
  std::string reason;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Usage: ")) {
      break;
    }
    if (line.starts_with(prefix)) {
      line.erase(0, prefix.size());
    }
    if (!line.empty()) {
      reason += (reason.empty() ? "" : "\n") + line;
    }
  }
  return reason.empty() ? std::string("the verb failed") : reason;
}

constexpr std::array<int, 3> kInterruptions = {SIGINT, SIGTERM, SIGHUP};

// The documents written on an interruption, one per signal, made before any signal can come.
std::array<std::string, kInterruptions.size()> interrupted_documents;

// Runs as the signal handler and only reads a prebuilt string, using write and _exit; the loop
// resumes after partial writes.
void WriteInterruptedDocument(int signal_number) {
  for (std::size_t n = 0; n < kInterruptions.size(); ++n) {
    if (kInterruptions[n] == signal_number) {
      const std::string& document = interrupted_documents[n];
      std::size_t done = 0;
      while (done < document.size()) {
        const ssize_t written =
            write(STDOUT_FILENO, document.data() + done, document.size() - done);
        if (written <= 0) {
          break;
        }
        done += static_cast<std::size_t>(written);
      }
    }
  }
  // The process ends with 128 + the number even when writing the document failed, e.g. 130 for
  // SIGINT.
  _exit(128 + signal_number);
}

}  // namespace

bool AsksForJson(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // Arguments after "--" are operands, so a "--json" there asks for nothing.
    if (arg == "--") {
      return false;
    }
    if (arg == "--json") {
      return true;
    }
  }
  return false;
}

nlohmann::json FailureJson(std::string_view verb, const std::string& reason) {
  return {{"verb", std::string(verb)}, {"ok", false}, {"error", reason}};
}

int RunWithJsonOnEveryPath(const Verb& verb, const std::vector<std::string>& args, CliStreams& io) {
  WatchedBuffer out_buffer(io.out.rdbuf(), false);
  WatchedBuffer err_buffer(io.err.rdbuf(), true);
  std::ostream out(&out_buffer);
  std::ostream err(&err_buffer);
  CliStreams watched{io.in, out, err};
  const int status = verb.run(args, watched);
  // Flushed before the count is read, so bytes still buffered in the stream are counted too.
  out.flush();
  err.flush();
  // A verb that printed its own document, even a failing one, is not given a second.
  if (status != 0 && out_buffer.count() == 0) {
    PrintJson(FailureJson(verb.name, ReasonFromMessages(verb.name, err_buffer.kept())), io.out);
    io.out.flush();
  }
  return status;
}

void PrintJsonWhenInterrupted(std::string_view verb) {
  for (std::size_t n = 0; n < kInterruptions.size(); ++n) {
    const int signal_number = kInterruptions[n];
    const std::string reason = "interrupted by signal " + std::to_string(signal_number) + " (SIG" +
                               sigabbrev_np(signal_number) +
                               "); a job on a modem may have stopped part-way, leaving the modem "
                               "part-written, in command mode or with a microcontroller listening";
    interrupted_documents[n] = FailureJson(verb, reason).dump(2) + "\n";
  }
  // All three signals are in sa_mask, so another one waits while the handler runs and _exit ends
  // the process before it is delivered: one document at most.
  struct sigaction action {};
  action.sa_handler = WriteInterruptedDocument;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kInterruptions) {
    sigaddset(&action.sa_mask, signal_number);
  }
  for (const int signal_number : kInterruptions) {
    sigaction(signal_number, &action, nullptr);
  }
}

HeldInterruptions::HeldInterruptions() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal_number : kInterruptions) {
    sigaddset(&held, signal_number);
  }
  // held_ records whether the block took effect, so the destructor restores only a mask it
  // changed; saved_ brings back the earlier mask, leaving signals blocked by an outer holder still
  // blocked.
  held_ = pthread_sigmask(SIG_BLOCK, &held, &saved_) == 0;
}

HeldInterruptions::~HeldInterruptions() {
  if (held_) {
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
}

}  // namespace orvant::cli
